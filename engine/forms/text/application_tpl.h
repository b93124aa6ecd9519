// Lowers the task priority to TPL_APPLICATION for the life of a modal box,
// so that it can wait for keys and its timers run, and gives the caller its
// own level back at the end.
#pragma once

#include "platform/services.h"

class ApplicationTplScope {
 public:
  ApplicationTplScope() {
    if (gBS == nullptr) return;
    callerTpl_ = gBS->RaiseTPL(TPL_HIGH_LEVEL);
    gBS->RestoreTPL(TPL_APPLICATION);
  }
  ~ApplicationTplScope() {
    if (gBS != nullptr && callerTpl_ > TPL_APPLICATION) gBS->RaiseTPL(callerTpl_);
  }
  ApplicationTplScope(const ApplicationTplScope &) = delete;
  ApplicationTplScope &operator=(const ApplicationTplScope &) = delete;

 private:
  EFI_TPL callerTpl_ = TPL_APPLICATION;
};

// The shared action object of the post-manager boxes, made for the call
// when no one else keeps it, and taken down again at its end.
class SharedActionScope {
 public:
  SharedActionScope();
  ~SharedActionScope();
  SharedActionScope(const SharedActionScope &) = delete;
  SharedActionScope &operator=(const SharedActionScope &) = delete;
  bool Ready() const;

 private:
  bool owned_ = false;
};
