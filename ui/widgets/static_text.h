// One line or block of text: a prompt, a help line, a caption or the
// value of a read-only question, formatted by the control's format code
// (numbers always in decimal). It can size itself to its text, or keep a
// fixed height. A click reports event 32 to any owner.
#pragma once

#include "ui/widgets/widget.h"

class CTextLabel;

class CStaticText : public CWidget {
 public:
  explicit CStaticText(CView *parentView);
  ~CStaticText() override;

  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const PropertyRecord *list) override;
  void SetText(CHAR16 *data, UINTN extra = 0) override;
  CView *GetContentView() override;
  void UpdateVisuals() override;

  CTextLabel *GetLabel() const { return label_; }
  const CHAR16 *GetDisplayText() const { return displayText_; }
  UINT16 GetFixedHeight() const { return fixedHeight_; }

 protected:
  CHAR16 *displayText_ = nullptr;  // owned
  UINT16 displayLength_ = 0;
  CTextLabel *label_ = nullptr;
  UINT16 fixedHeight_ = 0;
};
