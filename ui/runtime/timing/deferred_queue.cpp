#include "ui/runtime/timing/deferred_queue.h"

namespace {

CDeferredQueue *gDeferredQueue = nullptr;

}  // namespace

CDeferredQueue *GetDeferredQueue() {
  if (gDeferredQueue == nullptr) gDeferredQueue = new CDeferredQueue();
  return gDeferredQueue;
}

void CDeferredQueue::Link(CDeferredCall &call) {
  call.previous_ = nullptr;
  call.next_ = head_;
  if (head_ != nullptr) head_->previous_ = &call;
  head_ = &call;
}

void CDeferredQueue::Unlink(CDeferredCall &call) {
  if (call.previous_ != nullptr)
    call.previous_->next_ = call.next_;
  else if (head_ == &call)
    head_ = call.next_;
  if (call.next_ != nullptr) call.next_->previous_ = call.previous_;
  call.previous_ = call.next_ = nullptr;
}

void CDeferredQueue::Run() {
  while (posted_) {
    posted_ = false;
    CDeferredCall *call = head_;
    while (call != nullptr) {
      if (!call->pending_) {
        call = call->next_;
        continue;
      }
      call->pending_ = false;
      // Held while it runs: Run may release this call or others, and the
      // link to the next one is read only once this one is done.
      call->AddRef();
      call->Run();
      CDeferredCall *const next = call->next_;
      call->Release();
      call = next;
    }
  }
}
