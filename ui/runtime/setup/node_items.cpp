// Condition state, input, display data and payloads of node items. Engine
// items read their question through the engine's accessors; every block
// handed out is a new pool copy.
#include "ui/runtime/setup/node_items.h"

#include "engine/core/cached_values.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/questions/question_options.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "resources/setup_variables.h"
#include "ui/runtime/dialogs/edit_box.h"
#include "ui/runtime/dialogs/option_list_state.h"
#include "ui/runtime/dialogs/password_entry_page.h"
#include "ui/runtime/dialogs/progress_window.h"
#include "ui/runtime/setup/board_entry_fields.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/date_time_fields.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_payload.h"

namespace {

// The variables whose one-of rows list boot and driver options to delete:
// their first option is "none" and they always show it.
constexpr UINT32 kBootOptionDeleteList = 9;
constexpr UINT32 kDriverOptionDeleteList = 25;
// NUMERIC flags: the display in bits 4-5.
constexpr UINT8 kNumericDisplayMask = 0x30;
// The list node of the option-list pop-up.
constexpr UINT32 kOptionListSubId = 21;

// The kinds whose Data is a ControlInfo. EngineControl casts on the strength of this list, so a
// kind may be added here only if its items carry one.
bool IsEngineControlKind(UINT32 kind) {
  return kind == item_kind::kPrompt || kind == item_kind::kHelp || kind == item_kind::kValue ||
         kind == item_kind::kQuestionRow || kind == item_kind::kActivePrompt;
}

// The one gate before the cast to ControlInfo. Null means the item is not an engine question, and
// callers then fall back to their board handling or to an empty result. Readout items also get
// null here, although they can be engine items.
const ControlInfo *EngineControl(const SetupNodeItem *item) {
  if (item == nullptr || item->Tag != ItemTag::Engine || !IsEngineControlKind(item->Kind)) return nullptr;
  return static_cast<const ControlInfo *>(item->Data);
}

bool IsReadOnly(const ControlInfo &control) { return (control.Flags & control_flags::kReadOnly) != 0; }

// Takes over the pool text without copying it, so the caller must not free it afterwards. Size is
// in bytes and counts the terminator: "AB" gives 6.
DisplayBlock TextBlock(CHAR16 *text) {
  if (text == nullptr) return {};
  return {reinterpret_cast<UINT8 *>(text), static_cast<UINT32>(StrSize(text))};
}

// Id 0 means there is no string and gives an empty block with null Data, unlike EmptyText, which
// gives a real text of no characters.
DisplayBlock StringOf(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == 0) return {};
  return TextBlock(GetHiiStringCopy(handle, id, nullptr));
}

// A text holding just its terminator, 2 bytes long. It serves where a widget should get a text
// although there is nothing to show; if the allocation fails it becomes an empty block.
DisplayBlock EmptyText() { return TextBlock(static_cast<CHAR16 *>(AllocateZeroPool(sizeof(CHAR16)))); }

// Reads width bytes into a zeroed block of allocated bytes, so the tail past the value stays zero.
// allocated must be at least width, or the read runs past the block.
DisplayBlock ValueBytes(const ControlInfo &control, UINT32 width, UINT32 allocated) {
  auto *bytes = static_cast<UINT8 *>(AllocateZeroPool(allocated));
  if (bytes == nullptr) return {};
  if (EFI_ERROR(GetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width, bytes, FALSE))) {
    FreePool(bytes);
    return {};
  }
  return {bytes, allocated};
}

// Covers the low width bytes: 1 gives 0xFF, 2 gives 0xFFFF. Eight bytes are a case of their own
// because shifting a 64-bit number by 64 is undefined.
UINT64 WidthMask(UINT32 width) { return width >= sizeof(UINT64) ? ~UINT64{0} : (UINT64{1} << (width * 8)) - 1; }

// The index of the option whose value is value; the count when none is.
UINT32 FindOption(const ItemOptionList &options, UINT64 value, UINT32 width) {
  for (UINT32 index = 0; index < options.Count; ++index) {
    // Both sides are cut to the question's width, so stray high bytes cannot spoil a match: at
    // width 1, 0x105 equals 0x05. With duplicate values the first option wins.
    if ((options.Entries[index].Value & WidthMask(width)) == (value & WidthMask(width))) return index;
  }
  return options.Count;
}

