// The fixture of every host test: one powered-on machine whose tables the
// test calls, and a test failure for any rule the code under test broke.
#pragma once

#include <gtest/gtest.h>

#include "tests/firmware/machine.h"

class FirmwareTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string &violation : machine_.Violations()) ADD_FAILURE() << "firmware rule broken: " << violation;
  }

  sim::Machine &Machine() { return machine_; }
  EFI_SYSTEM_TABLE *ST() { return machine_.SystemTable(); }
  EFI_BOOT_SERVICES *BS() { return machine_.BootServices(); }
  EFI_RUNTIME_SERVICES *RT() { return machine_.RuntimeServices(); }

  // For a test that breaks a rule on purpose: the violations so far, which
  // are then forgotten.
  std::vector<std::string> TakeViolations() {
    std::vector<std::string> seen = machine_.Violations();
    machine_.ClearViolations();
    return seen;
  }

  sim::Machine machine_;
};
