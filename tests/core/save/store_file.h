// A machine's variables carried from one power-on to the next when each
// runs in a child process of its own: written to a file by the first,
// read back by the next.
#pragma once

#include <memory>
#include <string>

#include "tests/firmware/machine.h"

void WriteStoreFile(const sim::Store &store, const std::string &path);
std::shared_ptr<sim::Store> ReadStoreFile(const std::string &path);
