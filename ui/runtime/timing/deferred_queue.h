// The list of deferred calls, newest first, and the pass at the end of each
// turn that runs the posted ones. Calls posted while it runs are served by
// a further pass of the same run.
#pragma once

#include "ui/runtime/timing/deferred_call.h"

class CDeferredQueue {
 public:
  void Run();

 private:
  friend class CDeferredCall;
  friend CDeferredQueue *GetDeferredQueue();
  CDeferredQueue() = default;

  void Link(CDeferredCall &call);
  void Unlink(CDeferredCall &call);

  bool posted_ = false;
  CDeferredCall *head_ = nullptr;
};

// Created on first use and never destroyed.
CDeferredQueue *GetDeferredQueue();
