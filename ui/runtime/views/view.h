// The node of the graphical setup's retained view tree. Every rectangle on
// the screen is a CView: its place in the tree, its geometry (relative to an
// origin view and absolute on the screen), its paint properties, an
// attached controller that takes its input and draws its content, a layout
// that arranges its children, and listeners told of its changes. Rendering
// and composing are in view_render.cpp and view_compose.cpp.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/views/view_rect.h"

class CController;
class CSurface;
class CView;
class SkBitmap;
class SkCanvas;

// Bits of a listener's event mask. BroughtToFront and ChildrenChanged
// share bits with the others (17 = 16 | 1, 18 = 16 | 2): a listener of
// x changes also hears of a view brought to the front, and pages rely on it.
namespace ViewChange {
inline constexpr UINT64 X = 1;
inline constexpr UINT64 Y = 2;
inline constexpr UINT64 Width = 4;
inline constexpr UINT64 Height = 8;
inline constexpr UINT64 Dirty = 16;
inline constexpr UINT64 BroughtToFront = 17;
inline constexpr UINT64 ChildrenChanged = 18;
}  // namespace ViewChange

// Placement of a view inside its parent on one axis.
enum class ViewAlign : UINT32 {
  Start = 0,  // at the margin
  Centre = 1,
  End = 2,  // the margin away from the far edge
  None = 3,
};

// Blur style of a label's text shadow.
enum class ShadowStyle : UINT32 {
  Normal = 0,
  Solid = 1,
  Outer = 2,
  Inner = 3,
};

// Low byte of CView::HitTest's flags.
namespace HitTestFlag {
inline constexpr UINT32 InputOnly = 1;
}

class CViewListener {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  virtual void OnViewChanged() = 0;

 protected:
  ~CViewListener() = default;
};

// Arranges a view's children; the containers of the widget library
// implement it.
class CLayout {
 public:
  virtual void Arrange(CView *view) = 0;
  virtual void ArrangeAdded(CView *view, CView *child) = 0;
  virtual void ArrangeRemoved(CView *view, CView *child) = 0;
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  // Layouts that keep their items in an order of their own: take one more,
  // and re-chain the view's children in that order and arrange them.
  virtual void AddItem(CView *item) {}
  virtual void Link(CView *view) {}

 protected:
  ~CLayout() = default;
};

struct ViewListenerEntry {
  CViewListener *Listener = nullptr;
  UINT64 Mask = 0;
};

// The colour matrix: 4 rows (R, G, B, A) of 5 (weights of R, G, B, A and a
// constant), row-major.
inline constexpr int kColorMatrixSize = 20;

class CView {
 public:
  explicit CView(CView *parent);
  CView(const CView &) = delete;
  CView &operator=(const CView &) = delete;
  virtual ~CView();

  // Reference counting. A view starts with one reference; the parent holds
  // the only one of a child, so removing a child destroys it.
  void AddRef() { ++refCount_; }
  void Release();
  INT32 GetRefCount() const { return refCount_; }

  INT32 GetAbsoluteX() const { return absX_; }
  INT32 GetAbsoluteY() const { return absY_; }
  // other's absolute position minus this view's; layouts sort by it.
  INT32 CompareX(const CView *other) const { return other->absX_ - absX_; }
  INT32 CompareY(const CView *other) const { return other->absY_ - absY_; }
  // Own alpha times each ancestor's, divided by 255 at each step upwards.
  UINT8 GetEffectiveAlpha() const;

  CView *GetParent() const { return parent_; }
  void SetParent(CView *parent);
  CController *GetController() const { return controller_; }
  void SetController(CController *controller);

  // Tree edits. AddChild appends on top and returns the child with one more
  // reference; it does not tell the layout (OnChildAdded does).
  CView *AddChild(CView *child);
  void OnChildAdded(CView *child);
  void RemoveChild(CView *child);
  void BringChildToFront(CView *child);
  void BringToFront();
  void SendChildToBack(CView *child);
  void SendToBack();

  // The current screen area must be composed again.
  void Invalidate();
  // The content must be rendered again.
  void MarkDirty();

