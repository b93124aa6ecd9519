#include "ui/runtime/views/root_controller.h"

#include "ui/runtime/views/view.h"

namespace {
CRootController *gRootController = nullptr;
}

CRootController::~CRootController() {
  if (CView *pageLayer = GetView()) pageLayer->SetController(nullptr);
  CView *root = RootView;
  RootView = nullptr;
  delete root;
  if (gRootController == this) gRootController = nullptr;
}

CRootController *GetRootController() {
  if (gRootController == nullptr) {
    gRootController = new CRootController();
    // Two references at birth, as every controller; the singleton keeps one.
    gRootController->Release();
  }
  return gRootController;
}
