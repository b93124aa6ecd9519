#include "board/advanced_mode/form_item_list.h"

#include <new>

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_layouts.h"
#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/form_page_stack.h"
#include "board/favourites/form_tree.h"
#include "board/slot_info/slot_group.h"
#include "board/system_info/board_info_callbacks.h"
#include "engine/core/boot/handshake.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/special/template_copies.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "ui/runtime/setup/form_page_rows.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/item_node.h"
#include "ui/runtime/setup/node_ids.h"
#include "ui/runtime/setup/node_items.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/page_lookup.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"

namespace {

namespace node = advanced_node;

constexpr CHAR16 kDividerPromptText[] = u":--:";
constexpr UINT8 kToolRefreshTicks = 3;
constexpr UINT8 kDateTimeRefreshDivisor = 5;
constexpr UINT8 kRefreshDivisor = 10;
// The path of a page holds at most this many titles.
constexpr UINT32 kMaxPathDepth = 16;
// Readouts count down their own ticks between two readings.
constexpr UINT8 kReadoutTicks = 3;
// Readout kinds 0-3 show that many channels and one more; others show one
// value, the voltage or a count.
constexpr UINT8 kLastChannelKind = 3;
constexpr UINT8 kVoltageKind = 255;
// The first form of this formset is a page that only a boot-flow request
// opens: without one it gets no form page.
constexpr EFI_GUID kBootFlowFormSetGuid = {
    0x80E1202E, 0x2697, 0x4264, {0x9C, 0xC9, 0x80, 0x76, 0x2C, 0x3E, 0x58, 0x63}};
constexpr UINT16 kBootFlowFormId = 1;

bool IsUnrequestedBootFlowPage(const PageInfo &page) {
  if (page.FormId != kBootFlowFormId || gBootFlowStartPage != kNoStartPage) return false;
  const SetupDataFormSetRecord *formSet = GetFormSetRecord(page.FormSetIndex);
  return formSet != nullptr && formSet->FormSetGuid == kBootFlowFormSetGuid;
}

SetupNode *NewNode(ItemTag tag, UINT32 kind, void *data) {
  SetupNode *n = NewItemNode(tag, kind);
  if (n == nullptr) return nullptr;
  SetupNodeItem *item = n->Item;
  item->Data = data;
  return n;
}

bool IsSubtitleOpcode(const ControlInfo &control) {
  return control.QuestionOpcode != nullptr && OpcodeAt(control.QuestionOpcode).Op() == IfrOp::Subtitle;
}

// Records with no statement of their own to show.
bool HasNoRow(const ControlInfo &control) {
  switch (control.Type()) {
    case control_type::kInconsistentIf:
    case control_type::kNoSubmitIf:
    case control_type::kRule:
      return true;
    default:
      return control.QuestionOpcode == nullptr;
  }
}

INT32 RowNodeId(const ControlInfo &control) {
  if (control.Type() == control_type::kLink) return node::kLinkRow;
  if (IsSubtitleOpcode(control) || control.Type() == control_type::kSubtitle || control.Type() == control_type::kText)
    return node::kTextRow;
  if (control.Type() == control_type::kDate || control.Type() == control_type::kTime) return node::kDateTimeRow;
  return node::kRow;
}

bool IsButtonPrompt(const ControlInfo &control) {
  const UINT16 type = control.Type();
  return type == control_type::kLink || type == control_type::kPassword || type == control_type::kAction;
}

INT32 PromptNodeId(const ControlInfo &control, UINT16 formId) {
  if (IsButtonPrompt(control)) return node::kButtonPrompt;
  if (control.Type() == control_type::kSubtitle) return node::kSubtitlePrompt;
  if (IsSubtitleOpcode(control))
    return formId == advanced_form::kWideText ? node::kWideSubtitlePrompt : node::kSubtitleOpPrompt;
  switch (control.Type()) {
    case control_type::kText:
      return formId == advanced_form::kWideText ? node::kWideTextPrompt : node::kTextPrompt;
    case control_type::kCheckBox:
    case control_type::kSwitch:
      return node::kCheckBoxPrompt;
    case control_type::kOneOf:
      return node::kOneOfPrompt;
    default:
      return node::kPrompt;
  }
}

// The overclocking forms show live readouts beside their one-of and
// string questions.
bool MayHaveReadouts(const ControlInfo &control, UINT16 formId) {
  const bool form =
      formId == advanced_form::kOcTweaker || formId == advanced_form::kDramTiming || formId == advanced_form::kVoltage;
  return form && (control.Type() == control_type::kOneOf || control.Type() == control_type::kString);
}

// The prompt narrowed by the readouts beside it.
void SelectReadoutRowLayout(SetupNode &prompt, UINT8 kind) {
  const INT32 step = kind <= kLastChannelKind ? kind : kLastChannelKind + 1;
  if (prompt.NodeId == node::kOneOfPrompt)
    prompt.NodeId = node::kReadoutOneOfPrompt + step;
  else if (prompt.NodeId == node::kPrompt)
    prompt.NodeId = node::kReadoutPrompt + step;
}

bool AppendReadout(SetupNode *row, ControlInfo *control, UINT16 formId, UINT8 type, INT32 look) {
  SetupNode *readout = NewNode(ItemTag::Engine, item_kind::kReadout, control);
  if (readout == nullptr) return false;
  const ReadoutRecord record{control->Prompt, formId, type};
  CopyMem(readout->Item->BoardData, &record, sizeof(record));
  readout->Item->RefreshCountdown = kReadoutTicks;
  readout->Item->State = ComputeItemState(readout->Item, ItemState::Normal);
  readout->TypeCode = WidgetType::StaticText;
  readout->FormatCode = ValueFormat::Unformatted;
  readout->NodeId = look;
  AppendChildNode(row, readout);
  return true;
}

// The readouts of a question that has them, after its prompt; false when
// an allocation failed.
bool AppendReadouts(SetupNode *row, SetupNode &prompt, ControlInfo *control, UINT16 formId) {
  if (!MayHaveReadouts(*control, formId) || gBoardInfoCallbacks.IsHardwareReadoutItem == nullptr) return true;
  UINT8 kind = 0;
  if (!gBoardInfoCallbacks.IsHardwareReadoutItem(control->Prompt, &kind)) return true;
  SelectReadoutRowLayout(prompt, kind);
  if (kind > kLastChannelKind)
    return AppendReadout(row, control, formId, kind,
                         kind == kVoltageKind ? node::kReadoutVoltage : node::kReadoutCount);
  for (UINT8 channel = 0; channel <= kind; ++channel)
    if (!AppendReadout(row, control, formId, channel, node::kReadoutValue + channel)) return false;
  return true;
}

// The row of one control, appended to rows; false when an allocation
// failed.
bool AppendControlRow(SetupNode *rows, ControlInfo *control, UINT16 formId) {
  SetupNode *row = NewNode(ItemTag::Engine, item_kind::kQuestionRow, control);
  if (row == nullptr) return false;
  row->Item->State = ComputeItemState(row->Item, ItemState::Normal);
  row->Item->Handler = FormItemHelpCallback;
  row->TypeCode = WidgetType::FlowContainer;
  row->NodeId = RowNodeId(*control);
  row->HasCallback = true;
  AppendChildNode(rows, row);

  if (control->Type() == control_type::kLink) {
    SetupNode *arrow = NewNode(ItemTag::Engine, 0, control);
    if (arrow == nullptr) return false;
    arrow->TypeCode = WidgetType::Picture;
    arrow->NodeId = node::kLinkArrow;
    AppendChildNode(row, arrow);
  }

  SetupNode *prompt = NewNode(ItemTag::Engine, item_kind::kPrompt, control);
  if (prompt == nullptr) return false;
  const bool divider = IsDividerControl(*control);
  prompt->FormatCode = ValueFormat::Text;
  prompt->PayloadKind = NodePayloadKind::LengthLimits;
  prompt->TypeCode = IsButtonPrompt(*control) ? WidgetType::TextButton : WidgetType::StaticText;
  prompt->HasCallback = IsButtonPrompt(*control);
  prompt->NodeId = PromptNodeId(*control, formId);
  if (divider) {
    prompt->TypeCode = WidgetType::Divider;
    prompt->FormatCode = ValueFormat::None;
    prompt->PayloadKind = NodePayloadKind::None;
    prompt->NodeId = node::kDividerPrompt;
  }
  AppendChildNode(row, prompt);
  if (!divider && !AppendReadouts(row, *prompt, control, formId)) return false;

  const UINT16 type = control->Type();
  if (IsSubtitleOpcode(*control) || divider || type == control_type::kLink || type == control_type::kPassword)
    return true;
  SetupNode *value = NewNode(ItemTag::Engine, item_kind::kValue, control);
  if (value == nullptr) return false;
  value->Item->RefreshCountdown = ControlRefreshCount(*control, formId);
  MapControlToItemKind(value, *control);
  if (formId == advanced_form::kWideText && type == control_type::kText) value->NodeId = node::kWideTextValue;
  AppendChildNode(row, value);
  return true;
}

bool AddParentPageLink(SetupNode *rows, PageInfo &page) {
  SetupNode *group = NewNode(ItemTag::Engine, item_kind::kQuestionRow, nullptr);
  if (group == nullptr) return false;
  group->TypeCode = WidgetType::FlowContainer;
  group->NodeId = node::kParentLinkGroup;
  AppendChildNode(rows, group);

  SetupNode *icon = NewNode(ItemTag::Engine, 0, nullptr);
  if (icon == nullptr) return false;
  icon->TypeCode = WidgetType::Picture;
  icon->NodeId = node::kBackIcon;
  AppendChildNode(group, icon);

  SetupNode *link = NewNode(ItemTag::Board, advanced_kind::kParentLink, nullptr);
  if (link == nullptr) return false;
  const ParentLinkData data{page.PageIndex, page.FormId, page.ParentPage};
  CopyMem(link->Item->BoardData, &data, sizeof(data));
  link->Item->Data = link->Item->BoardData;
  link->Item->Handler = ParentLinkCallback;
  link->TypeCode = WidgetType::TextButton;
  link->FormatCode = ValueFormat::Text;
  link->NodeId = node::kParentLinkButton;
  link->HasCallback = true;
  AppendChildNode(group, link);
  return true;
}

// A row per favourite whose control still exists, in the list's order.
bool AppendPinlistRows(SetupNode *rows) {
  for (UINT32 index = 0; index < gPinlistCount; ++index) {
    const PinlistRecord &record = gPinlistRecords[index];
    auto *control = const_cast<ControlInfo *>(FindPinlistControl(record));
    if (control == nullptr || HasNoRow(*control) || TemplateRecord(*control)) continue;
    if (!AppendControlRow(rows, control, record.FormId)) return false;
  }
  return true;
}

// One form page; false when an allocation failed, which ends the build.
bool BuildFormPage(SetupNode *stack, PageInfo &page) {
  SetupNode *formPage = NewNode(ItemTag::Engine, item_kind::kFormPageNode, &page);
  if (formPage == nullptr) return false;
  formPage->Item->EnginePageIndex = page.PageIndex;
  formPage->Item->FormId = page.FormId;
  formPage->TypeCode = WidgetType::PageContainer;
  formPage->NodeId = node::kFormPage;
  AppendChildNode(stack, formPage);

  SetupNode *frame = NewNode(ItemTag::Board, item_kind::kBoardNothing, nullptr);
  if (frame == nullptr) return false;
  frame->TypeCode = WidgetType::Picture;
  frame->NodeId = node::kFormPageFrame;
  AppendChildNode(formPage, frame);

  SetupNode *rows = NewNode(ItemTag::Engine, item_kind::kFormPage, &page);
  if (rows == nullptr) return false;
  rows->Item->EnginePageIndex = page.PageIndex;
  rows->Item->FormId = page.FormId;
  rows->TypeCode = WidgetType::VerticalListContainer;
  rows->NodeId = node::kItemList;
  rows->SubId = frame_row::kItemList;
  AppendChildNode(formPage, rows);

  if (page.ParentPage != 0 && page.ParentPage != gRootPageId && !AddParentPageLink(rows, page)) return false;

  UINT32 count = 0;
  if (EFI_ERROR(GetPageControlCount(page.PageIndex, &count))) count = 0;
  // The favourites tab lists the favourite settings themselves.
  if (page.FormId == advanced_form::kPinlist) {
    count = 0;
    if (!AppendPinlistRows(rows)) return false;
  }
  for (UINT32 index = 0; index < count; ++index) {
    ControlInfo *control = nullptr;
    if (EFI_ERROR(GetPageControl(page.PageIndex, index, &control)) || control == nullptr) continue;
    if (HasNoRow(*control)) continue;
    if (std::optional<SpecialVariable> record = TemplateRecord(*control)) {
      AppendTemplateRows(rows, *control, *record);
      continue;
    }
    if (!AppendControlRow(rows, control, page.FormId)) return false;
  }
  if (page.FormId == advanced_form::kSlots) AppendSlotInfoGroup(rows);
  ApplyLayoutTable(formPage, FormItemLayout());
  return true;
}

}  // namespace

