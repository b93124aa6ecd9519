// The widgets of date and time questions. Closed, the editor shows the
// value as one line; Enter opens a picker in its place: three fields with a
// step-up button above and a step-down button below each, and "Set" and
// "Cancel". Arrow keys pick and step the fields; "Set" or Enter hands the
// value record with the new fields to the owner (event 9), "Cancel" sends
// event 9 without data, and Esc or a click elsewhere closes without a
// change. Opening and closing are announced with event 23 (3001, 3002),
// so the owner can pause its periodic refresh.
#pragma once

#include "ui/widgets/picker_fields.h"
#include "ui/widgets/widget.h"

class CFlowLayout;
class CTextButton;
class CTextLabel;

class CDateTimeEditor : public CWidget {
 public:
  CDateTimeEditor(CView *parentView, PickerKind kind);
  ~CDateTimeEditor() override;

  void OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  // Clicks reach the picker's buttons; the editor itself does nothing.
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override {}
  bool OnKey(UINT32 action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const PropertyRecord *list) override;
  // The value record is an EFI_TIME the control owns.
  void SetText(CHAR16 *data, UINTN extra = 0) override;
  void SetState(ControlState state) override;
  CView *GetContentView() override;
  void UpdateVisuals() override;

  bool IsOpen() const { return open_; }
  int SelectedField() const { return selected_; }
  const PickerFields &Fields() const { return fields_; }
  CTextLabel *GetTitle() const { return title_; }
  CTextLabel *GetValueLabel(int field) const { return values_[field]; }
  CTextButton *GetStepUp(int field) const { return stepUp_[field]; }
  CTextButton *GetStepDown(int field) const { return stepDown_[field]; }
  CTextButton *GetSetButton() const { return set_; }
  CTextButton *GetCancelButton() const { return cancel_; }
  CView *GetPicker() const { return picker_; }

 private:
  // What a picker button does; the button's context.
  enum class ButtonAction : UINT8 { StepUp, StepDown, Set, Cancel };
  struct ButtonTarget {
    CDateTimeEditor *Editor = nullptr;
    ButtonAction Action = ButtonAction::Set;
    int Field = 0;
  };
  static void OnButtonEvent(void *context, void *event, void *value);

  CTextButton *MakeButton(ButtonTarget *target, ButtonAction action, int field);
  bool OpenPicker();
  // Every way of closing ends here.
  void ClosePicker();
  void Commit();
  void Cancel();
  void Step(int field, bool up);
  void ShowField(int field);
  void Select(int field);
  void SetPickerButtonsState(ControlState state);
  bool IsOwnView(const CView *view) const;
  int FieldOf(const CView *view) const;
  // Sets the pictures the list gives; pictured[group] tells which of the
  // four groups (step up, step down, "Set", "Cancel") got one.
  bool ApplyButtonImages(const PropertyRecord *list, bool pictured[]);
  void StyleUnpicturedButton(CTextButton *button, const CHAR16 *glyph, INT32 width, INT32 height);

  PickerFields fields_;
  CTextLabel *title_ = nullptr;
  CHAR16 *displayText_ = nullptr;  // owned
  bool open_ = false;
  CView *picker_ = nullptr;
  CFlowLayout *flow_ = nullptr;
  INT32 lastPickerHeight_ = -1;
  CTextButton *stepUp_[kPickerFieldCount] = {};
  CTextButton *stepDown_[kPickerFieldCount] = {};
  CTextButton *set_ = nullptr;
  CTextButton *cancel_ = nullptr;
  CTextLabel *values_[kPickerFieldCount] = {};
  CHAR16 fieldTexts_[kPickerFieldCount][kPickerFieldTextSize] = {};
  CView *focusRun_[kPickerFieldCount] = {};
  int selected_ = 0;
  ButtonTarget stepUpTargets_[kPickerFieldCount] = {};
  ButtonTarget stepDownTargets_[kPickerFieldCount] = {};
  ButtonTarget setTarget_ = {};
  ButtonTarget cancelTarget_ = {};
};

// Day, month and year.
class CDateEditor : public CDateTimeEditor {
 public:
  explicit CDateEditor(CView *parentView);
};

// Hour, minute and second.
class CTimeEditor : public CDateTimeEditor {
 public:
  explicit CTimeEditor(CView *parentView);
};
