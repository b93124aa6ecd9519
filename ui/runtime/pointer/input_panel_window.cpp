// The input panel's window.
#include "ui/runtime/pointer/input_panel_window.h"

#include <cstring>
#include <new>

#include "ui/runtime/drag/drag_tracker.h"
#include "ui/runtime/pointer/input_panel_bridge.h"
#include "ui/runtime/pointer/panel_picture_copy.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

// The picture goes to the screen opaque whatever the panel left in the
// reserved byte.
constexpr UINT32 kOpaque = 0xFF000000;

// Calls the setter only for a new value, so a refresh that changes no geometry sets nothing. The
// setter's parameter has its own type T because it need not be INT32 like the getter's result.
template <typename T>
void SetIfDifferent(CView *view, INT32 (CView::*get)() const, void (CView::*set)(T), INT32 value) {
  if ((view->*get)() != value) (view->*set)(value);
}

}  // namespace

CInputPanelWindow::CInputPanelWindow(CView *parentView) : CControl(parentView) {
  // The base class's content view is asked for by name: this class's own GetContentView returns
  // innerView_, which is still null here.
  CView *content = CPanel::GetContentView();
  if (content != nullptr) innerView_ = new (std::nothrow) CView(content);
  // The title strip and frame take the pointer; the picture's points go to
  // the panel before any view sees them.
  SetDragTracker(new (std::nothrow) CDragTracker(DragAxes::Both));
  // The window starts hidden; ShowInputPanel or the panel's first drawing makes it visible.
  if (CView *view = GetView()) {
    view->SetAcceptsInput(true);
    view->SetVisible(false);
  }
}

CInputPanelWindow::~CInputPanelWindow() = default;

// Without a panel all four values stay zero, which EnsurePicture refuses as a size and Refresh
// takes as a reason to keep the old title height.
CInputPanelWindow::PanelPlace CInputPanelWindow::ReadPanelPlace() {
  PanelPlace place;
  if (gInputPanel == nullptr) return place;
  gInputPanel->GetPosition(gInputPanel, 0, &place.Top, &place.Left);
  gInputPanel->GetSize(gInputPanel, &place.Width, &place.Height);
  return place;
}

// The recorded size is cleared before the new allocation, so after a failure the picture is
// absent, its size is zero and the next call tries again. A new size starts from a zeroed picture;
// the old pixels are not carried over.
bool CInputPanelWindow::EnsurePicture(UINT32 width, UINT32 height) {
  if (picture_ && pictureWidth_ == width && pictureHeight_ == height) return true;
  picture_.reset();
  pictureWidth_ = pictureHeight_ = 0;
  if (width == 0 || height == 0) return false;
  picture_ = PoolPtr<UINT32>::AllocateZero(static_cast<UINTN>(width) * height * sizeof(UINT32));
  if (!picture_) return false;
  pictureWidth_ = width;
  pictureHeight_ = height;
  return true;
}

// The title height is settled first, because the window's Y and height and the inner view's place
// are all computed from it. A panel 200 high gives a strip of 40.
void CInputPanelWindow::Refresh(bool reload) {
  CView *view = GetView();
  if (view == nullptr) return;
  const PanelPlace place = ReadPanelPlace();
  if (place.Height != 0) titleHeight_ = static_cast<INT32>(place.Height / kTitleHeightDivisor);

  const INT32 width = static_cast<INT32>(place.Width);
  const INT32 height = static_cast<INT32>(place.Height);
  // The window is the picture grown by insets, frame and title. With insets of 3, a picture at
  // left 100 and 300 wide puts the window at 95, 310 wide; one 200 high with a title of 40 makes
  // it 248 high. SizeInnerView takes the frame and title off again, so the two must change
  // together.
  SetIfDifferent(view, &CView::GetX, &CView::SetX, place.Left - contentInsetX_ - kFrameWidth);
  SetIfDifferent(view, &CView::GetY, &CView::SetY, place.Top - contentInsetY_ - titleHeight_);
  SetIfDifferent(view, &CView::GetWidth, &CView::SetWidth, width + 2 * contentInsetX_ + 2 * kFrameWidth);
  SetIfDifferent(view, &CView::GetHeight, &CView::SetHeight, titleHeight_ + 2 * contentInsetY_ + height + kFrameWidth);

  // CopyIn passes false because it has just written the new pixels into the copy itself.
  if (reload && gInputPanel != nullptr && EnsurePicture(place.Width, place.Height))
    gInputPanel->ReadPicture(gInputPanel, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(picture_.get()));
  ShowPicture();
}

void CInputPanelWindow::ShowPicture() {
  if (innerView_ == nullptr || !picture_) return;
  const UINTN pixels = static_cast<UINTN>(pictureWidth_) * pictureHeight_;
  // Every pixel is marked again on each showing, since a transfer or a reload can bring in other
  // values for the top byte.
  for (UINTN i = 0; i < pixels; i++) picture_[i] |= kOpaque;
  innerView_->SetShowImage(true);
  // Keyed by the panel's GUID, so each refresh replaces the last picture.
  innerView_->SetImageFromMemory(picture_.get(), pixels * sizeof(UINT32), &gInputPanelProtocolGuid);
}