RememberedFocus ReadRememberedFocus(const SetupNodeItem &formPageItem) {
  RememberedFocus remembered;
  CopyMem(&remembered, formPageItem.BoardData, sizeof(remembered));
  return remembered;
}

namespace {
RememberedFocus FocusKeyOf(const ControlInfo &control) {
  const auto *base = gControlData;
  const auto *at = reinterpret_cast<const UINT8 *>(&control);
  const UINT64 number = base != nullptr && at >= base && at < base + gControlDataSize ? UINT64(at - base) : 0;
  return {number, (UINT64{control.Prompt} << 16) | control.QuestionId};
}
}  // namespace

bool MatchesRememberedFocus(const SetupNodeItem &rowItem, const RememberedFocus &remembered) {
  if (rowItem.Tag != ItemTag::Engine || rowItem.Kind != item_kind::kQuestionRow || rowItem.Data == nullptr)
    return false;
  const RememberedFocus key = FocusKeyOf(*static_cast<const ControlInfo *>(rowItem.Data));
  return key.ControlNumber == remembered.ControlNumber && key.QuestionKey == remembered.QuestionKey;
}

CHAR16 *ReadoutText(const SetupNodeItem &item) {
  ReadoutRecord record;
  CopyMem(&record, item.BoardData, sizeof(record));
  // A page kept built for another form reads nothing.
  if (record.FormId != gCurrentFormId || gBoardInfoCallbacks.FormatHardwareReadoutValue == nullptr) return nullptr;
  CHAR16 *text = nullptr;
  gBoardInfoCallbacks.FormatHardwareReadoutValue(record.PromptId, record.Type, &text);
  return text;
}

