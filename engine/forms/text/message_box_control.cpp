#include "engine/forms/text/message_box_control.h"

#include <iterator>

#include "engine/core/hook_table.h"
#include "engine/core/post_state.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {

constexpr UINTN kMaxBoxWidth = 45;
constexpr UINTN kBoxPadding = 4;
constexpr UINTN kLegendPadding = 8;
constexpr UINTN kCaptionCells = 10;
constexpr UINT16 kButtonRows = 2;
constexpr UINT8 kBarForeground = 0x03;  // cyan

// Captions of the fixed buttons in the engine's strings.
constexpr EFI_STRING_ID kOkString = 56;
constexpr EFI_STRING_ID kCancelString = 57;
constexpr EFI_STRING_ID kYesString = 58;
constexpr EFI_STRING_ID kNoString = 59;

UINT8 StyleAttribute(UINT32 style) {
  switch (style) {
    case 1:
      return 0x71;
    case 3:
      return 0x2F;
    case 4:
    case 5:
      return 0x4F;
    case 6:
    case 7:
      return 0x7F;
    default:
      return 0x1F;
  }
}

// A caption cut to the cells of a button.
void DrawCaption(UINTN column, UINTN row, const CHAR16 *caption, UINT8 attribute) {
  if (caption == nullptr) return;
  PoolPtr<CHAR16> copy(StrDuplicate(caption));
  if (!copy) return;
  copy[CharsFittingWidth(copy.get(), kCaptionCells)] = 0;
  DrawStringAt(column, row, copy.get(), attribute);
}

void DrawStringCaption(UINTN column, UINTN row, EFI_STRING_ID id, UINT8 attribute) {
  PoolPtr<CHAR16> caption(GetHiiStringCopy(kEngineStrings, id, nullptr));
  DrawCaption(column, row, caption.get(), attribute);
}

// The box has written its selection into the cookie before calling, and a
// choice ends the loop; nothing more is needed.
void StoreChoice(void *, EngineObject *, void *) {}

}  // namespace

MessageBoxControl::~MessageBoxControl() {
  FreePoolAndNull(legend_);
  for (CHAR16 *&option : options_) FreePoolAndNull(option);
  if (gPostState == PostState::GraphicalSetup)
    RestoreTextScreen(savedScreen_);
  else
    FreePoolAndNull(savedScreen_);
}

EFI_STATUS MessageBoxControl::Initialize(const void *source) {
  const auto *record = static_cast<const MessageBoxRecord *>(source);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_HII_HANDLE handle = reinterpret_cast<EFI_HII_HANDLE>(record->HiiHandle);
  PoolPtr<CHAR16> title(record->Title != 0 ? GetHiiStringCopy(handle, record->Title, nullptr) : nullptr);
  // The memo reads the message as the prompt of a subtitle of its own.
  memoOpcode_ = SubtitleOpcode{kSubtitleOpCode, sizeof(SubtitleOpcode), record->Message, 0, 0};
  ControlInfoHeader memoInfo{};
  memoInfo.HiiHandle = record->HiiHandle;
  memoInfo.Flags = kControlValid;
  memoInfo.QuestionOpcode = &memoOpcode_;
  EFI_STATUS status = memo_.Initialize(&memoInfo);
  if (EFI_ERROR(status)) return status;
  return Layout(record->Title != 0 ? (title ? title.get() : u" ") : nullptr);
}

EFI_STATUS MessageBoxControl::SetOptions(const CHAR16 *const *captions, UINT16 count) {
  for (CHAR16 *&option : options_) FreePoolAndNull(option);
  optionCount_ = count > kMessageBoxMaxOptions ? kMessageBoxMaxOptions : count;
  for (UINT16 i = 0; i < optionCount_; ++i) {
    options_[i] = StrDuplicate(captions[i] != nullptr ? captions[i] : u"");
    if (options_[i] == nullptr) return EFI_OUT_OF_RESOURCES;
  }
  return EFI_SUCCESS;
}

