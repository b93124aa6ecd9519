#include "ui/runtime/timing/deferred_call.h"

#include "ui/runtime/timing/deferred_queue.h"

CDeferredCall::CDeferredCall() { GetDeferredQueue()->Link(*this); }

CDeferredCall::~CDeferredCall() { GetDeferredQueue()->Unlink(*this); }

void CDeferredCall::Release() {
  if (--references_ == 0) delete this;
}

void CDeferredCall::Post() {
  pending_ = true;
  GetDeferredQueue()->posted_ = true;
}