// A stored value that matches no option is replaced by the question's
// default when an option has it, else by the smallest option, written at
// the question's whole width. The boot and driver orders are never
// corrected.
UINT32 CorrectOneOfValue(const ControlInfo &control, const ItemOptionList &options, UINT32 width) {
  if (control.VariableIndex == static_cast<UINT32>(SetupVariableIndex::BootOrder) ||
      control.VariableIndex == static_cast<UINT32>(SetupVariableIndex::DriverOrder)) {
    // Index 0 is only what the row shows; the stored order stays as it is.
    return 0;
  }
  const UINT32 offset = GetQuestionVarOffset(control);
  if (control.ValueWidthCopy != 0) {
    UINT64 standard = 0;
    // The default lands in the low bytes of a zeroed number. Taking the smaller of the two widths
    // keeps the copy within both the stored default and the question's value.
    CopyMem(&standard, control.StandardDefault(), control.ValueWidthCopy < width ? control.ValueWidthCopy : width);
    UINT32 index = FindOption(options, standard, width);
    // A default that no option has, or one that cannot be written, falls through to the smallest
    // option.
    if (index < options.Count &&
        !EFI_ERROR(SetVariableValue(control.VariableIndex, offset, width, &options.Entries[index].Value))) {
      return index;
    }
  }
  // Entry 0 is read without a test, so the list must not be empty; BuildItemOptionList fails on an
  // empty one. The comparison is unsigned: values 3, 1 and 2 give index 1, and a byte of 0xFF
  // counts as 255, not as -1.
  UINT32 smallest = 0;
  for (UINT32 index = 1; index < options.Count; ++index) {
    if ((options.Entries[index].Value & WidthMask(width)) < (options.Entries[smallest].Value & WidthMask(width)))
      smallest = index;
  }
  SetVariableValue(control.VariableIndex, offset, width, &options.Entries[smallest].Value);
  return smallest;
}

// The block holds the 64-bit index of the chosen option, not its value: with options 0, 5 and 9
// and a stored 5 it holds 1. Hidden questions return before anything is built, so their stored
// value is not corrected. For the others the call rebuilds item->Options and may write the
// variable.
DisplayBlock OneOfIndex(SetupNodeItem *item, const ControlInfo &control) {
  ControlConditionState condition = CheckControlCondition(control);
  if (condition != ControlConditionState::Active && condition != ControlConditionState::Greyed) return {};
  const UINT32 width = GetQuestionWidth(QuestionOf(control));
  // The value is read into a 64-bit local, so a wider question would overrun it.
  if (width == 0 || width > sizeof(UINT64)) return {};
  UINT64 value = 0;
  if (EFI_ERROR(GetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width, &value, FALSE)))
    return {};
  if (!BuildItemOptionList(item)) return {};
  const ItemOptionList &options = *item->Options;
  // The search runs on the list just built, whose order is also that of the texts in the
  // option-list payload, so the index picks the same row in both.
  UINT64 index = FindOption(options, value, width);
  if (index == options.Count) index = CorrectOneOfValue(control, options, width);
  // Comes after the correction, so a stored value without an option is still replaced even though
  // the row shows the first option.
  if (control.VariableIndex == kBootOptionDeleteList || control.VariableIndex == kDriverOptionDeleteList) index = 0;
  auto *block = static_cast<UINT8 *>(AllocateCopyPool(sizeof(index), &index));
  return block != nullptr ? DisplayBlock{block, sizeof(index)} : DisplayBlock{};
}

DisplayBlock EngineValue(SetupNodeItem *item, const ControlInfo &control) {
  const IfrOpcode question = OpcodeAt(control.QuestionOpcode);
  const UINT32 width = GetQuestionWidth(question);
  switch (control.Type()) {
    case control_type::kText:
      return StringOf(control.Handle(), question.U16(offsetof(IfrText, TextTwo)));
    case control_type::kDate:
    case control_type::kTime: {
      // Dates and times both get a whole EFI_TIME, so the block's size does not tell one from the
      // other.
      auto *time = static_cast<EFI_TIME *>(AllocateZeroPool(sizeof(EFI_TIME)));
      if (time == nullptr) return {};
      if (EFI_ERROR(GetDateTimeValue(control, time))) {
        FreePool(time);
        return {};
      }
      return {reinterpret_cast<UINT8 *>(time), sizeof(EFI_TIME)};
    }
    case control_type::kCheckBox:
    case control_type::kSwitch:
    case control_type::kNumeric:
      // A question without a width has no value to read and gives an empty block instead of a
      // zero-byte allocation.
      return width != 0 ? ValueBytes(control, width, width) : DisplayBlock{};
    // A text that fills its storage still comes back terminated.
    case control_type::kString:
      return ValueBytes(control, width, width + sizeof(CHAR16));
    case control_type::kPassword: {
      // Never the stored password.
      UINT32 size = width + sizeof(CHAR16);
      // The zeros have the size a string of the same width would get, so the widget sees an empty
      // text in a block of the expected length.
      auto *zeros = static_cast<UINT8 *>(AllocateZeroPool(size));
      return zeros != nullptr ? DisplayBlock{zeros, size} : DisplayBlock{};
    }
    case control_type::kOneOf:
      return OneOfIndex(item, control);
    default:
      return {};
  }
}