EFI_STATUS MessageBoxControl::SetLegend(const CHAR16 *legend) {
  FreePoolAndNull(legend_);
  if (legend == nullptr) return EFI_SUCCESS;
  legend_ = StrDuplicate(legend);
  return legend_ != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS MessageBoxControl::SetMessage(const CHAR16 *message) {
  return memo_.SetText(message != nullptr ? message : u"");
}

EFI_STATUS MessageBoxControl::SetFocus(bool focus) {
  focus_ = focus ? 1 : 0;
  return EFI_SUCCESS;
}

EFI_STATUS MessageBoxControl::Setup(const CHAR16 *title, const CHAR16 *message, UINT8 type) {
  type_ = type;
  EFI_STATUS status = memo_.SetText(message != nullptr ? message : u"");
  if (EFI_ERROR(status)) return status;
  return Layout(title);
}

EFI_STATUS MessageBoxControl::Layout(const CHAR16 *title) {
  // An options box without options has nothing to choose from.
  if (Buttons() == static_cast<UINT8>(MessageBoxButtons::Options) && optionCount_ == 0) return EFI_INVALID_PARAMETER;
  const UINT8 attribute = StyleAttribute(style_);
  foreground_ = attribute & 0x0F;
  background_ = attribute & 0xF0;
  framed_ = 1;
  initialised_ = 1;
  EFI_STATUS status = SetTitle(title);
  if (EFI_ERROR(status)) return status;

  UINTN width = WidestLine(memo_.Text());
  const UINTN titleCells = StringCells(title_);
  if (titleCells > width) width = titleCells;
  width += kBoxPadding;
  if (legend_ != nullptr && width < StringCells(legend_) + kLegendPadding)
    width = StringCells(legend_) + kLegendPadding;
  if (width > kMaxBoxWidth) width = kMaxBoxWidth;
  width_ = static_cast<UINT16>(width);

  const UINT16 memoWidth = static_cast<UINT16>(width - 2);
  status = memo_.SetDimensions(memoWidth, 0);
  if (EFI_ERROR(status)) return status;
  UINT16 lines = 0;
  memo_.GetControlHeight(nullptr, &lines);
  height_ = static_cast<UINT16>(lines + kBoxPadding);
  memo_.SetAttributes(foreground_, background_);
  status = memo_.SetDimensions(memoWidth, static_cast<UINT16>(height_ - 3));
  if (EFI_ERROR(status)) return status;
  memo_.SetMode(static_cast<UINT8>(TextAlignment::Centre));
  if (Buttons() != 0) height_ += kButtonRows;

  if (gPostState == PostState::GraphicalSetup) {
    savedScreen_ = SaveTextScreen();
  } else if (gPostState == PostState::Booting) {
    ResetTextScreen();
  }
  return EFI_SUCCESS;
}

EFI_STATUS MessageBoxControl::Draw() {
  PopupControl::Draw();
  memo_.SetPosition(static_cast<UINT16>(column_ + 1), static_cast<UINT16>(row_ + 2));
  memo_.SetMode(static_cast<UINT8>(type_ >> kMessageBoxAlignmentShift));
  memo_.Draw();
  if (Buttons() != 0) DrawButtons();
  if (Buttons() == 0 && legend_ != nullptr) {
    DrawAlignedString(column_, column_ + width_, row_ + height_ - 1, TextAlignment::Centre, legend_, 0);
  }
  MarkRowsDirty(row_, row_ + height_);
  FlushScreenBuffer();
  return EFI_SUCCESS;
}

void MessageBoxControl::DrawButtons() {
  const UINTN separatorRow = row_ + height_ - 3;
  const UINTN buttonRow = row_ + height_ - 2;
  PoolPtr<CHAR16> separator = PoolPtr<CHAR16>::AllocateZero((width_ + 1) * sizeof(CHAR16));
  if (separator) {
    separator[0] = kFrameTeeLeft;
    for (UINTN i = 1; i + 1 < width_; ++i) separator[i] = kFrameHorizontal;
    separator[width_ - 1] = kFrameTeeRight;
    DrawStringAt(column_, separatorRow, separator.get(), 0);
  }
  const UINT8 normal = Colours();
  switch (static_cast<MessageBoxButtons>(Buttons())) {
    case MessageBoxButtons::OkCancel:
    case MessageBoxButtons::YesNo: {
      const bool yesNo = Buttons() == static_cast<UINT8>(MessageBoxButtons::YesNo);
      const UINTN third = width_ / 3;
      DrawStringCaption(column_ + third - 2, buttonRow, yesNo ? kYesString : kOkString,
                        selection_ == 0 ? kBrightTextAttribute : normal);
      DrawStringCaption(column_ + 2 * third - 2, buttonRow, yesNo ? kNoString : kCancelString,
                        selection_ == 1 ? kBrightTextAttribute : normal);
      break;
    }
    case MessageBoxButtons::Options: {
      const UINTN slot = width_ / optionCount_;
      for (UINT16 i = 0; i < optionCount_; ++i) {
        PoolPtr<CHAR16> caption(StrDuplicate(options_[i]));
        if (!caption) continue;
        caption[CharsFittingWidth(caption.get(), kCaptionCells)] = 0;
        DrawAlignedString(column_ + i * slot, column_ + (i + 1) * slot, buttonRow, TextAlignment::Centre, caption.get(),
                          selection_ == i ? kBrightTextAttribute : normal);
      }
      break;
    }
    case MessageBoxButtons::Progress:
      DrawProgress();
      break;
    default: {
      PoolPtr<CHAR16> ok(GetHiiStringCopy(kEngineStrings, kOkString, nullptr));
      if (ok) {
        ok[CharsFittingWidth(ok.get(), kCaptionCells)] = 0;
        DrawStringAt(column_ + width_ / 2 - StringCells(ok.get()) / 2, buttonRow, ok.get(), kBrightTextAttribute);
      }
      break;
    }
  }
}

void MessageBoxControl::DrawProgress() {
  const UINTN separatorRow = row_ + height_ - 3;
  const UINTN barRow = row_ + height_ - 2;
  CHAR16 percent[8] = {};
  UnicodeSPrint(percent, std::size(percent), u"%d%%", static_cast<int>(percent_));
  DrawAlignedString(column_, column_ + width_, separatorRow, TextAlignment::Centre, percent, 0);
  // The bar moves in whole steps: the most steps that fit and divide 100,
  // 99 or 98; a part of a step shows as a whole cell.
  const UINTN room = width_ > 2 ? width_ - 2 : 0;
  UINTN steps = room;
  while (steps > 1 && 100 % steps != 0 && 99 % steps != 0 && 98 % steps != 0) --steps;
  UINTN cells = steps == 0 ? 0 : (percent_ * steps + 99) / 100;
  if (percent_ >= 100) cells = room;
  const UINT8 bar = background_ | kBarForeground;
  const CHAR16 block[2] = {kFullBlock, 0};
  for (UINTN i = 0; i < cells && i < room; ++i) DrawStringAt(column_ + 1 + i, barRow, block, bar);
  if (legend_ != nullptr) {
    DrawAlignedString(column_, column_ + width_, row_ + height_ - 1, TextAlignment::Centre, legend_, 0);
  }
}

void MessageBoxControl::Answer(UINT8 choice) {
  auto *cookie = static_cast<MessageBoxCookie *>(Cookie());
  if (cookie != nullptr) cookie->Choice = choice;
  RaiseCallback(cookie);
}

EFI_STATUS MessageBoxControl::HandleAction(ActionObject &action) {
  if (action.EventType != ActionEventType::Key) return EFI_UNSUPPORTED;
  const auto key = static_cast<KeyAction>(HookTranslateKey(action.Key));
  const auto buttons = static_cast<MessageBoxButtons>(Buttons());
  const bool pair = buttons == MessageBoxButtons::OkCancel || buttons == MessageBoxButtons::YesNo;
  switch (key) {
    case KeyAction::Left:
      if ((buttons == MessageBoxButtons::Options || pair) && selection_ > 0) --selection_;
      return Draw();
    case KeyAction::Right:
      if (buttons == MessageBoxButtons::Options && selection_ + 1 < optionCount_) ++selection_;
      if (pair && selection_ == 0) selection_ = 1;
      return Draw();
    case KeyAction::Enter:
      if (type_ != 0 && HasCallback()) Answer(selection_);
      return EFI_SUCCESS;
    case KeyAction::Esc:
      selection_ = ConfirmActionCancel;
      if (HasCallback()) Answer(ConfirmActionCancel);
      action.ClearAction();
      return EFI_SUCCESS;
    default:
      return EFI_UNSUPPORTED;
  }
}

UINT8 RunMessageBox(MessageBoxControl &box) {
  if (gActionObject == nullptr) return kMessageBoxNotShown;
  static MessageBoxCookie cookie;
  cookie = MessageBoxCookie{};
  box.SetCallback(nullptr, StoreChoice, &cookie);
  while (cookie.Choice == kMessageBoxNotShown) {
    gActionObject->ClearAction();
    box.Draw();
    if (!EFI_ERROR(gActionObject->GetAction())) box.HandleAction(*gActionObject);
    FlushScreenBuffer();
  }
  return cookie.Choice;
}

UINT8 ShowMessageBoxRecord(const MessageBoxRecord &record, UINT8 type) {
  MessageBoxControl *box = nullptr;
  if (EFI_ERROR(CreateObject(&box))) return kMessageBoxNotShown;
  UINT8 choice = kMessageBoxNotShown;
  box->SetFocus(true);
  // The type is known before the record is read: it sizes the box.
  box->SetType(type);
  if (!EFI_ERROR(box->Initialize(&record))) {
    choice = RunMessageBox(*box);
  }
  DestroyObject(box);
  return choice;
}

UINT8 ShowMessageBox(const CHAR16 *title, const CHAR16 *message, UINT8 type) {
  MessageBoxControl *box = nullptr;
  if (EFI_ERROR(CreateObject(&box))) return kMessageBoxNotShown;
  UINT8 choice = kMessageBoxNotShown;
  if (!EFI_ERROR(box->Setup(title, message, type))) choice = RunMessageBox(*box);
  DestroyObject(box);
  return choice;
}
