// The behaviour attached to a view: the view forwards its input, focus,
// geometry, timer and command notifications here, and the render pass asks
// the controller to draw the view's content. The defaults pass pointer
// events up to the parent view, leave keys unhandled and ignore the rest.
//
// Counting: a controller starts with two references, its creator's and the
// one its view will hold. The creator drops its own after attaching; the
// view's destructor detaches it (SetView(NULL)), which drops the other.
#pragma once

#include "platform/uefi/types.h"

class CPanel;
class CSurface;
class CView;

class CController {
 public:
  CController() = default;
  CController(const CController &) = delete;
  CController &operator=(const CController &) = delete;
  virtual ~CController() = default;

  void AddRef() { ++refCount_; }
  void Release();
  UINT32 GetRefCount() const { return refCount_; }

  CView *GetView() const { return view_; }
  // Attaches to view. Detaching (NULL) from an attached view drops the
  // view's reference; detaching when already detached changes nothing.
  void SetView(CView *view);

  virtual void Draw(CSurface *surface) {}
  // The panel behind this controller, for layouts that switch its press
  // behaviours; NULL for controllers that are no panel.
  virtual CPanel *GetPanel() { return nullptr; }
  virtual void NotifyC() {}

  virtual void OnLeftDown(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnClick(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnRightDown(INT32 x, INT32 y, UINT32 state, CView *target) {}
  virtual void OnRightUp(INT32 x, INT32 y, UINT32 state, CView *target) {}
  virtual void OnMiddleDown(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnExtraButtonA(INT32 x, INT32 y, UINT32 state, CView *target) {}
  virtual void OnExtraButtonB(INT32 x, INT32 y, UINT32 state, CView *target) {}
  virtual void OnExtraButtonC(INT32 x, INT32 y, UINT32 state, CView *target) {}
  virtual void OnDrag(INT32 x, INT32 y, UINT32 state, CView *target) {}
  virtual void OnHover(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target);

  // Key actions of the key-mapping hook; true when handled.
  virtual bool OnKey(UINT32 action) { return false; }
  virtual void OnFocus() {}
  virtual void OnBlur() {}
  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}
  virtual void OnTimer(UINT32 id) {}
  virtual UINTN QueryA() { return 0; }
  virtual void NotifyA() {}
  virtual UINTN QueryB() { return 0; }
  virtual void NotifyB() {}
  virtual void OnCommand(UINT32 code) {}
  virtual void OnSelectionChanged() {}

  // A zero descriptor is no class: IsKindOf(0) is always false.
  bool IsKindOf(UINTN descriptor) const { return classDescriptor_ != 0 && classDescriptor_ == descriptor; }
  void SetClassDescriptor(UINTN descriptor) { classDescriptor_ = descriptor; }
  UINTN GetClassDescriptor() const { return classDescriptor_; }

 private:
  UINTN classDescriptor_ = 0;
  CView *view_ = nullptr;
  UINT32 refCount_ = 2;
};