ParentLinkData ReadParentLink(const SetupNodeItem &item) {
  ParentLinkData data;
  CopyMem(&data, item.BoardData, sizeof(data));
  return data;
}

bool IsDividerControl(const ControlInfo &control) {
  if (control.Type() != control_type::kText || control.QuestionOpcode == nullptr) return false;
  PoolPtr<CHAR16> prompt(
      GetHiiStringCopy(control.Handle(), OpcodeAt(control.QuestionOpcode).U16(ifr_offset::kPrompt), nullptr));
  return prompt && StrCmp(prompt.get(), kDividerPromptText) == 0;
}

UINT8 ControlRefreshCount(const ControlInfo &control, UINT16 formId) {
  const UINT8 interval =
      static_cast<UINT8>((control.Flags & control_flags::kRefreshMask) >> control_flags::kRefreshShift);
  if (interval == 0) {
    const bool callback = (control.Flags & control_flags::kInteractive) != 0;
    return control.Type() == control_type::kOneOf && callback && formId == advanced_form::kTool ? kToolRefreshTicks : 0;
  }
  switch (control.Type()) {
    case control_type::kDate:
    case control_type::kTime:
      return interval / kDateTimeRefreshDivisor;
    case control_type::kAction:
      return interval;
    default:
      return interval / kRefreshDivisor;
  }
}