  // The render pass over this subtree (view_render.cpp).
  void RenderCache();
  // The compose pass (view_compose.cpp): draws this subtree onto canvas
  // inside the count dirty rectangles (absolute coordinates) and clip,
  // at canvas position = absolute - offset. The area covered by the
  // rectangles is first cleared to transparent black, then every pixel is
  // composed once however the rectangles overlap. When a visible view
  // below wants a frosted background, rects[0] becomes the whole screen so
  // that the caller's flush writes all of it.
  void Compose(SkCanvas *canvas, INT32 count, ViewRect *rects, const ViewRect &clip, INT32 offsetX, INT32 offsetY);

  // Called back by MarkDirty: listeners hear Dirty, then dirty is set.
  void OnDirty();
  void InvalidateCacheSurface() { flattenedValid_ = false; }
  bool IsDirty() const { return dirty_; }

  CViewListener *AddListener(CViewListener *listener, UINT64 mask);
  void RemoveListener(CViewListener *listener);
  void NotifyListeners(UINT64 mask);

  // Frees the cache surface of this view and its subtree and marks them
  // dirty, so they render again when they come back.
  void DropCacheSurface();
  bool IsOffScreen();

  ViewRect GetBounds() const;
  CSurface *GetCacheSurface() const { return cacheSurface_; }
  // For callers that write pixels directly: sets hasContent and makes the
  // surface when there is none. NULL when the surface has no pixels.
  UINT32 *GetCachePixels();

  bool ContainsPoint(INT32 x, INT32 y) const;
  bool IntersectsRoot() const;

  CView *GetNextSibling() const { return nextSibling_; }
  void SetNextSibling(CView *view) { nextSibling_ = view; }
  CView *GetPrevSibling() const { return prevSibling_; }
  void SetPrevSibling(CView *view) { prevSibling_ = view; }
  CView *GetFirstChild() const { return firstChild_; }
  void SetFirstChild(CView *view) { firstChild_ = view; }
  CView *GetLastChild() const { return lastChild_; }
  void SetLastChild(CView *view) { lastChild_ = view; }

  CView *FindById(UINT32 id);

  UINTN QueryControllerA();
  void NotifyControllerA();
  UINTN QueryControllerB();
  void NotifyControllerB();
  void NotifyControllerC();

  virtual void OnFocus();
  virtual void OnBlur();

  // Moves the view by whole pixels until it lies inside its clip ancestor.
  void ScrollIntoView();
  // Absolute coordinates; see HitTestFlag.
  CView *HitTest(INT32 x, INT32 y, UINT32 flags);
  // The nearest ancestor that clips its children, else the root view.
  CView *GetClipAncestor() const;

  void FitToChildren();
  // Within a layout batch (layout_batch.h) these two only note the view.
  void OnChildChanged(bool notify);
  void NotifyChildChanged();
  // What a layout batch held back: the view arranged and fitted, and told.
  void ArrangeHeldBack();
  bool IsLayoutDeferred() const { return layoutDeferred_; }
  void SetLayoutDeferred() { layoutDeferred_ = true; }
  void ClearLayoutDeferred() { layoutDeferred_ = false; }

  CLayout *GetLayout() const { return layout_; }
  CLayout *SetLayout(CLayout *layout);

  void ApplyRecursive(UINT32 code);
  void SendCommand(UINT32 code);
  // To the first ancestor (not this view) that has a controller.
  void PostCommand(UINT32 code);

  // Focus traversal from `from` along its following (preceding) siblings,
  // searching into userData links and children of views that do not
  // qualify themselves.
  CView *NextFocusable(CView *from);
  CView *PrevFocusable(CView *from);

  // The view that focus traversal and selection follow from this one:
  // containers keep here the descendant that last held the focus.
  CView *GetUserData() const { return userData_; }
  void SetUserData(CView *view) { userData_ = view; }

  void SetStyleBlock(const float matrix[kColorMatrixSize]);
  const float *GetColorMatrix() const { return colorMatrix_; }

