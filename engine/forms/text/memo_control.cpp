#include "engine/forms/text/memo_control.h"

#include "engine/core/hook_table.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {

constexpr UINT8 kScrollBarAttribute = 0x71;
constexpr UINT16 kFramePadding = 2;

}  // namespace

MemoControl::~MemoControl() {
  FreePoolAndNull(text_);
  FreePoolAndNull(blankLine_);
}

EFI_STATUS MemoControl::Initialize(const void *source) {
  EFI_STATUS status = ControlObject::Initialize(source);
  if (EFI_ERROR(status)) return status;
  const auto *subtitle = static_cast<const SubtitleOpcode *>(info_.QuestionOpcode);
  const auto handle = reinterpret_cast<EFI_HII_HANDLE>(info_.HiiHandle);
  CHAR16 *text = GetHiiStringCopy(handle, subtitle->Prompt, nullptr);
  FreePoolAndNull(text_);
  text_ = text;
  firstLine_ = 0;
  return EFI_SUCCESS;
}

EFI_STATUS MemoControl::SetText(const CHAR16 *text) {
  CHAR16 *copy = nullptr;
  if (text != nullptr && (copy = StrDuplicate(text)) == nullptr) return EFI_OUT_OF_RESOURCES;
  FreePoolAndNull(text_);
  text_ = copy;
  firstLine_ = 0;
  return EFI_SUCCESS;
}

EFI_STATUS MemoControl::SetCallback(void *, ObjectCallback, void *) { return EFI_UNSUPPORTED; }

EFI_STATUS MemoControl::SetDimensions(UINT16 width, UINT16 height) {
  ControlObject::SetDimensions(width, height);
  FreePoolAndNull(blankLine_);
  blankLine_ = static_cast<CHAR16 *>(AllocateZeroPool((width + 1) * sizeof(CHAR16)));
  if (blankLine_ == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINT16 i = 0; i < width; ++i) blankLine_[i] = kBlank;
  return EFI_SUCCESS;
}

EFI_STATUS MemoControl::GetControlHeight(const MemoFrameSize *frame, UINT16 *rows) {
  if (rows == nullptr) return EFI_INVALID_PARAMETER;
  UINTN width = width_;
  if (frame != nullptr) {
    const UINTN taken = UINTN{frame->LabelWidth} + kFramePadding;
    width = frame->Width > taken ? frame->Width - taken : 0;
  }
  *rows = WrappedLineCount(text_, width);
  return EFI_SUCCESS;
}

EFI_STATUS MemoControl::SetMode(UINT8 alignment) {
  if (alignment > static_cast<UINT8>(TextAlignment::Right)) return EFI_INVALID_PARAMETER;
  alignment_ = static_cast<TextAlignment>(alignment);
  return EFI_SUCCESS;
}

EFI_STATUS MemoControl::Draw() {
  if (text_ == nullptr || text_[0] == 0) return EFI_OUT_OF_RESOURCES;
  const UINT8 attribute = Colours();
  if (blankLine_ != nullptr) {
    for (UINT16 r = 0; r < height_; ++r) DrawStringAt(column_, row_ + r, blankLine_, attribute);
  }
  UINT16 lines = 0;
  PoolPtr<CHAR16> wrapped(WrapText(text_, width_, &lines));
  if (!wrapped) return EFI_OUT_OF_RESOURCES;

  shownLines_ = 0;
  CHAR16 *line = wrapped.get();
  for (UINT16 index = 0; *line != 0 && shownLines_ < height_; ++index) {
    CHAR16 *end = line;
    while (*end != 0 && *end != u'\n') ++end;
    const bool more = *end != 0;
    *end = 0;
    if (index >= firstLine_) {
      DrawAlignedString(column_, column_ + width_, row_ + shownLines_, alignment_, line, attribute);
      ++shownLines_;
    }
    line = more ? end + 1 : end;
  }

  if (Scrolling()) DrawScrollBar(lines, attribute);
  if (height_ != 0) MarkRowsDirty(row_, row_ + height_ - 1);
  if (Scrolling()) FlushScreenBuffer();
  return EFI_SUCCESS;
}

void MemoControl::DrawScrollBar(UINT16 lines, UINT8 attribute) {
  const UINTN column = column_ + width_;
  const CHAR16 blank[2] = {kBlank, 0};
  if (lines <= height_ || height_ < 2) {
    for (UINT16 r = 0; r < height_; ++r) DrawStringAt(column, row_ + r, blank, attribute);
    return;
  }
  const UINTN track = height_ - 2;
  const UINTN thumb = UINTN{height_ - 1U} * track / lines;
  const UINTN start = (height_ - thumb - 2) * firstLine_ / (lines - height_ + 1);
  const CHAR16 up[2] = {kArrowUp, 0};
  const CHAR16 down[2] = {kArrowDown, 0};
  const CHAR16 shade[2] = {kLightShade, 0};
  const CHAR16 block[2] = {kFullBlock, 0};
  DrawStringAt(column, row_, up, kScrollBarAttribute);
  for (UINTN r = 0; r < track; ++r) {
    const bool inThumb = r >= start && r < start + thumb;
    DrawStringAt(column, row_ + 1 + r, inThumb ? block : shade, kScrollBarAttribute);
  }
  DrawStringAt(column, row_ + height_ - 1, down, kScrollBarAttribute);
}

EFI_STATUS MemoControl::HandleAction(ActionObject &action) {
  if (action.EventType == ActionEventType::Timer) {
    const UINT8 period = static_cast<UINT8>((info_.Flags >> kControlRefreshShift) & kControlRefreshMask);
    if (period == 0) return EFI_UNSUPPORTED;
    if (refreshCountdown_ == 0) refreshCountdown_ = period;
    return --refreshCountdown_ == 0 ? EFI_SUCCESS : EFI_UNSUPPORTED;
  }
  if (action.EventType != ActionEventType::Key || !Scrolling()) return EFI_UNSUPPORTED;
  const auto key = static_cast<KeyAction>(HookTranslateKey(action.Key));
  if (key == KeyAction::ScrollUp) {
    if (firstLine_ > 0) --firstLine_;
  } else if (key == KeyAction::ScrollDown) {
    const UINT16 lines = WrappedLineCount(text_, width_);
    if (lines > height_ && firstLine_ < lines - height_) ++firstLine_;
  } else {
    return EFI_UNSUPPORTED;
  }
  Draw();
  return EFI_SUCCESS;
}