DisplayBlock EngineDisplayData(SetupNodeItem *item) {
  // Readouts are handled before EngineControl, which would turn them away because their kind is
  // not in its list.
  if (item != nullptr && item->Kind == item_kind::kReadout) {
    // The live value beside the question, read by the board.
    CHAR16 *text = gBoardPages.GetBoardItemText != nullptr ? gBoardPages.GetBoardItemText(item) : nullptr;
    // The block takes over the text the board returned. Without a text, or without the callback,
    // the readout shows an empty text.
    return text != nullptr ? TextBlock(text) : EmptyText();
  }
  const ControlInfo *control = EngineControl(item);
  if (control == nullptr) return {};
  const IfrOpcode statement = OpcodeAt(control->QuestionOpcode);
  switch (item->Kind) {
    case item_kind::kPrompt:
    case item_kind::kActivePrompt:
      return StringOf(control->Handle(), statement.U16(ifr_offset::kPrompt));
    case item_kind::kHelp:
      return StringOf(control->Handle(), statement.U16(ifr_offset::kHelp));
    case item_kind::kValue:
      return EngineValue(item, *control);
    default:
      return {};
  }
}

// Tests run from the special kinds to the general one. The last case looks up the low 16 bits of
// the kind as a string id, so a new kind that is not named after a string must be caught before
// it.
DisplayBlock BoardDisplayData(const SetupNodeItem &item) {
  if (IsBoardEntryKind(item.Kind)) return BoardEntryDisplay(item);
  if (IsDateTimeFieldKind(item.Kind)) {
    const UINT16 value = DateTimeFieldValue(item.Kind);
    auto *block = static_cast<UINT8 *>(AllocateCopyPool(sizeof(value), &value));
    return block != nullptr ? DisplayBlock{block, sizeof(value)} : DisplayBlock{};
  }
  if (item.Kind == item_kind::kEditBoxEntry) {
    // The caller's text, terminated within its buffer.
    if (gEditBox.Text == nullptr || gEditBox.Size == 0) return {};
    // Size counts characters and the block counts bytes, so a Size of 16 gives 32 bytes. The block
    // spans the whole buffer, not just the text in it.
    auto *copy = static_cast<CHAR16 *>(AllocateZeroPool(gEditBox.Size * sizeof(CHAR16)));
    if (copy == nullptr) return {};
    CopyEditBoxText(copy, gEditBox.Size, gEditBox.Text);
    return {reinterpret_cast<UINT8 *>(copy), static_cast<UINT32>(gEditBox.Size * sizeof(CHAR16))};
  }
  if (item.Kind == item_kind::kPasswordEntryField) return EmptyText();
  if (item.Kind == item_kind::kProgressBar) {
    // A copy of the percentage; the bar frees what it is given.
    if (item.Data == nullptr) return {};
    const UINT32 percent = static_cast<const ProgressValueRecord *>(item.Data)->Percent;
    auto *block = static_cast<UINT8 *>(AllocateCopyPool(sizeof(percent), &percent));
    return block != nullptr ? DisplayBlock{block, sizeof(percent)} : DisplayBlock{};
  }
  switch (item.Kind) {
    case item_kind::kTopMenuEntry:
    case item_kind::kParentLink:
    case item_kind::kPinlistEntry: {
      CHAR16 *text = gBoardPages.GetBoardItemText != nullptr ? gBoardPages.GetBoardItemText(&item) : nullptr;
      if (text == nullptr) return EmptyText();
      return {reinterpret_cast<UINT8 *>(text), static_cast<UINT32>((StrLen(text) + 1) * sizeof(CHAR16))};
    }
    case item_kind::kBoardLabel:
    case item_kind::kBoardButton:
    case item_kind::kBoardFocusLabel:
    case item_kind::kBoardHoverLabel:
    case item_kind::kDialogLabel:
    case item_kind::kBoardBootEntry: {
      // These kinds must carry a BoardTextRecord; the cast relies on the kind alone.
      if (item.Data == nullptr) return {};
      return StringOf(gEngineHiiHandle, static_cast<const BoardTextRecord *>(item.Data)->StringId);
    }
    case item_kind::kOptionListRows:
    case item_kind::kBoardList:
      // The rows of a list travel in its payload, so the display text stays empty.
      return EmptyText();
    case item_kind::kBoardStatic:
    case item_kind::kBoardNothing:
      // Listed so that they do not reach the default, which would look their kind up as a string.
      return {};
    default:
      // Kinds without a record of their own name their string.
      return StringOf(gEngineHiiHandle, static_cast<EFI_STRING_ID>(item.Kind & 0xFFFF));
  }
}

