// Keeps the installed passwords through an operation that rewrites the
// current values wholesale (loading a defaults set): the password fields
// of the engine's setup variable are put back as they were.
#pragma once

#include "engine/core/engine_setup_variable.h"

class PasswordKeeper {
 public:
  PasswordKeeper();
  ~PasswordKeeper();
  PasswordKeeper(const PasswordKeeper &) = delete;
  PasswordKeeper &operator=(const PasswordKeeper &) = delete;

 private:
  UINT8 passwords_[2 * kPasswordBytes] = {};
  UINTN kept_ = 0;
};