void BuildFormItemList(UINT32 firstPageId, UINT32 endPageId) {
  SetupNode *stack = FormPageStackNode();
  if (stack == nullptr) return;
  for (UINT32 pageId = firstPageId; pageId < endPageId; ++pageId) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(pageId, &page)) || page == nullptr || !page->HasHandle()) continue;
    if (page->FormId == advanced_form::kEngineering || IsUnrequestedBootFlowPage(*page)) continue;
    if (page->FormId == advanced_form::kRoot) {
      gRootPageId = page->PageIndex;
      continue;
    }
    if (!BuildFormPage(stack, *page)) return;
  }
}

void FormItemHelpCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *leave) {
  if (item == nullptr) return;
  if (item->Tag == ItemTag::Board) {
    ShowGraphicsCardHelp();
    return;
  }
  if (leave != nullptr) {
    if (!ShowGraphicsCardHelp()) SetHelpText(nullptr);
    return;
  }
  const auto *control = static_cast<const ControlInfo *>(item->Data);
  if (control == nullptr) return;
  PoolPtr<CHAR16> help;
  if (control->QuestionOpcode != nullptr) {
    const UINT16 id = OpcodeAt(control->QuestionOpcode).U16(ifr_offset::kHelp);
    if (id != 0 && id != kInvalidStringId) help.reset(GetHiiStringCopy(control->Handle(), id, nullptr));
  }
  SetHelpText(help.get());
  if (gAdvancedFormPageNode != nullptr && gAdvancedFormPageNode->Item != nullptr) {
    const RememberedFocus key = FocusKeyOf(*control);
    CopyMem(gAdvancedFormPageNode->Item->BoardData, &key, sizeof(key));
  }
}

