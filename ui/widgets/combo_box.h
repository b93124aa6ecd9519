// The control of a one-of question: the chosen option's text, a drop
// button at the right end and an option list that opens under the control
// (above it when there is no room below). Choosing a row closes the list
// and reports event 9 with the row's index; "+" and "-" step the value
// without opening. A third option in markup form can turn the control
// into a plain coloured text without button.
#pragma once

#include "ui/widgets/widget.h"

class CTextButton;
class CTextLabel;
class COptionList;

class CComboBox : public CWidget {
 public:
  explicit CComboBox(CView *parentView);
  ~CComboBox() override;

  void OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  bool OnKey(UINT32 action) override;
  void OnBlur() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  // The combo passes nothing up: its list's commands stay inside.
  void OnCommand(UINT32 code) override {}
  void ApplyProperties(const PropertyRecord *list) override;
  void SetFormat(UINT32 code) override;
  // The list owns the value data and the payload; the combo reads them.
  void SetText(CHAR16 *data, UINTN extra = 0) override;
  void SetState(ControlState state) override;
  void SetPayload(void *payload) override;
  CView *GetContentView() override;
  void UpdateVisuals() override;

  void Open();
  void Close();
  bool IsOpen() const { return open_; }
  bool InMarkupMode() const { return markupMode_; }
  CTextLabel *GetLabel() const { return label_; }
  CTextButton *GetDropButton() const { return dropButton_; }
  COptionList *GetList() const { return list_; }
  const CHAR16 *GetDisplayText() const { return displayText_; }

 private:
  static void OnButtonEvent(void *context, void *event, void *value);
  static void OnListEvent(void *context, void *event, void *value);
  // Places the label, the drop button and the closed list by the own size.
  void Arrange();
  void InheritListColours();
  void SetLabelColour(UINT32 colour);
  void SetPanelColours(UINT32 border, UINT32 fill);

  CTextLabel *label_ = nullptr;
  CTextButton *dropButton_ = nullptr;
  COptionList *list_ = nullptr;
  CHAR16 *displayText_ = nullptr;  // owned
  bool open_ = false;
  bool markupMode_ = false;
  // Text colours (normal, focus, greyed, hover) as the properties set them,
  // which a markup option's colour overrides until the value changes.
  UINT32 savedTextColour_ = 0;
  UINT32 savedFocusTextColour_ = 0;
  UINT32 savedGreyedTextColour_ = 0;
  UINT32 savedHoverTextColour_ = 0;
  bool openUpwardsAllowed_ = true;
};
