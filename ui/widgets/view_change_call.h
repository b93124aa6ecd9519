// A deferred call that listens to a view: every change the mask selects
// posts it, and it runs once at the end of the loop turn, however many
// changes came. The view holds it; Listen hands the creator's reference
// over, so it lives as long as the view.
#pragma once

#include "ui/runtime/timing/deferred_call.h"
#include "ui/runtime/views/view.h"

class CViewChangeCall : public CDeferredCall, public CViewListener {
 public:
  void AddRef() override { CDeferredCall::AddRef(); }
  void Release() override { CDeferredCall::Release(); }
  void OnViewChanged() override { Post(); }

  // Registers on view and drops the creator's reference.
  void Listen(CView *view, UINT64 mask) {
    view->AddListener(this, mask);
    CDeferredCall::Release();
  }
};
