#include "engine/forms/text_pages/label_control.h"

#include "engine/forms/hii_strings.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/byte_reader.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {
constexpr UINTN kPromptAt = 2;
constexpr UINTN kHelpAt = 4;
constexpr UINTN kStatementBytes = 6;
}  // namespace

EFI_STATUS LabelControl::Initialize(const void *source) {
  const EFI_STATUS status = PageControl::Initialize(source);
  if (EFI_ERROR(status)) return status;
  ByteReader statement(info_.Question(), kStatementBytes);
  statement.Seek(kPromptAt);
  promptId_ = statement.U16();
  statement.Seek(kHelpAt);
  const UINT16 help = statement.U16();
  if (help != 0) helpId_ = help;
  return EFI_SUCCESS;
}

EFI_STATUS LabelControl::GetControlHeight(UINT16 frameWidth, UINT16 *rows) {
  if (rows == nullptr) return EFI_INVALID_PARAMETER;
  PoolPtr<CHAR16> prompt(GetHiiStringCopy(info_.Handle(), promptId_, nullptr));
  const UINT16 lines = WrappedLineCount(prompt.get(), frameWidth > 2 ? frameWidth - 2 : 1);
  *rows = lines != 0 ? lines : 1;
  return EFI_SUCCESS;
}

EFI_STATUS LabelControl::Draw() {
  bool greyed = false;
  if (!Drawable(&greyed)) return EFI_UNSUPPORTED;
  PoolPtr<CHAR16> prompt(GetHiiStringCopy(info_.Handle(), promptId_, nullptr));
  if (!prompt) prompt.reset(StrDuplicate(u""));
  const UINT8 attribute = PromptAttribute(greyed);
  DrawPrompt(prompt.get(), width_, attribute);
  MarkRowsDirty(row_, UINTN{row_} + (height_ != 0 ? height_ - 1 : 0));
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}

EFI_STATUS LabelControl::HandleAction(ActionObject &action) {
  if (action.EventType != ActionEventType::Key || ActionOf(action) != KeyAction::Enter) return EFI_UNSUPPORTED;
  RaiseCallback(Cookie());
  return EFI_SUCCESS;
}