  // Pictures from the image source (view_image_source.h), which keeps
  // them: the view never frees its image. A failed load leaves no picture
  // and a size of 0 x 0.
  void SetImageByPath(const CHAR16 *path);
  void SetImageById(const EFI_GUID *packageGuid, UINT32 imageId);
  // key names the picture in the cache: a later load under the same key
  // replaces it.
  void SetImageFromMemory(const void *data, UINTN length, const EFI_GUID *key);
  // The picture as the cache gave it, with its own size (0 x 0 for none).
  void SetImage(const SkBitmap *image, INT32 width, INT32 height);
  const SkBitmap *GetImage() const { return image_; }
  INT32 GetImageWidth() const { return imageWidth_; }
  INT32 GetImageHeight() const { return imageHeight_; }

  // Key actions of the key-mapping hook; true when handled.
  virtual bool OnKey(UINT32 action);

  // Pointer events: x and y relative to this view's top-left corner, the
  // event loop's pointer state word, and the view the hit test found.
  // Left press, release, outside click, hover and leave go to the
  // controller, else to the parent; click and middle press only to the
  // controller.
  virtual void OnLeftDown(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnClick(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnRightDown(INT32 x, INT32 y, UINT32 state, CView *target) {}
  virtual void OnRightUp(INT32 x, INT32 y, UINT32 state, CView *target) {}
  virtual void OnMiddleDown(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnDrag(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnHover(INT32 x, INT32 y, UINT32 state, CView *target);
  virtual void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target);

  virtual void OnTimer(UINT32 id);

  // Moves the selection to the last view of this view's userData chain.
  void SelectLinkedView();

  UINT32 GetId() const { return id_; }
  void SetId(UINT32 id) { id_ = id; }
  INT32 GetX() const { return x_; }
  void SetX(INT32 x);
  INT32 GetY() const { return y_; }
  void SetY(INT32 y);
  // A layout's move: as SetX / SetY, but nothing at all when the view
  // already stands there, and without telling the parent, which the
  // layout tells once it has placed all of its children. True when the
  // view moved.
  bool PlaceX(INT32 x);
  bool PlaceY(INT32 y);
  INT32 GetWidth() const { return width_; }
  void SetWidth(INT32 width);
  INT32 GetHeight() const { return height_; }
  void SetHeight(INT32 height);
  INT32 GetRotation() const { return rotation_; }
  void SetRotation(INT32 degrees);
  INT32 GetPivotX() const { return pivotX_; }
  void SetPivotX(INT32 x);
  INT32 GetPivotY() const { return pivotY_; }
  void SetPivotY(INT32 y);
  UINT8 GetAlpha() const { return alpha_; }
  void SetAlpha(UINT8 alpha);
  UINT32 GetBackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(UINT32 argb);
  UINT32 GetForegroundColor() const { return foregroundColor_; }
  void SetForegroundColor(UINT32 argb);
  bool IsCached() const { return cached_; }
  void SetCached(bool cached);
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool GetPassKeysToNext() const { return passKeysToNext_; }
  void SetPassKeysToNext(bool pass) { passKeysToNext_ = pass; }
  bool GetClipChildren() const { return clipChildren_; }
  void SetClipChildren(bool clip);
  bool GetSpareFlagB() const { return spareFlagB_; }
  void SetSpareFlagB(bool flag) { spareFlagB_ = flag; }
  bool IsFocusable() const { return focusable_; }
  void SetFocusable(bool focusable) { focusable_ = focusable; }
  bool GetShadow() const { return shadow_; }
  void SetShadow(bool shadow);
  bool GetBorder() const { return border_; }
  void SetBorder(bool border);
  bool GetFill() const { return fill_; }
  void SetFill(bool fill);
  ViewAlign GetHAlign() const { return hAlign_; }
  void SetHAlign(ViewAlign align);
  ViewAlign GetVAlign() const { return vAlign_; }
  void SetVAlign(ViewAlign align);
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  bool GetIgnoreChildOrigin() const { return ignoreChildOrigin_; }
  void SetIgnoreChildOrigin(bool ignore) { ignoreChildOrigin_ = ignore; }
  CView *GetChildOrigin() const { return childOrigin_; }
  void SetChildOrigin(CView *view) { childOrigin_ = view; }
  CView *GetOrigin() const { return origin_; }
  void SetOrigin(CView *origin);
  bool GetGlow() const { return glow_; }
  void SetGlow(bool glow);
  ShadowStyle GetShadowStyle() const { return shadowStyle_; }
  void SetShadowStyle(ShadowStyle style) { shadowStyle_ = style; }
  INT32 GetGlowSize() const { return glowSize_; }
  void SetGlowSize(INT32 size);
  INT32 GetHMargin() const { return hMargin_; }
  void SetHMargin(INT32 margin) { hMargin_ = margin; }
  INT32 GetVMargin() const { return vMargin_; }
  void SetVMargin(INT32 margin) { vMargin_ = margin; }
  float GetSpareFloat() const { return spareFloat_; }
  void SetSpareFloat(float value);
  bool AcceptsInput() const { return acceptsInput_; }
  void SetAcceptsInput(bool accepts) { acceptsInput_ = accepts; }
  bool GetBlurBackground() const { return blurBackground_; }
  void SetBlurBackground(bool blur) { blurBackground_ = blur; }
  void *GetSparePointer() const { return sparePointer_; }
  bool GetShowImage() const { return showImage_; }
  void SetShowImage(bool show);
  bool GetRenderRequest() const { return hasContent_; }
  void SetRenderRequest(bool hasContent) { hasContent_ = hasContent; }
  bool GetOpaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }
  bool GetSkipLayout() const { return skipLayout_; }
  void SetSkipLayout(bool skip) { skipLayout_ = skip; }
  bool GetSpareFlagC() const { return spareFlagC_; }
  void SetSpareFlagC(bool flag) { spareFlagC_ = flag; }
  INT32 GetFitPaddingLeft() const { return fitPaddingLeft_; }
  void SetFitPaddingLeft(INT32 padding) { fitPaddingLeft_ = padding; }
  INT32 GetFitPaddingRight() const { return fitPaddingRight_; }
  void SetFitPaddingRight(INT32 padding) { fitPaddingRight_ = padding; }
  bool GetAutoSize() const { return autoSize_; }
  void SetAutoSize(bool fit) { autoSize_ = fit; }
  bool GetAutoWidth() const { return autoWidth_; }
  void SetAutoWidth(bool fit) { autoWidth_ = fit; }
  bool GetAutoHeight() const { return autoHeight_; }
  void SetAutoHeight(bool fit) { autoHeight_ = fit; }
  bool GetKeepInsideClip() const { return keepInsideClip_; }
  void SetKeepInsideClip(bool keep) { keepInsideClip_ = keep; }
  bool GetColorMatrixEnabled() const { return colorMatrixEnabled_; }
  void SetColorMatrixEnabled(bool enabled);
  float GetScale() const { return scale_; }
  void SetScale(float scale);
  bool GetKeepCacheContents() const { return keepCacheContents_; }
  void SetKeepCacheContents(bool keep) { keepCacheContents_ = keep; }
  CView *GetSelectedView() const { return selectedView_; }
  void SetSelectedView(CView *view) { selectedView_ = view; }
  bool GetTracksSelection() const { return tracksSelection_; }
  void SetTracksSelection(bool tracks) { tracksSelection_ = tracks; }
  bool IsSelected() const { return selected_; }
  void SetSelected(bool selected) { selected_ = selected; }

  // Cache state, for the compose pass and tests.
  bool IsFlattenedValid() const { return flattenedValid_; }
  const SkBitmap *GetFlattenedBitmap() const { return flattenedBitmap_; }

  INT32 GetListenerCapacity() const { return listenerCapacity_; }
  INT32 GetListenerCount() const { return listenerCount_; }

  // Clears the flattened bitmap of this view (when cached) and of every
  // cached ancestor.
  void InvalidateCachedAncestors();
  // Re-applies the alignments of this view and its descendants.
  void ApplyAlignment();

 private:
  friend class CViewComposer;

  // One axis of the geometry, so that x and y, width and height share
  // their setters.
  struct Axis {
    INT32 CView::*position;
    INT32 CView::*absolute;
    INT32 CView::*extent;
    UINT64 moved;
    UINT64 resized;
    void (CController::*onMoved)();
    void (CController::*onResized)();
  };
  static const Axis kHorizontal;
  static const Axis kVertical;

  using PointerHandler = void (CController::*)(INT32, INT32, UINT32, CView *);
  using ViewPointerHandler = void (CView::*)(INT32, INT32, UINT32, CView *);
  void ForwardPointer(PointerHandler handler, ViewPointerHandler bubble, INT32 x, INT32 y, UINT32 state, CView *target);

  // The screen position of a place on the axis relative to the origin view.
  INT32 AbsoluteFor(const Axis &axis, INT32 position) const;
  void SetPosition(const Axis &axis, INT32 position);
  bool PlacePosition(const Axis &axis, INT32 position);
  void MoveTo(const Axis &axis, INT32 position, INT32 absolute);
  // Recomputes the absolute position of every descendant on the axis.
  void UpdateAbsolute(const Axis &axis);
  void SetExtent(const Axis &axis, INT32 extent);

  // Places the view in its parent by its alignments.
  void AlignInParent();
  // Aligns the view and its children after its size changed.
  void AlignAfterResize();

  // Invalidates this view and every descendant: children may lie outside
  // their parent, and a parent's alpha, visibility or order reaches them.
  void InvalidateSubtree();
  void FreeCacheSurface();
  void FreeFlattenedBitmap();
  void ForgetLinksInto(CView *subtreeRoot);
  bool ContainsInSubtree(const CView *view) const;
  void FlagSetter(bool &field, bool value);

  CView *parent_ = nullptr;
  CView *firstChild_ = nullptr;
  CView *lastChild_ = nullptr;
  CView *nextSibling_ = nullptr;
  CView *prevSibling_ = nullptr;
  bool dirty_ = false;
  CController *controller_ = nullptr;
  CSurface *cacheSurface_ = nullptr;
  bool flattenedValid_ = false;
  SkBitmap *flattenedBitmap_ = nullptr;
  INT32 absX_ = 0;
  INT32 absY_ = 0;
  CLayout *layout_ = nullptr;
  CView *userData_ = nullptr;
  UINT32 id_ = 0;
  INT32 x_ = 0;
  INT32 y_ = 0;
  INT32 width_ = 0;
  INT32 height_ = 0;
  INT32 rotation_ = 0;
  INT32 pivotX_ = 0;
  INT32 pivotY_ = 0;
  UINT8 alpha_ = 255;
  UINT32 backgroundColor_ = 0;
  UINT32 foregroundColor_ = 0;
  bool cached_ = false;
  bool enabled_ = false;
  bool passKeysToNext_ = false;
  bool clipChildren_ = false;
  bool spareFlagB_ = false;
  bool focusable_ = false;
  bool shadow_ = false;
  bool border_ = true;
  bool fill_ = true;
  ViewAlign hAlign_ = ViewAlign::None;
  ViewAlign vAlign_ = ViewAlign::None;
  bool visible_ = true;
  bool ignoreChildOrigin_ = false;
  CView *childOrigin_ = nullptr;
  CView *origin_ = nullptr;
  bool glow_ = false;
  ShadowStyle shadowStyle_ = ShadowStyle::Normal;
  INT32 glowSize_ = 0;
  INT32 hMargin_ = 0;
  INT32 vMargin_ = 0;
  float spareFloat_ = 0.0f;
  bool acceptsInput_ = false;
  bool blurBackground_ = false;
  void *sparePointer_ = nullptr;
  bool showImage_ = false;
  bool hasContent_ = false;
  bool opaque_ = false;
  bool skipLayout_ = false;
  bool layoutDeferred_ = false;  // noted by the layout batch running
  bool spareFlagC_ = false;
  INT32 fitPaddingLeft_ = 0;
  INT32 fitPaddingRight_ = 0;
  bool autoSize_ = false;
  bool autoWidth_ = false;
  bool autoHeight_ = false;
  bool keepInsideClip_ = false;
  bool colorMatrixEnabled_ = false;
  float scale_ = 1.0f;
  bool keepCacheContents_ = false;
  CView *selectedView_ = nullptr;
  bool tracksSelection_ = false;
  bool selected_ = false;
  INT32 listenerCapacity_ = 0;
  INT32 listenerCount_ = 0;
  ViewListenerEntry *listeners_ = nullptr;
  const SkBitmap *image_ = nullptr;
  INT32 imageWidth_ = 0;
  INT32 imageHeight_ = 0;
  float colorMatrix_[kColorMatrixSize] = {};
  INT32 refCount_ = 1;
};
