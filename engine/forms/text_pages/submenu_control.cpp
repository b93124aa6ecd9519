#include "engine/forms/text_pages/submenu_control.h"

#include "engine/core/save/special_control.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {
constexpr UINT16 kArrowIndent = 2;
}  // namespace

EFI_STATUS SubmenuControl::Draw() {
  bool greyed = false;
  if (!Drawable(&greyed)) return EFI_UNSUPPORTED;
  PoolPtr<CHAR16> prompt(PromptText());
  if (!prompt) return EFI_OUT_OF_RESOURCES;
  const UINTN size = StrLen(prompt.get()) + 3;
  PoolPtr<CHAR16> line(static_cast<CHAR16 *>(AllocateZeroPool(size * sizeof(CHAR16))));
  if (!line) return EFI_OUT_OF_RESOURCES;
  UnicodeSPrint(line.get(), size, u"%c %s", kSubmenuArrow, prompt.get());
  const UINT16 column = column_ >= kArrowIndent ? static_cast<UINT16>(column_ - kArrowIndent) : 0;
  PoolPtr<CHAR16> cut(CutWithEllipsis(line.get(), UINTN{width_} + kArrowIndent));
  const UINT8 attribute = PromptAttribute(greyed);
  DrawStringAt(column, row_, cut.get(), attribute);
  MarkRowsDirty(row_, row_);
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}

EFI_STATUS SubmenuControl::HandleAction(ActionObject &action) {
  if (action.EventType == ActionEventType::Timer) {
    CountDown();
    return EFI_UNSUPPORTED;
  }
  if (!Focused() || ActionOf(action) != KeyAction::Enter) return EFI_UNSUPPORTED;
  auto *cookie = static_cast<CallbackCookie *>(Cookie());
  const UINT16 ownPage = info_.PageIndex;
  if (cookie != nullptr) {
    cookie->PageIndex = info_.DestinationPage;
    RaiseCallback(cookie);
  }
  if (Interactive()) {
    const EFI_STATUS status = CallFormCallback(info_, info_.QuestionId, nullptr, EngineAction::Changing);
    if (EFI_ERROR(status) && status != EFI_UNSUPPORTED) {
      if (cookie != nullptr) {
        cookie->PageIndex = ownPage;
        RaiseCallback(cookie);
      }
      return EFI_SUCCESS;
    }
  }
  Refind();
  HandleSpecialControl(info_);
  return EFI_SUCCESS;
}