// Board items have no question to ask, so the type of the widget decides whether they can take
// input.
bool IsBoardInputType(WidgetType type) {
  switch (type) {
    case WidgetType::TextButton:
    case WidgetType::ToggleSwitch:
    case WidgetType::OptionList:
    case WidgetType::EditBox:
    case WidgetType::ComboBox:
    case WidgetType::SelectableRow:
    case WidgetType::Calendar:
    case WidgetType::ImageButton:
    case WidgetType::IconTextButton:
    case WidgetType::TreeNodeContainer:
      return true;
    default:
      return false;
  }
}

// Spreads the sign bit of a width-byte number over 64 bits. For the byte 0x9C the sign is 0x80:
// 0x9C ^ 0x80 is 0x1C, and 0x1C - 0x80 is -100. For 0x64 the same steps give 0xE4 and then 0x64
// again. Widths 0 and 8 return early, as the shifts do not work for them.
UINT64 SignExtended(UINT64 value, UINT32 width) {
  if (width == 0 || width >= sizeof(UINT64)) return value;
  const UINT64 sign = UINT64{1} << (8 * width - 1);
  const UINT64 mask = (sign << 1) - 1;
  return ((value & mask) ^ sign) - sign;
}

// Relies on the payload kinds standing in the order of 1, 2, 4 and 8 bytes, signed and unsigned
// alike. An unsigned width of 4 gives UInt8 plus 2. Widths other than 1, 2 and 4 get the 8-byte
// kind.
NodePayloadKind NumericKind(UINT32 width, bool isSigned) {
  NodePayloadKind first = isSigned ? NodePayloadKind::Int8 : NodePayloadKind::UInt8;
  UINT32 offset = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
  return static_cast<NodePayloadKind>(static_cast<UINT32>(first) + offset);
}

void *EnginePayload(const SetupNode &node, SetupNodeItem *item, const ControlInfo &control) {
  const IfrOpcode question = QuestionOf(control);
  // For these two types the question's minimum and maximum limit the length of the text, not a
  // number.
  const bool lengths = control.Type() == control_type::kPassword || control.Type() == control_type::kString;
  if (item->Kind == item_kind::kPrompt) {
    // A password can be entered from its prompt as well as from its value, so the prompt carries
    // the length limits too.
    if (control.Type() != control_type::kPassword) return nullptr;
    return NewLengthLimitsPayload(static_cast<UINT16>(GetQuestionMinimum(question)),
                                  static_cast<UINT16>(GetQuestionMaximum(question)));
  }
  if (item->Kind != item_kind::kValue) return nullptr;
  if (lengths) {
    return NewLengthLimitsPayload(static_cast<UINT16>(GetQuestionMinimum(question)),
                                  static_cast<UINT16>(GetQuestionMaximum(question)));
  }
  if (control.Type() == control_type::kNumeric) {
    const UINT32 width = GetQuestionWidth(question);
    // The flags byte holds more than the display, so the other bits are masked off before it is
    // compared with SignedDecimal.
    auto display = static_cast<NumericDisplay>(question.U8(ifr_offset::kKindFlags) & kNumericDisplayMask);
    const bool isSigned = display == NumericDisplay::SignedDecimal;
    UINT64 minimum = GetQuestionMinimum(question);
    UINT64 maximum = GetQuestionMaximum(question);
    // The widgets compare signed limits as 64-bit numbers: -100 of a byte
    // is 0x9C in the question and must not read as 156.
    if (isSigned) {
      minimum = SignExtended(minimum, width);
      maximum = SignExtended(maximum, width);
    }
    return NewNumericPayload(NumericKind(width, isSigned), minimum, maximum, GetQuestionStep(question), display);
  }
  if (control.Type() == control_type::kOneOf) {
    // A one-of without options still gets a payload, an empty list. Null is left for a failed
    // allocation.
    if (!BuildItemOptionList(item)) return NewOptionListPayload({});
    const ItemOptionList &options = *item->Options;
    PoolPtr<CHAR16 *> texts = PoolPtr<CHAR16 *>::AllocateZero(sizeof(CHAR16 *) * options.Count);
    if (!texts) return nullptr;
    for (UINT32 index = 0; index < options.Count; ++index)
      texts[index] = GetHiiStringCopy(options.Handle, options.Entries[index].StringId, nullptr);
    void *list = NewOptionListPayload(std::span<const CHAR16 *const>(texts.get(), options.Count));
    // The texts are freed as soon as the payload exists, so it must hold copies of its own.
    for (UINT32 index = 0; index < options.Count; ++index) FreePoolAndNull(texts[index]);
    return list;
  }
  (void)node;
  return nullptr;
}