void CInputPanelWindow::CopyIn(const UINT32 *buffer, UINTN sourceX, UINTN sourceY, UINTN destinationX,
                               UINTN destinationY, UINTN width, UINTN height, UINTN delta) {
  // Screen coordinates become picture coordinates by subtracting the panel's place, in signed 64
  // bits: a destination X of 95 with the panel at 100 gives -5, not a huge unsigned number. The
  // copy helper then clips.
  const PanelPlace place = ReadPanelPlace();
  // A partial transfer keeps the rest of the picture as it was.
  if (!EnsurePicture(place.Width, place.Height)) return;
  const PanelPicture picture{picture_.get(), pictureWidth_, pictureHeight_};
  const PanelBltRect rect{.PictureX = static_cast<INT64>(destinationX) - place.Left,
                          .PictureY = static_cast<INT64>(destinationY) - place.Top,
                          .BufferX = sourceX,
                          .BufferY = sourceY,
                          .Width = width,
                          .Height = height,
                          .Delta = delta};
  CopyIntoPanelPicture(picture, buffer, rect);
  Refresh(false);
}

void CInputPanelWindow::CopyOut(UINT32 *buffer, UINTN sourceX, UINTN sourceY, UINTN destinationX, UINTN destinationY,
                                UINTN width, UINTN height, UINTN delta) const {
  // Here the source is the picture and the destination the buffer, so the coordinate pairs swap
  // roles compared with CopyIn. Without a picture the buffer is left untouched.
  if (!picture_) return;
  const PanelPlace place = ReadPanelPlace();
  const PanelPicture picture{picture_.get(), pictureWidth_, pictureHeight_};
  const PanelBltRect rect{.PictureX = static_cast<INT64>(sourceX) - place.Left,
                          .PictureY = static_cast<INT64>(sourceY) - place.Top,
                          .BufferX = destinationX,
                          .BufferY = destinationY,
                          .Width = width,
                          .Height = height,
                          .Delta = delta};
  CopyFromPanelPicture(picture, buffer, rect);
}

void CInputPanelWindow::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  // The pointer counts as on the frame only when the window's own view is the target, not the
  // inner view.
  onFrame_ = target == GetView();
  CControl::OnHover(x, y, state, target);
}

void CInputPanelWindow::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  // Leaving a view other than the window's own, such as the inner one, counts as being back on the
  // frame until the next hover decides.
  if (target != GetView()) onFrame_ = true;
  CControl::OnLeave(x, y, state, target);
}

// The move flag is set before the base class handles the press, and while it is set
// InputPanelClaims answers false.
void CInputPanelWindow::OnLeftDown(INT32 x, INT32 y, UINT32 state, CView *target) {
  // Only the frame moves the window; a press on the picture is the panel's.
  SetMoveOnPress(onFrame_);
  CPanel::OnLeftDown(x, y, state, target);
  pressed_ = true;
}

void CInputPanelWindow::OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) {
  CPanel::OnLeftUp(x, y, state, target);
  pressed_ = false;
  CView *view = GetView();
  if (view == nullptr) return;
  const CRootController *root = GetRootController();
  INT32 newX = view->GetX();
  INT32 newY = view->GetY();
  // With an unknown screen size the window stays where it was dropped.
  if (root->ScreenWidth != 0 && root->ScreenHeight != 0) {
    const INT32 maxX = static_cast<INT32>(root->ScreenWidth) - view->GetWidth();
    const INT32 maxY = static_cast<INT32>(root->ScreenHeight) - view->GetHeight();
    // The zero bound is applied last, so it wins for a window larger than the screen: 900 wide on
    // 800 gives a maximum of -100, then 0.
    newX = newX > maxX ? maxX : newX;
    newX = newX < 0 ? 0 : newX;
    newY = newY > maxY ? maxY : newY;
    newY = newY < 0 ? 0 : newY;
  }
  view->SetX(newX);
  view->SetY(newY);
  // The reverse of Refresh: the panel is told where its picture now lies, top before left. This
  // follows SetX and SetY so that the absolute position includes the clamping; a content view at X
  // 98 gives a left of 100.
  if (gInputPanel != nullptr) {
    const CView *content = CPanel::GetContentView();
    const INT32 contentX = content != nullptr ? content->GetAbsoluteX() : view->GetAbsoluteX() + contentInsetX_;
    const INT32 contentY = content != nullptr ? content->GetAbsoluteY() : view->GetAbsoluteY() + contentInsetY_;
    gInputPanel->SetPosition(gInputPanel, 0, contentY + titleHeight_, contentX + kFrameWidth);
  }
  // Ending the drag lets the panel claim points again.
  onFrame_ = false;
  SetMoveOnPress(false);
}

void CInputPanelWindow::PlaceInnerView() {
  // The inner view lies inside the content view, under the title strip.
  if (innerView_ == nullptr) return;
  innerView_->SetX(kFrameWidth);
  innerView_->SetY(titleHeight_);
}

// The content view less the frame on both sides, and less the title and the lower frame, leaves
// the picture's size: 304 by 242 with a title of 40 gives 300 by 200. The place is set too, as the
// title may have changed.
void CInputPanelWindow::SizeInnerView() {
  CView *content = CPanel::GetContentView();
  if (innerView_ == nullptr || content == nullptr) return;
  innerView_->SetWidth(content->GetWidth() - 2 * kFrameWidth);
  innerView_->SetHeight(content->GetHeight() - titleHeight_ - kFrameWidth);
  PlaceInnerView();
}

void CInputPanelWindow::OnXChanged() {
  CControl::OnXChanged();
  PlaceInnerView();
}

// Refresh updates the title height before it moves the window, so placing the inner view here uses
// the new value.
void CInputPanelWindow::OnYChanged() {
  CControl::OnYChanged();
  PlaceInnerView();
}

void CInputPanelWindow::OnWidthChanged() {
  CControl::OnWidthChanged();
  SizeInnerView();
}

void CInputPanelWindow::OnHeightChanged() {
  CControl::OnHeightChanged();
  SizeInnerView();
}
