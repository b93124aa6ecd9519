#include "engine/core/save/save_prompts.h"

#include "engine/forms/text/application_tpl.h"

namespace {

UINT8 Ask(const MessageBoxRecord &record, MessageBoxButtons buttons) {
  ApplicationTplScope level;
  SharedActionScope action;
  if (!action.Ready()) return kMessageBoxNotShown;
  return ShowMessageBoxRecord(record, static_cast<UINT8>(buttons));
}

}  // namespace

UINT8 AskConfirmation(const MessageBoxRecord &record) { return Ask(record, MessageBoxButtons::YesNo); }

void ReportSettingsNotSaved() {
  Ask(EngineQuestion(EngineString::ErrorTitle, EngineString::SettingsNotSaved), MessageBoxButtons::Ok);
}

void ReportSecureBootNotice() {
  Ask(EngineQuestion(EngineString::WarningTitle, EngineString::SecureBootNotice), MessageBoxButtons::Ok);
}