// The rows of the option-list pop-up, in its HII package.
void *OptionListRowsPayload() {
  // The extra slot keeps the size above zero for an empty list, so a null here means a failed
  // allocation.
  PoolPtr<CHAR16 *> texts = PoolPtr<CHAR16 *>::AllocateZero(sizeof(CHAR16 *) * (gOptionList.Count + 1));
  if (!texts) return nullptr;
  for (UINT16 index = 0; index < gOptionList.Count; ++index) {
    const EFI_STRING_ID id = gOptionList.Rows[index].StringId;
    // A row without a string leaves a null entry instead of being skipped, which keeps the later
    // rows at their own index.
    texts[index] = id != kInvalidStringId ? GetHiiStringCopy(gOptionList.Handle, id, nullptr) : nullptr;
  }
  void *list = NewOptionListPayload(std::span<const CHAR16 *const>(texts.get(), gOptionList.Count));
  for (UINT16 index = 0; index < gOptionList.Count; ++index) FreePoolAndNull(texts[index]);
  return list;
}

// A board page's list: its callback puts the texts in first.
void *BoardListPayload(BoardListRecord &list, SetupNodeItem *item) {
  if (list.Callback != nullptr) {
    INT32 choice = kBoardListFill;
    list.Callback(item, &choice);
  }
  // The count is forced to 0 when there are no texts, so the span never claims rows behind a null
  // pointer.
  return NewOptionListPayload(std::span<const CHAR16 *const>(list.Texts, list.Texts != nullptr ? list.Count : 0));
}

}  // namespace

BoardListRecord *BoardListOf(const SetupNodeItem *item) {
  if (item == nullptr || item->Tag != ItemTag::Board || item->Data == nullptr) return nullptr;
  if (item->Kind != item_kind::kOptionListRows && item->Kind != item_kind::kBoardList) return nullptr;
  // An item whose data is its own BoardData holds only a text record.
  if (item->Data == item->BoardData) return nullptr;
  return static_cast<BoardListRecord *>(item->Data);
}

// A read-only question is greyed even when its condition is active, but a hidden one stays hidden.
// Board items and engine items without a control keep the state they came with.
ItemState ComputeItemState(const SetupNodeItem *item, ItemState current) {
  const ControlInfo *control = EngineControl(item);
  if (control == nullptr) return current;
  switch (CheckControlCondition(*control)) {
    case ControlConditionState::Active:
      return IsReadOnly(*control) ? ItemState::Greyed : ItemState::Normal;
    case ControlConditionState::Hidden:
      return ItemState::Hidden;
    case ControlConditionState::Greyed:
      return ItemState::Greyed;
    default:
      return current;
  }
}

bool IsNodeInteractive(const SetupNode &node) {
  const SetupNodeItem *item = node.Item;
  if (item == nullptr) return false;
  if (item->Tag == ItemTag::Board) {
    return IsBoardInputType(node.TypeCode) && item->Kind != item_kind::kBoardStatic &&
           item->Kind != item_kind::kBoardStaticButton;
  }
  if (item->Tag != ItemTag::Engine) return false;
  // Decided before the read-only test, so an active prompt takes input even when its question
  // cannot be changed.
  if (item->Kind == item_kind::kActivePrompt) return true;
  const ControlInfo *control = EngineControl(item);
  if (control == nullptr || IsReadOnly(*control)) return false;
  const UINT16 type = control->Type();
  if (item->Kind == item_kind::kPrompt) {
    return type == control_type::kLink || type == control_type::kPassword || type == control_type::kAction;
  }
  if (item->Kind == item_kind::kValue) {
    // This names the types that take no input, so a question type added later is interactive at
    // its value until it is listed here.
    return type != control_type::kText && type != control_type::kDate && type != control_type::kTime &&
           type != control_type::kSubtitle && type != control_type::kAction;
  }
  return false;
}

