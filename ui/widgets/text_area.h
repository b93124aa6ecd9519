// A multi-line text entry with a caret. The text wraps inside the label;
// the caret moves by character (Left, Right, Backspace) and by wrapped line
// (Up, Down); Enter breaks the line and a click places the caret. The text
// is held to the question's maximum length and to nine lines: a key that
// would make a tenth is undone and a warning pop-up is shown. Leaving the
// area writes the text back as the control's value data; the area sends no
// events of its own.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/text/text_label.h"
#include "ui/widgets/widget.h"

inline constexpr UINTN kTextAreaMaxLines = 9;
// The action code the warning's buttons carry; no menu action has it.
inline constexpr UINT32 kTextAreaWarningAction = 30;

class CTextArea : public CWidget {
 public:
  explicit CTextArea(CView *parentView);

  void ApplyProperties(const PropertyRecord *list) override;
  void SetFormat(UINT32 code) override;
  void SetText(CHAR16 *text, UINTN extra = 0) override;
  CView *GetContentView() override { return label_ != nullptr ? label_->GetView() : nullptr; }
  bool OnKey(UINT32 action) override;
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnFocus() override;
  // A nonempty text becomes the value data, in a block of its own size.
  void OnBlur() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void UpdateVisuals() override;

  const CHAR16 *EditText() const { return edit_ ? edit_.get() : u""; }
  UINT16 Length() const { return length_; }
  UINT16 Caret() const { return caret_; }
  UINT16 Maximum() const { return maximum_; }
  CTextLabel *GetLabel() const { return label_; }
  // Wrapped lines of the text at the label's width; a final line feed
  // opens one more.
  UINTN CountLines();

 private:
  void Show();
  bool Insert(CHAR16 c);
  bool Backspace();
  bool MoveByLine(bool up);
  // The recorded line that holds the caret, or the line count when none.
  UINTN CaretLine() const;

  PoolPtr<CHAR16> display_;
  PoolPtr<CHAR16> edit_;
  PoolPtr<CHAR16> backup_;
  UINT16 length_ = 0;
  UINT16 minimum_ = 0;
  UINT16 maximum_ = 0;
  NumericDisplay displayFlags_ = NumericDisplay::SignedDecimal;
  CTextLabel *label_ = nullptr;
  UINT16 caret_ = 0;
};
