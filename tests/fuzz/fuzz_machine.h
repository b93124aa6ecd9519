// What every fuzz entry shares: the simulated machine the readers run on,
// made once and put behind the firmware globals (its trace emptied for
// each input), and the check that stops a run when a reader breaks one of
// its promises.
#pragma once

#include <cstddef>

#include "platform/services.h"
#include "tests/firmware/machine.h"

namespace fuzz {

inline sim::Machine &Machine() {
  static sim::Machine machine;
  gImageHandle = machine.FirmwareImage();
  gST = machine.SystemTable();
  gBS = machine.BootServices();
  gRT = machine.RuntimeServices();
  machine.ClearDebugMessages();
  return machine;
}

// A trap rather than an exception or an exit, so the fuzzing engine keeps
// the input and the replay test fails.
inline void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// Reads every byte of a result, so that one past its buffer shows.
inline void Touch(const void *bytes, size_t size) {
  volatile unsigned char sum = 0;
  for (size_t i = 0; i < size; ++i)
    sum = static_cast<unsigned char>(sum + static_cast<const unsigned char *>(bytes)[i]);
}

// Whether a text in a fixed array ends inside it.
template <typename Char>
bool Terminated(const Char *text, size_t capacity) {
  for (size_t i = 0; i < capacity; ++i) {
    if (text[i] == 0) return true;
  }
  return false;
}

}  // namespace fuzz
