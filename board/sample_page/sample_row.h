// One row of the sample page: a field that shows a text and takes the
// focus, moving it to its neighbours on the arrow keys and Tab.
#pragma once

#include "ui/runtime/views/controller.h"

class CTextLabel;

class CSampleRow : public CController {
 public:
  static constexpr INT32 kHeight = 48;

  // Makes the row's view under parentView, with a label of text (kept, not
  // copied).
  CSampleRow(CView *parentView, const CHAR16 *text);

  // The focused row carries the accent along its left edge.
  void Draw(CSurface *surface) override;
  bool OnKey(UINT32 action) override;
  void OnFocus() override;
  void OnBlur() override;
  // The label spans the row, less its insets.
  void OnWidthChanged() override;

  bool Focused() const { return focused_; }

 private:
  bool focused_ = false;
  CView *label_ = nullptr;  // the label's view, a child of the row's
};
