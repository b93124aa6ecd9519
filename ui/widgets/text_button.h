// The selectable text item: buttons, menu entries, pop-up options and the
// prompts of link rows. It shows its value text in a label, optionally with
// an icon left of, right of or above it, and takes the colours and pictures
// of its visual state. Activation (a click or Enter) reports event 9; focus
// changes report 26 and 27, and with hover events on the pointer's coming
// and going reports 28 and 29.
#pragma once

#include "ui/widgets/action_delegate.h"
#include "ui/widgets/widget.h"

class CTextLabel;

enum class IconPosition : UINT32 {
  None = 0,
  Left = 1,
  Right = 2,
  Above = 3,
};

class CTextButton : public CWidget, public CActionTarget {
 public:
  explicit CTextButton(CView *parentView);
  ~CTextButton() override;

  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnFocus() override;
  void OnBlur() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnSelectionChanged() override;
  void Activate() override;
  void ApplyProperties(const PropertyRecord *list) override;
  void SetText(CHAR16 *data, UINTN extra = 0) override;
  CView *GetContentView() override { return textView_; }
  void UpdateVisuals() override;
  void OnAction(UINTN value) override;

  // A state picture given by a page: with an image id, size bytes of data
  // are its image source; with id 0, data is an image file.
  void SetHoverImage(UINTN size, const void *data, UINT16 imageId);
  void SetFocusImage(UINTN size, const void *data, UINT16 imageId);

  CTextLabel *GetLabel() const { return label_; }
  CView *GetTextView() const { return textView_; }
  CView *GetIconView() const { return iconView_; }
  const CHAR16 *GetDisplayText() const { return displayText_; }

 private:
  bool HasIcon() const;
  void PlaceIcon(IconPosition position);
  // The picture of a state on the text view: an image file, else an id in
  // its source; false when the state has none.
  bool ShowStatePicture(int index, const UINT8 *file);
  void ShowIcon(int index);
  void SetLabelColour(UINT32 colour);
  void SetLabelBackground(UINT32 colour, bool evenZero);

  CHAR16 *displayText_ = nullptr;  // owned
  CTextLabel *label_ = nullptr;
  CView *textView_ = nullptr;
  CView *iconView_ = nullptr;
  IconPosition iconPosition_ = IconPosition::None;
  UINT32 textWidth_ = kDefaultTextWidth;
  bool activateOnFocus_ = false;
  UINT32 focusLabelBackground_ = 0;
  UINT32 labelBackground_ = 0;
  UINT8 savedTextAlpha_ = 255;
  bool activateWhileDisabled_ = false;
  bool hoverEvents_ = false;
  CActionDelegate *delegate_ = nullptr;

  static constexpr UINT32 kDefaultTextWidth = 200;
};

// A button drawn only from pictures: a base view and an overlay, with a
// selected state that its page sets. Activation reports event 9.
class CImageButton : public CWidget, public CActionTarget {
 public:
  explicit CImageButton(CView *parentView);
  ~CImageButton() override;

  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void Activate() override;
  void ApplyProperties(const PropertyRecord *list) override;
  CView *GetContentView() override { return base_; }
  void UpdateVisuals() override;
  void OnAction(UINTN value) override { Notify(WidgetEvent::Activate, nullptr); }

  void SetSelected(bool selected) { buttonSelected_ = selected; }
  CView *GetBase() const { return base_; }
  CView *GetOverlay() const { return overlay_; }

 private:
  CView *base_ = nullptr;
  CView *overlay_ = nullptr;
  CActionDelegate *delegate_ = nullptr;
  bool buttonSelected_ = false;
};
