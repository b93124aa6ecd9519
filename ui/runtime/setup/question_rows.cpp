// Question rows: a flow container holding the prompt and the value, each
// bound to an item of its own over the question's control record.
#include "ui/runtime/setup/question_rows.h"

#include <new>

#include "engine/forms/questions/question_accessors.h"
#include "platform/pool.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/item_node.h"
#include "ui/runtime/setup/node_ids.h"
#include "ui/runtime/setup/node_items.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/setup/timed_refresh.h"

ItemHandler gQuestionRowHelpHandler = nullptr;

UINT32 gFreedNodeItems = 0;

namespace {

// NUMERIC flags: the display in bits 4-5, signed decimal being 0.
constexpr UINT8 kNumericDisplayMask = 0x30;

struct ValueRole {
  ValueFormat Format = ValueFormat::None;
  NodePayloadKind Payload = NodePayloadKind::None;
  WidgetType Type = WidgetType::None;
  INT32 NodeId = 0;
  bool Callback = false;
};

// The role of a numeric value by its width and signedness.
ValueRole NumericRole(const ControlInfo &control) {
  const IfrOpcode question = QuestionOf(control);
  const bool isSigned = (question.U8(ifr_offset::kKindFlags) & kNumericDisplayMask) == 0;
  ValueRole role{.Type = WidgetType::EditBox, .NodeId = node_id::kEntryValue, .Callback = true};
  UINT32 step;
  switch (GetQuestionWidth(question)) {
    case 1:
      step = 0;
      break;
    case 2:
      step = 1;
      break;
    case 4:
      step = 2;
      break;
    case 8:
      step = 3;
      break;
    default:
      return role;
  }
  const UINT32 format = static_cast<UINT32>(isSigned ? ValueFormat::Int8 : ValueFormat::UInt8) + step;
  const UINT32 payload = static_cast<UINT32>(isSigned ? NodePayloadKind::Int8 : NodePayloadKind::UInt8) + step;
  role.Format = static_cast<ValueFormat>(format);
  role.Payload = static_cast<NodePayloadKind>(payload);
  return role;
}

ValueRole RoleOf(const ControlInfo &control) {
  switch (control.Type()) {
    case control_type::kLink:
    case control_type::kAction:
      return {ValueFormat::Text, NodePayloadKind::LengthLimits, WidgetType::StaticText, node_id::kLinkPrompt, true};
    case control_type::kSpecialValue:
      return {ValueFormat::Text, NodePayloadKind::LengthLimits, WidgetType::StaticText, node_id::kPrompt, false};
    case control_type::kText:
      return {ValueFormat::Text, NodePayloadKind::None, WidgetType::StaticText, node_id::kTextValue, false};
    case control_type::kDate:
      return {ValueFormat::Date, NodePayloadKind::LengthLimits, WidgetType::DateEditor, node_id::kDateValue, false};
    case control_type::kTime:
      return {ValueFormat::Time, NodePayloadKind::LengthLimits, WidgetType::TimeEditor, node_id::kTimeValue, false};
    case control_type::kOneOf:
      return {ValueFormat::OneOf, NodePayloadKind::OptionList, WidgetType::ComboBox, node_id::kOneOfValue, true};
    case control_type::kCheckBox:
    case control_type::kSwitch:
      return {ValueFormat::Boolean, NodePayloadKind::None, WidgetType::ToggleSwitch, node_id::kCheckBoxValue, true};
    case control_type::kNumeric:
      return NumericRole(control);
    case control_type::kPassword:
      return {ValueFormat::Password, NodePayloadKind::LengthLimits, WidgetType::EditBox, node_id::kPasswordValue, true};
    case control_type::kString:
      return {ValueFormat::Text, NodePayloadKind::LengthLimits, WidgetType::EditBox, node_id::kEntryValue, true};
    default:
      return {};
  }
}

INT32 PromptNodeId(const ControlInfo &control) {
  if (OpcodeAt(control.QuestionOpcode).Op() == IfrOp::Subtitle) return node_id::kSubtitlePrompt;
  switch (control.Type()) {
    case control_type::kText:
      return node_id::kTextPrompt;
    case control_type::kCheckBox:
    case control_type::kSwitch:
      return node_id::kCheckBoxPrompt;
    case control_type::kOneOf:
      return node_id::kOneOfPrompt;
    default:
      return node_id::kPrompt;
  }
}

SetupNode *NewNode(UINT32 kind, ControlInfo *control) {
  SetupNode *node = NewItemNode(ItemTag::Engine, kind);
  if (node == nullptr) return nullptr;
  SetupNodeItem *item = node->Item;
  item->Data = control;
  return node;
}

void FreeItem(SetupNodeItem *item) {
  ++gFreedNodeItems;
  FreeItemOptionList(item);
  FreePoolAndNull(item->DisplayData);
  delete item;
}

}  // namespace

