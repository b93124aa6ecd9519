// A two-position switch for a boolean: a knob view whose image shows the
// position and the visual state, with two labels on it ("On" and "Off", or
// "PWM" and "DC" on the fan pages). Activating asks the owner for the
// opposite value; the switch shows a new value only when the owner gives
// it back through SetText. Only the half of the switch that points at the
// other position reacts to a click.
#pragma once

#include "platform/pool.h"
#include "ui/widgets/action_delegate.h"
#include "ui/widgets/widget.h"

class CTextLabel;

enum class SwitchLabels : UINT32 {
  None = 0,
  OnOff = 1,
  // any other value: PWM and DC
};

// The knob's pictures: an on and an off member for each visual state.
inline constexpr int kSwitchImageCount = 10;

class CToggleSwitch : public CWidget, public CActionTarget {
 public:
  explicit CToggleSwitch(CView *parentView);
  ~CToggleSwitch() override;

  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void Activate() override;
  void ApplyProperties(const PropertyRecord *list) override;
  // The first byte of the data: nonzero is on.
  void SetText(CHAR16 *data, UINTN extra = 0) override;
  void SetState(ControlState state) override;
  CView *GetContentView() override { return knob_; }
  void UpdateVisuals() override;
  void OnAction(UINTN value) override;

  bool IsOn() const { return value_ != 0; }
  CView *GetKnob() const { return knob_; }
  CTextLabel *GetFirstLabel() const { return first_; }
  CTextLabel *GetSecondLabel() const { return second_; }

 private:
  struct KnobImage {
    UINT8 *File = nullptr;  // owned firmware file GUID
    UINTN FileLength = 0;
    EFI_GUID Source = {};
    UINT16 Id = 0;
  };
  bool HasFile(int index) const {
    return images_[index].File != nullptr && images_[index].FileLength >= sizeof(EFI_GUID);
  }
  bool HasSourceImage(int index) const { return images_[index].Id != 0; }
  // Shows the on or off member of a pair by files, else by sources; false
  // when neither pair is complete.
  bool ShowPair(int on, int off);
  bool HasPictures() const;
  void DrawPlainKnob();
  void ShowImage(int index);
  void FillLabelTexts(bool fromProperties);
  void Relayout();
  void SetLabelColour(UINT32 colour);
  bool HasLabels() const { return labels_ != static_cast<UINT32>(SwitchLabels::None); }

  UINT32 labels_ = static_cast<UINT32>(SwitchLabels::OnOff);
  CTextLabel *first_ = nullptr;
  CTextLabel *second_ = nullptr;
  const CHAR16 *firstText_ = nullptr;
  const CHAR16 *secondText_ = nullptr;
  // The on/off words in the language in force, which the labels show.
  PoolPtr<CHAR16> onWord_;
  PoolPtr<CHAR16> offWord_;
  CView *knob_ = nullptr;
  CView *thumb_ = nullptr;
  KnobImage images_[kSwitchImageCount] = {};
  UINT8 value_ = 0;
  // The normal text colour applies only when the layout gives one; the
  // labels keep their own colour otherwise.
  bool textColourGiven_ = false;
  CActionDelegate *delegate_ = nullptr;
};
