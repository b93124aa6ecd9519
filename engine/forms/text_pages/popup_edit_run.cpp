#include "engine/forms/text_pages/popup_edit_run.h"

#include "engine/forms/text/action_object.h"
#include "engine/forms/text/screen_flush.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/console.h"

namespace {

struct EditRun {
  bool Done = false;
  EditOutcome Outcome = EditOutcome::Cancelled;
};

void EditDone(void *context, EngineObject *, void *cookie) {
  auto *run = static_cast<EditRun *>(context);
  run->Done = true;
  run->Outcome = cookie != nullptr ? EditOutcome::Accepted : EditOutcome::Cancelled;
}

void ShowCursor(const PopupEditControl &edit, bool shown) {
  if (gST == nullptr || gST->ConOut == nullptr) return;
  if (shown) {
    gST->ConOut->SetAttribute(gST->ConOut, edit.Colours());
    gST->ConOut->SetCursorPosition(gST->ConOut, edit.CursorColumn(), edit.CursorRow());
  }
  gST->ConOut->EnableCursor(gST->ConOut, shown ? TRUE : FALSE);
}

EFI_STATUS RunEdit(const ControlInfo &question, const CHAR16 *title, UINT16 maxLength, bool masked,
                   const CHAR16 *initial, CHAR16 **entered, EditOutcome *outcome) {
  PopupEditControl *edit = nullptr;
  if (EFI_ERROR(CreateObject(&edit))) return EFI_OUT_OF_RESOURCES;
  EFI_STATUS status = edit->Setup(title, maxLength);
  if (!EFI_ERROR(status)) {
    // The box reports the question's storage with its text.
    ControlInfo info = question;
    info.Flags |= control_flags::kValid;
    edit->ControlObject::Initialize(&info);
    edit->SetMasked(masked ? 1 : 0);
    status = edit->SetText(initial);
  }
  if (!EFI_ERROR(status)) {
    edit->SetFocus(true);
    *outcome = RunPopupEdit(*edit);
    if (*outcome == EditOutcome::Accepted) {
      *entered = StrDuplicate(edit->Text());
      if (*entered == nullptr) status = EFI_OUT_OF_RESOURCES;
    }
  }
  DestroyObject(edit);
  return status;
}

}  // namespace

EditOutcome RunPopupEdit(PopupEditControl &edit) {
  if (gActionObject == nullptr) return EditOutcome::Cancelled;
  EditRun run;
  static EditCookie cookie;
  cookie = EditCookie{};
  edit.SetCallback(&run, EditDone, &cookie);
  while (!run.Done) {
    gActionObject->ClearAction();
    edit.Draw();
    FlushScreenBuffer();
    ShowCursor(edit, true);
    if (EFI_ERROR(gActionObject->GetAction())) continue;
    edit.HandleAction(*gActionObject);
  }
  gActionObject->ClearAction();
  ShowCursor(edit, false);
  return run.Outcome;
}

EFI_STATUS RunStringEdit(const ControlInfo &question, const CHAR16 *title, UINT16 maxLength, CHAR16 **text) {
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  CHAR16 *entered = nullptr;
  EditOutcome outcome = EditOutcome::Cancelled;
  const EFI_STATUS status = RunEdit(question, title, maxLength, false, *text, &entered, &outcome);
  if (EFI_ERROR(status) || outcome != EditOutcome::Accepted) return status;
  FreePoolAndNull(*text);
  *text = entered;
  return EFI_SUCCESS;
}

EFI_STATUS PromptPasswordText(const ControlInfo &question, const CHAR16 *title, UINT16 maxLength, CHAR16 **text) {
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  EditOutcome outcome = EditOutcome::Cancelled;
  const EFI_STATUS status = RunEdit(question, title, maxLength, true, nullptr, text, &outcome);
  if (EFI_ERROR(status)) return status;
  return outcome == EditOutcome::Accepted ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