CHAR16 *ParentLinkPath(const SetupNodeItem &item) {
  // The titles from the link's page up to the top-level page.
  PageInfo *chain[kMaxPathDepth] = {};
  UINT32 depth = 0;
  for (PageInfo *page = FindPageById(ReadParentLink(item).PageId); page != nullptr && depth < kMaxPathDepth;) {
    chain[depth++] = page;
    if (page->ParentPage == 0 || page->ParentPage == gRootPageId || page->ParentPage == page->PageIndex) break;
    page = FindPageById(page->ParentPage);
  }
  if (depth == 0) return nullptr;
  PoolPtr<CHAR16> titles[kMaxPathDepth];
  UINTN length = 0;
  for (UINT32 i = 0; i < depth; ++i) {
    titles[i].reset(GetHiiStringCopy(chain[i]->Handle(), chain[i]->Title, nullptr));
    length += (titles[i] ? StrLen(titles[i].get()) : 0) + 1;
  }
  auto *path = static_cast<CHAR16 *>(AllocateZeroPool((length + 1) * sizeof(CHAR16)));
  if (path == nullptr) return nullptr;
  UINTN at = 0;
  for (UINT32 i = depth; i-- > 0;) {
    if (titles[i]) {
      const UINTN n = StrLen(titles[i].get());
      CopyMem(path + at, titles[i].get(), n * sizeof(CHAR16));
      at += n;
    }
    if (i != 0) path[at++] = u'\\';
  }
  path[at] = 0;
  return path;
}
