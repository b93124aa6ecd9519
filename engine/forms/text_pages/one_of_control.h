// A ONE_OF or CHECKBOX question: the prompt and the chosen option in
// brackets. Enter opens a list of the options; plus and minus step through
// them and store the value at once; on a place of the boot, driver or legacy
// order they take the option of the neighbouring place.
#pragma once

#include "engine/forms/text/popup_sel_control.h"
#include "engine/forms/text_pages/page_control.h"

class OneOfControl : public PageControl {
 public:
  ~OneOfControl() override;
  EFI_STATUS Initialize(const void *source) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS GetControlHeight(UINT16 frameWidth, UINT16 *rows) override;
  bool HoldsInput() const override { return popup_ != nullptr || Editing(); }

  UINT16 OptionCount() const { return count_; }
  UINT16 Selected() const { return selected_; }
  UINT64 OptionValue(UINT16 index) const { return index < count_ ? values_[index] : 0; }
  PopupSelControl *Popup() const { return popup_; }

 protected:
  EFI_STATUS CollectOptions();
  // Selects the option of the stored value; without one a fallback that
  // is also stored (its full width).
  void SelectStoredOption();
  EFI_STATUS OpenPopup(UINT16 width);
  void ClosePopup();
  virtual void Commit();
  // Stores value as the question's new value and tells the frame and the
  // formset's driver.
  void StoreValue(UINT64 value);
  // Plus (up) or minus on a place of an order.
  EFI_STATUS StepOrder(BOOLEAN up);
  virtual void PopupDone(const UINT16 *selection);
  static void OnPopupDone(void *context, EngineObject *object, void *cookie);
  CHAR16 *OptionText(UINT16 index) const;
  void WriteValue(UINT64 value);

  EFI_HII_HANDLE textHandle_ = nullptr;
  UINT16 *ids_ = nullptr;
  UINT64 *values_ = nullptr;
  UINT16 count_ = 0;
  UINT16 selected_ = 0;
  PopupSelControl *popup_ = nullptr;
  UINT8 done_ = 0;
  UINT16 chosen_ = 0;
  bool chose_ = false;
  UINT64 value_ = 0;
};
