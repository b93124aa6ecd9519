// A small white box holding one label that it fits itself around: the
// root controller's tooltip.
#pragma once

#include "platform/pool.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/controller.h"

class CLabelBox : public CController {
 public:
  // textSize is the label's, in pixels (12 scaled to the screen).
  CLabelBox(CView *parentView, INT32 textSize);
  ~CLabelBox() override;

  // Copies text, shows it and sizes the box to the label plus a 3-pixel
  // border on each side: one line as wide as the text, or lines wrapped at
  // twenty text heights. A box that would cross its parent's right or
  // bottom edge moves back inside.
  void SetTextAndFit(const CHAR16 *text);
  CTextLabel *Label() const { return label_; }

  void OnXChanged() override { PlaceLabel(); }
  void OnYChanged() override { PlaceLabel(); }
  void OnWidthChanged() override { PlaceLabel(); }

 private:
  void PlaceLabel();

  CTextLabel *label_ = nullptr;
  PoolPtr<CHAR16> textCopy_;
};
