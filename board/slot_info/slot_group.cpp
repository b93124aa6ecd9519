#include "board/slot_info/slot_group.h"

#include <new>

#include "board/advanced_mode/frame_buttons.h"
#include "board/slot_info/slot_layout.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "resources/engine_strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/item_node.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINTN kLineCharacters = 80;
constexpr UINT8 kSharedSlotWidth = 16;
constexpr UINT8 kSharedSlotNumber = 1;
constexpr UINT8 kX4SlotNumber = 3;
constexpr INT32 kTooltipWidth = 115;
constexpr INT32 kTooltipHeight = 25;
constexpr INT32 kTooltipBelow = 25;

SetupNode *NewLineNode(UINT32 kind, WidgetType type, SlotLine line, std::optional<SlotNode> look) {
  SetupNode *node = NewItemNode(ItemTag::Board, kind);
  if (node == nullptr) return nullptr;
  node->TypeCode = type;
  node->SubId = static_cast<UINT32>(line);
  node->NodeId = look ? static_cast<INT32>(*look) : 0;
  return node;
}

// A label naming a string of the engine's package.
void SetLabelString(SetupNode *node, EFI_STRING_ID id) {
  const BoardTextRecord record{id};
  CopyMem(node->Item->BoardData, &record, sizeof(record));
  node->Item->Data = node->Item->BoardData;
  node->FormatCode = ValueFormat::Text;
}

// The template in the language shown, completed and put in every
// language: the same string each time the slot page is made.
EFI_STRING_ID FormattedString(EngineString format, UINT32 first, UINT32 second) {
  const auto source = static_cast<EFI_STRING_ID>(format);
  PoolPtr<CHAR16> pattern(GetHiiStringCopy(gEngineHiiHandle, source, nullptr));
  if (!pattern) return 0;
  CHAR16 text[kLineCharacters] = {};
  UnicodeSPrint(text, kLineCharacters, pattern.get(), first, second);
  return MadeStringInEveryLanguage(gEngineHiiHandle, {.Source = source, .First = first, .Second = second}, text);
}

EFI_STRING_ID SlotNameString(UINT8 slot) {
  const SlotName name = GraphicsSlotName(slot);
  if (name.Width == kSharedSlotWidth && name.Number == kSharedSlotNumber)
    return FormattedString(EngineString::SlotNameShared, name.Width, name.Number);
  if (name.Width == kSharedSlotWidth && name.Number == kX4SlotNumber)
    return FormattedString(EngineString::SlotNameX4, name.Number, 0);
  return FormattedString(EngineString::SlotName, name.Width, name.Number);
}

EngineString CardText(const SlotEntry &entry) {
  if (entry.State == SlotState::NoCard) return EngineString::SlotNoCard;
  switch (entry.Vendor) {
    case CardVendor::Amd:
      return EngineString::SlotCardAmd;
    case CardVendor::Nvidia:
      return EngineString::SlotCardNvidia;
    default:
      return EngineString::SlotCardOther;
  }
}

bool HasLinkLine(SlotState state) { return state == SlotState::Card || state == SlotState::CardInOtherSlot; }

bool Append(SetupNode *parent, SetupNode *child) {
  if (child == nullptr) return false;
  AppendChildNode(parent, child);
  return true;
}

