// A PASSWORD question: the prompt alone. Enter runs the password dialogue:
// the current password first when one is set, then the new password and
// its confirmation, with the clear question for an empty new password.
#pragma once

#include "engine/forms/text_pages/page_control.h"

class PasswordControl : public PageControl {
 public:
  ~PasswordControl() override;
  EFI_STATUS Draw() override { return DrawPromptOnly(); }
  EFI_STATUS HandleAction(ActionObject &action) override;

  // The password last accepted (empty when cleared).
  const CHAR16 *Value() const { return value_ != nullptr ? value_ : u""; }

 private:
  EFI_STATUS RunPasswordDialogue();
  // Asks for the current password until it matches; false when the user
  // gives up.
  bool ConfirmCurrentPassword(UINT16 maxLength);
  bool MatchesStored(const CHAR16 *typed) const;
  EFI_STATUS Accept(const CHAR16 *text, UINT16 maxLength);

  CHAR16 *value_ = nullptr;
};
