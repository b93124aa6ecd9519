// The window that hosts the platform's input panel: a frame with a title
// strip by which the user drags it, around an inner view that shows the
// panel's picture. The window keeps its own copy of that picture, which
// the panel's block transfers update and read.
#pragma once

#include "platform/pool.h"
#include "ui/runtime/views/control.h"

class CInputPanelWindow : public CControl {
 public:
  static constexpr INT32 kInitialTitleHeight = 15;
  // The title strip is this fraction of the panel's height.
  static constexpr UINT32 kTitleHeightDivisor = 5;
  // The frame around the picture, left and right of it and below it.
  static constexpr INT32 kFrameWidth = 2;

  explicit CInputPanelWindow(CView *parentView);
  ~CInputPanelWindow() override;

  // Places and sizes the window around the panel's picture; with reload
  // the panel's whole picture is read again first.
  void Refresh(bool reload);
  // Block transfers of the panel, in screen coordinates; clipped to the
  // picture.
  void CopyIn(const UINT32 *buffer, UINTN sourceX, UINTN sourceY, UINTN destinationX, UINTN destinationY, UINTN width,
              UINTN height, UINTN delta);
  void CopyOut(UINT32 *buffer, UINTN sourceX, UINTN sourceY, UINTN destinationX, UINTN destinationY, UINTN width,
               UINTN height, UINTN delta) const;

  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeftDown(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  CView *GetContentView() override { return innerView_; }

  CView *InnerView() const { return innerView_; }
  INT32 TitleHeight() const { return titleHeight_; }
  bool Pressed() const { return pressed_; }
  bool OnFrame() const { return onFrame_; }
  const UINT32 *Picture() const { return picture_.get(); }

 private:
  struct PanelPlace {
    INT32 Top = 0;
    INT32 Left = 0;
    UINT32 Width = 0;
    UINT32 Height = 0;
  };
  static PanelPlace ReadPanelPlace();
  // A picture of the panel's size, kept when it already is.
  bool EnsurePicture(UINT32 width, UINT32 height);
  void PlaceInnerView();
  void SizeInnerView();
  void ShowPicture();

  CView *innerView_ = nullptr;
  INT32 titleHeight_ = kInitialTitleHeight;
  bool pressed_ = false;
  bool onFrame_ = false;
  PoolPtr<UINT32> picture_;
  UINT32 pictureWidth_ = 0;
  UINT32 pictureHeight_ = 0;
};
