// The scrolling part of lists and strips: a clip view inside the
// container's viewport that holds the container's content view. It keeps
// the scroll bounds in line with the sizes of both, lets the pointer drag
// the content and fling it on, and in vertical mode draws a thumb that can
// be dragged too. Keys are the container's business: the controller only
// passes the navigation commands on.
#pragma once

#include <optional>

#include "ui/runtime/drag/drag_animator.h"
#include "ui/runtime/views/controller.h"

enum class ScrollMode : UINT32 {
  Vertical = 1,
  Horizontal = 2,  // moves the content on both axes
};

struct ScrollThumb {
  INT32 Top = 0;
  INT32 Length = 0;
};

class CScrollController : public CController {
 public:
  // The thumb strip: 3 pixels wide, its right edge 7 from the clip's.
  static constexpr INT32 kThumbStripLeft = 10;
  static constexpr INT32 kThumbStripRight = 7;
  static constexpr INT32 kShortestThumb = 10;
  static constexpr UINT32 kThumbColour = 0xFFFFFFFF;

  // Makes the clip view under parentView. The creator drops one reference
  // afterwards; the clip view keeps the other.
  CScrollController(CView *parentView, ScrollMode mode);
  ~CScrollController() override;

  // Once, right after the container made its content view under the clip.
  void SetContentView(CView *content);
  void UpdateBounds();

  void Draw(CSurface *surface) override;
  void OnLeftDown(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnCommand(UINT32 code) override;

  // Vertical mode with content taller than the clip only.
  std::optional<ScrollThumb> Thumb() const;
  ScrollMode GetMode() const { return mode_; }
  CView *GetClipView() const { return GetView(); }
  CView *GetContentView() const { return content_; }
  CDragAnimator &Animator() { return animator_; }

 private:
  void UpdateXBounds();
  void UpdateYBounds();

  ScrollMode mode_ = ScrollMode::Vertical;
  CDragAnimator animator_;
  CView *content_ = nullptr;
};
