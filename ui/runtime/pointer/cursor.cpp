// The cursor object.
#include "ui/runtime/pointer/cursor.h"

#include <new>

#include "ui/runtime/views/control.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/view.h"

CController *CreateCursorView(CView *parentView) {
  auto *cursor = new (std::nothrow) CController();
  if (cursor == nullptr) return nullptr;
  auto *view = new (std::nothrow) CView(parentView);
  if (view == nullptr) {
    cursor->Release();
    cursor->Release();
    return nullptr;
  }
  view->SetController(cursor);
  view->SetWidth(kCursorSize);
  view->SetHeight(kCursorSize);
  view->SetShowImage(true);
  view->SetImageById(&kBoardImagePackageGuid, static_cast<UINT32>(CursorImage::Arrow));
  return cursor;
}
