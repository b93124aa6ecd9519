// A call that runs at the end of the event loop's turn, outside the input
// handler that posted it. Reference-counted: its owner releases it, and the
// queue holds it while it runs, so a call may release itself from Run.
#pragma once

#include "platform/uefi/types.h"

class CDeferredCall {
 public:
  // Linked into the queue with one reference.
  CDeferredCall();
  CDeferredCall(const CDeferredCall &) = delete;
  CDeferredCall &operator=(const CDeferredCall &) = delete;

  void AddRef() { ++references_; }
  // The last release destroys the call.
  void Release();
  // Runs the call once at the end of this turn, however often it is posted.
  void Post();
  virtual void Run() {}

  bool Pending() const { return pending_; }

 protected:
  // Unlinks the call from the queue.
  virtual ~CDeferredCall();

 private:
  friend class CDeferredQueue;

  bool pending_ = false;
  CDeferredCall *previous_ = nullptr;
  CDeferredCall *next_ = nullptr;
  INT32 references_ = 1;
};
