#include "engine/forms/text_pages/subtitle_control.h"

#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/pool.h"

EFI_STATUS SubtitleControl::Draw() {
  bool greyed = false;
  if (!Drawable(&greyed)) return EFI_UNSUPPORTED;
  PoolPtr<CHAR16> prompt(PromptText());
  UINT8 attribute = static_cast<UINT8>(normalForeground_ | normalBackground_);
  if (greyed) attribute = static_cast<UINT8>(kGreyedForeground | normalBackground_);
  DrawPrompt(prompt.get(), width_, attribute);
  MarkRowsDirty(row_, UINTN{row_} + (height_ != 0 ? height_ - 1 : 0));
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}