// The lines of one slot's row; false when memory ran out.
bool FillSlotRow(SetupNode *row, UINT8 slot, const SlotEntry &entry) {
  const SlotState state = entry.State;
  SetupNode *name = NewLineNode(item_kind::kBoardLabel, WidgetType::StaticText, SlotLine::Name, SlotNameLook(state));
  if (!Append(row, name)) return false;
  SetLabelString(name, SlotNameString(slot));
  name->Level = UpdateLevel::Rebuild;

  // The picture comes first on the screen, so that names line up.
  SetupNode *picture =
      NewLineNode(item_kind::kBoardStatic, WidgetType::Picture, SlotLine::Picture, SlotPictureLook(state));
  if (picture == nullptr) return false;
  InsertChildAfter(row, nullptr, picture);

  if (!Append(row,
              NewLineNode(item_kind::kBoardStatic, WidgetType::StaticText, SlotLine::Spacer, SlotSpacerLook(state))))
    return false;

  if (state == SlotState::CardInOtherSlot) {
    SetupNode *hint =
        NewLineNode(item_kind::kBoardHoverLabel, WidgetType::TextButton, SlotLine::HintButton, SlotNode::HintButton);
    if (!Append(row, hint)) return false;
    hint->Item->Handler = SlotHintCallback;
    hint->HasCallback = true;
  }

  if (state == SlotState::NotInUse) return true;
  SetupNode *lines = NewSlotGroupNode(static_cast<UINT32>(SlotNode::CardLines));
  if (!Append(row, lines)) return false;
  SetupNode *card =
      NewLineNode(item_kind::kBoardLabel, WidgetType::StaticText, SlotLine::CardLine, SlotCardLineLook(state));
  if (!Append(lines, card)) return false;
  SetLabelString(card, static_cast<EFI_STRING_ID>(CardText(entry)));
  if (!HasLinkLine(state)) return true;
  SetupNode *link =
      NewLineNode(item_kind::kBoardLabel, WidgetType::StaticText, SlotLine::CardLine, SlotLinkLineLook(state));
  if (!Append(lines, link)) return false;
  SetLabelString(link, FormattedString(EngineString::SlotLink, entry.LinkWidth, 0));
  return true;
}

}  // namespace

SetupNode *NewSlotGroupNode(UINT32 layoutIndex) {
  SetupNode *node = NewLineNode(item_kind::kBoardStatic, WidgetType::FlowContainer, SlotLine::Name, std::nullopt);
  if (node != nullptr) {
    node->NodeId = static_cast<INT32>(layoutIndex);
    node->SubId = 0;
  }
  return node;
}

std::array<SetupNode *, kGraphicsSlotCount> BuildSlotInfoGroup() {
  std::array<SetupNode *, kGraphicsSlotCount> rows = {};
  const SlotStatus &status = CollectSlotStatus();
  for (UINT8 slot = 0; slot < kGraphicsSlotCount; ++slot) {
    SetupNode *row = NewSlotGroupNode(static_cast<UINT32>(SlotNode::Row));
    if (row == nullptr) break;
    if (!FillSlotRow(row, slot, status.Slots[slot])) {
      FreeNodeTree(row);
      break;
    }
    ApplyLayoutTable(row, SlotLayout());
    rows[slot] = row;
  }
  return rows;
}

void AppendSlotInfoGroup(SetupNode *rows) {
  if (rows == nullptr) return;
  for (SetupNode *row : BuildSlotInfoGroup())
    if (row != nullptr) AppendChildNode(rows, row);
}

void SlotHintCallback(SetupNodeItem *, void *, UINT32, void *event) {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  CView *view = tooltip != nullptr ? tooltip->GetView() : nullptr;
  if (view == nullptr) return;
  switch (EventCodeOf(event)) {
    case WidgetEvent::PointerEntered: {
      const EngineString text =
          CollectSlotStatus().CardCount == 1 ? EngineString::SlotHintOneCard : EngineString::SlotHintTwoCards;
      PoolPtr<CHAR16> copy(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(text), nullptr));
      if (!copy) return;
      const CEventLoop *loop = GetEventLoop();
      view->SetX(static_cast<INT32>(loop->PointerX));
      view->SetY(static_cast<INT32>(loop->PointerY) + kTooltipBelow);
      view->SetWidth(kTooltipWidth);
      view->SetHeight(kTooltipHeight);
      view->SetVisible(true);
      tooltip->SetTextAndFit(copy.get());
      view->BringToFront();
      break;
    }
    case WidgetEvent::PointerLeft:
      view->SendToBack();
      view->MarkDirty();
      break;
    default:
      break;
  }
}