void MapControlToItemKind(SetupNode *node, const ControlInfo &control) {
  if (node == nullptr) return;
  const ValueRole role = RoleOf(control);
  if (role.Type == WidgetType::None) return;
  node->FormatCode = role.Format;
  node->PayloadKind = role.Payload;
  node->TypeCode = role.Type;
  node->NodeId = role.NodeId;
  node->HasCallback = role.Callback;
  node->Level = UpdateLevel::Content;
  if (control.Type() == control_type::kOneOf && node->Item != nullptr) BuildItemOptionList(node->Item);
}

SetupNode *BuildQuestionRow(SetupNode *page, ControlInfo *control) {
  if (page == nullptr || control == nullptr) return nullptr;
  const bool isSubtitle = OpcodeAt(control->QuestionOpcode).Op() == IfrOp::Subtitle;
  const bool isLink = control->Type() == control_type::kLink;
  SetupNode *row = NewNode(item_kind::kQuestionRow, control);
  SetupNode *prompt = NewNode(item_kind::kPrompt, control);
  SetupNode *value = isSubtitle || isLink ? nullptr : NewNode(item_kind::kValue, control);
  if (row == nullptr || prompt == nullptr || (!isSubtitle && !isLink && value == nullptr)) {
    FreeNodeTree(row);
    FreeNodeTree(prompt);
    FreeNodeTree(value);
    return nullptr;
  }
  row->Item->Handler = gQuestionRowHelpHandler;
  row->TypeCode = WidgetType::FlowContainer;
  row->NodeId = node_id::kQuestionRow;
  row->HasCallback = true;

  prompt->FormatCode = ValueFormat::Text;
  prompt->PayloadKind = NodePayloadKind::LengthLimits;
  prompt->TypeCode = WidgetType::StaticText;
  if (isLink) {
    prompt->TypeCode = WidgetType::TextButton;
    prompt->NodeId = node_id::kLinkPrompt;
    prompt->HasCallback = true;
  } else {
    prompt->NodeId = PromptNodeId(*control);
  }
  AppendChildNode(row, prompt);
  if (value != nullptr) {
    MapControlToItemKind(value, *control);
    // A question with a refresh interval counts down on the page's tick.
    value->Item->RefreshCountdown = TimedRefreshTicks(*control);
    AppendChildNode(row, value);
  }
  AppendChildNode(page, row);
  return row;
}

void FreeNodeTree(SetupNode *node) {
  if (node == nullptr) return;
  SetupNode *child = node->FirstChild;
  while (child != nullptr) {
    SetupNode *next = child->Next;
    FreeNodeTree(child);
    child = next;
  }
  if (node->Item != nullptr && (node->OwnsItem || node->Item->Kind == item_kind::kFormPageNode)) FreeItem(node->Item);
  if (node->OwnedCopy.Control != nullptr) FreeTemplateCopy(node->OwnedCopy);
  FreePropertyList(&node->Properties);
  delete node;
}
