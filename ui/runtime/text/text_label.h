// A controller that owns a view and draws a UTF-16 text into it: wrapped or
// on one line, placed top, centred or bottom and aligned left, centred or
// right, with colour sequences, an optional blurred shadow, a soft (blurred)
// text and a caret. The text colour is the view's foreground colour. The
// label sizes its view to the text as the view's auto-size flags say.
#pragma once

#include <span>

#include "SkPaint.h"
#include "ui/runtime/text/text_layout.h"
#include "ui/runtime/views/controller.h"

enum class LabelVAlign : INT32 { Top = 0, Centre = 1, Bottom = 2 };
enum class LabelHAlign : INT32 { Left = 0, Centre = 1, Right = 2 };

class SkCanvas;

class CTextLabel : public CController {
 public:
  explicit CTextLabel(CView *parentView);

  // The text is not copied: it must stay valid while shown. Sizes the view
  // and marks it dirty, unless both the old and the new text are empty.
  void SetText(const CHAR16 *text);
  void Draw(CSurface *surface) override;

  const CHAR16 *Text() const { return text_; }
  UINT32 Length() const { return length_; }
  TextLayout &Layout() { return layout_; }
  // Where the text's tabs move it: pixels from the text's left edge,
  // rising; stops past the layout's few are dropped.
  void SetTabStops(std::span<const INT32> stops);

  INT32 textSize = 18;  // pixels; 0 or less keeps the paint's size
  INT32 marginX = 0;
  INT32 marginY = 0;
  bool softText = false;
  INT32 softRadius = 0;
  LabelVAlign vAlign = LabelVAlign::Centre;
  LabelHAlign hAlign = LabelHAlign::Left;
  bool multiLine = true;
  bool wordWrap = true;
  float lineSpacing = 1.0f;
  float lineExtra = 4.0f;
  INT32 shadowOffset = 4;
  INT32 widthAdjust = 0;
  INT32 offsetX = 0;
  UINT32 shadowColor = 0xFF000000;
  const CHAR8 *faceName = "Helvetica";  // kept; the face comes from fontGuid
  const EFI_GUID *fontGuid = nullptr;
  bool caretShown = false;
  UINT16 caretIndex = 0;

 private:
  WrapMode CurrentWrapMode() const;
  // The paint with the label's face, size and the view's colour.
  void PreparePaint();
  void FitView();
  void DrawText(SkCanvas *canvas, const TextBox &area, const SkPaint &paint);

  const CHAR16 *text_ = nullptr;
  UINT32 length_ = 0;
  SkCanvas *canvas_ = nullptr;
  SkPaint paint_;
  TextLayout layout_;
};