// Not a plain read: for a one-of it replaces item->Options, so pointers into the old list must not
// be held across the call.
DisplayBlock GetItemDisplayData(SetupNodeItem *item) {
  if (item == nullptr) return {};
  switch (item->Tag) {
    case ItemTag::Engine:
      return EngineDisplayData(item);
    case ItemTag::Board:
      return BoardDisplayData(*item);
    default:
      return {};
  }
}

// The order of the tests decides. An engine question takes its payload from the question, whatever
// the PayloadKind as long as it is not None. The pop-up's list node is tested before BoardListOf
// because its rows come from gOptionList and not from its own item.
void *BuildNodePayload(const SetupNode &node) {
  if (node.PayloadKind == NodePayloadKind::None || node.Item == nullptr) return nullptr;
  if (const ControlInfo *control = EngineControl(node.Item)) return EnginePayload(node, node.Item, *control);
  if (node.PayloadKind == NodePayloadKind::OptionList && node.SubId == kOptionListSubId) return OptionListRowsPayload();
  if (node.PayloadKind == NodePayloadKind::OptionList) {
    if (BoardListRecord *list = BoardListOf(node.Item)) return BoardListPayload(*list, node.Item);
  }
  if (node.Item->Kind == item_kind::kEditBoxEntry && gEditBox.Size != 0) {
    // Room for the terminator stays in the caller's buffer.
    const UINTN characters = gEditBox.Size - 1;
    return NewLengthLimitsPayload(0, static_cast<UINT16>(characters < 0xFFFF ? characters : 0xFFFF));
  }
  if (node.Item->Kind == item_kind::kPasswordEntryField && node.Item->Data != nullptr)
    return NewLengthLimitsPayload(0, static_cast<const PasswordEntryField *>(node.Item->Data)->Maximum);
  if (IsBoardEntryKind(node.Item->Kind)) return NewBoardEntryPayload(*node.Item);
  if (node.PayloadKind == NodePayloadKind::BoardField && IsDateTimeFieldKind(node.Item->Kind))
    return NewDateTimeFieldPayload(node.Item->Kind);
  return nullptr;
}

// The entries go first, since they are reached through the list. Options ends up null, so a second
// call does nothing.
void FreeItemOptionList(SetupNodeItem *item) {
  if (item == nullptr || item->Options == nullptr) return;
  FreePoolAndNull(item->Options->Entries);
  FreePoolAndNull(item->Options);
}

bool BuildItemOptionList(SetupNodeItem *item) {
  FreeItemOptionList(item);
  const ControlInfo *control = EngineControl(item);
  if (control == nullptr) return false;
  // The call below may put another handle in here. The list keeps the result, because its string
  // ids have to be looked up in the package they belong to.
  EFI_HII_HANDLE handle = control->Handle();
  PoolPtr<UINT16> ids;
  PoolPtr<UINT64> values;
  UINT16 count = 0;
  UINT16 callbackFlag = 0;
  UINT16 questionId = 0;
  if (EFI_ERROR(GetQuestionOptions(*control, &handle, ids.out(), values.out(), &count, &callbackFlag, &questionId)) ||
      count == 0) {
    return false;
  }
  auto *list = static_cast<ItemOptionList *>(AllocateZeroPool(sizeof(ItemOptionList)));
  auto *entries = static_cast<ItemOption *>(AllocateZeroPool(sizeof(ItemOption) * count));
  // Either allocation may have failed, so both are released and Options stays null.
  if (list == nullptr || entries == nullptr) {
    FreePoolAndNull(list);
    FreePoolAndNull(entries);
    return false;
  }
  for (UINT16 index = 0; index < count; ++index) {
    entries[index].StringId = ids[index];
    // When the question hands back no values, the options all count as 0.
    entries[index].Value = values ? values[index] : 0;
  }
  list->Count = count;
  list->Entries = entries;
  list->Handle = handle;
  // Attached only once it is complete, so an item has either a full list or none.
  item->Options = list;
  return true;
}
