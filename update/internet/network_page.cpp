// The network page as a page table: its rows, kinds and layout, and the
// operations that switch its panels and set its texts.
#include "update/internet/network_page.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_entry_fields.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/page_table.h"

namespace {

// Own ids of the rows that others hang under.
enum class Row : UINT32 {
  Root = 700466,
  TypePanel = 700469,
  TypeButtons = 700473,
  PppoePanel = 700479,
  FixedPanel = 700489,
  NotePanel = 700529,
  MessagePanel = 700538,
};
constexpr UINT32 Id(Row row) { return static_cast<UINT32>(row); }
constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }
// Layout groups are the own ids moved by this much.
constexpr INT32 kLayoutOffset = 702514 - 700466;
constexpr INT32 Look(UINT32 ownId) { return static_cast<INT32>(ownId) + kLayoutOffset; }

constexpr PageTableRow Panel(Row row) {
  return {nullptr, 0, ValueFormat::None, WidgetType::PageContainer, Id(Row::Root), Id(row), Look(Id(row))};
}
constexpr PageTableRow Label(UINT32 own, Row parent, EngineString text) {
  return {nullptr, Text(text), ValueFormat::Text, WidgetType::StaticText, Id(parent), own, Look(own)};
}
constexpr PageTableRow Divider(UINT32 own, Row parent) {
  return {nullptr, 0, ValueFormat::None, WidgetType::Divider, Id(parent), own, Look(own)};
}
constexpr PageTableRow Button(UINT32 own, Row parent, EngineString text, ItemHandler handler) {
  return {handler, Text(text), ValueFormat::Text, WidgetType::TextButton, Id(parent), own, Look(own)};
}
constexpr PageTableRow Entry(UINT32 own, Row parent, ValueFormat format) {
  return {nullptr, 0, format, WidgetType::EditBox, Id(parent), own, Look(own)};
}

// The fixed-address panel's lines: a label, then four boxes with dots
// between them, on consecutive own ids.
constexpr UINT32 kAddressLine = 700493;
constexpr UINT32 kMaskLine = 700501;
constexpr UINT32 kGatewayLine = 700509;
constexpr UINT32 kDnsLine = 700517;
constexpr UINT32 kLineRows = 8;

#define FOYER_ADDRESS_LINE(first, text)                                                         \
  Label(first, Row::FixedPanel, text), Entry((first) + 1, Row::FixedPanel, ValueFormat::Int16), \
      Label((first) + 2, Row::FixedPanel, EngineString::OctetDot),                              \
      Entry((first) + 3, Row::FixedPanel, ValueFormat::Int16),                                  \
      Label((first) + 4, Row::FixedPanel, EngineString::OctetDot),                              \
      Entry((first) + 5, Row::FixedPanel, ValueFormat::Int16),                                  \
      Label((first) + 6, Row::FixedPanel, EngineString::OctetDot),                              \
      Entry((first) + 7, Row::FixedPanel, ValueFormat::Int16)

constexpr PageTableRow kRows[] = {
    {nullptr, 0, ValueFormat::None, WidgetType::PopupPageContainer, 0, Id(Row::Root), Look(Id(Row::Root))},
    Panel(Row::TypePanel),
    Label(700470, Row::TypePanel, EngineString::NetworkConnection),
    Label(700471, Row::TypePanel, EngineString::SelectConnectionType),
    Divider(700472, Row::TypePanel),
    {nullptr, 0, ValueFormat::None, WidgetType::HorizontalListContainer, Id(Row::TypePanel), Id(Row::TypeButtons),
     Look(Id(Row::TypeButtons))},
    Button(700474, Row::TypeButtons, EngineString::ConnectionDhcp, SelectDhcpConnection),
    Button(700475, Row::TypeButtons, EngineString::ConnectionPppoe, SelectPppoeConnection),
    Button(700476, Row::TypeButtons, EngineString::ConnectionFixedIp, SelectFixedIpConnection),
    Button(700477, Row::TypePanel, EngineString::UpdateNext, ConnectionTypeNextHandler),
    Button(700478, Row::TypePanel, EngineString::NetworkCancel, CancelNetworkPage),

    Panel(Row::PppoePanel),
    Label(700480, Row::PppoePanel, EngineString::PppoeTitle),
    Label(700481, Row::PppoePanel, EngineString::PppoePrompt),
    Divider(700482, Row::PppoePanel),
    Label(700483, Row::PppoePanel, EngineString::PppoeAccount),
    Entry(700484, Row::PppoePanel, ValueFormat::Text),
    Label(700485, Row::PppoePanel, EngineString::PppoePassword),
    Entry(700486, Row::PppoePanel, ValueFormat::Password),
    Button(700487, Row::PppoePanel, EngineString::NetworkBack, ShowConnectionTypePanel),
    Button(700488, Row::PppoePanel, EngineString::NetworkOk, ConnectWithEnteredSettings),

    Panel(Row::FixedPanel),
    Label(700490, Row::FixedPanel, EngineString::FixedIpTitle),
    Label(700491, Row::FixedPanel, EngineString::FixedIpPrompt),
    Divider(700492, Row::FixedPanel),
    FOYER_ADDRESS_LINE(kAddressLine, EngineString::FixedIpAddress),
    FOYER_ADDRESS_LINE(kMaskLine, EngineString::FixedIpSubnetMask),
    FOYER_ADDRESS_LINE(kGatewayLine, EngineString::FixedIpGateway),
    FOYER_ADDRESS_LINE(kDnsLine, EngineString::FixedIpDnsServer),
    Button(700527, Row::FixedPanel, EngineString::NetworkBack, ShowConnectionTypePanel),
    Button(700528, Row::FixedPanel, EngineString::NetworkOk, ConnectWithEnteredSettings),

    Panel(Row::NotePanel),
    Label(700531, Row::NotePanel, EngineString::UpdateNote),
    Label(700532, Row::NotePanel, EngineString::LatestBiosFile),
    Label(700533, Row::NotePanel, EngineString::LatestBiosFileName),
    Label(700534, Row::NotePanel, EngineString::DownloadAndUpdateQuestion),
    Label(700535, Row::NotePanel, EngineString::DownloadingPleaseWait),
    Button(700536, Row::NotePanel, EngineString::DownloadOk, DownloadAndFlashHandler),
    Button(700537, Row::NotePanel, EngineString::NetworkCancel, CancelNetworkPage),

    Panel(Row::MessagePanel),
    Label(700539, Row::MessagePanel, EngineString::NetworkMessageTitle),
    Label(700540, Row::MessagePanel, EngineString::NetworkMessageText),
    Button(700541, Row::MessagePanel, EngineString::NetworkOk, CloseNetworkMessage),
};
#undef FOYER_ADDRESS_LINE

constexpr UINT32 kPppoeAccountRow = 700484;
constexpr UINT32 kPppoePasswordRow = 700486;

// The octet boxes' buffers, in the order of their rows.
UINT16 *const kOctetBuffers[] = {
    &gFixedIpAddress[0],    &gFixedIpAddress[1],    &gFixedIpAddress[2],    &gFixedIpAddress[3],
    &gFixedIpSubnetMask[0], &gFixedIpSubnetMask[1], &gFixedIpSubnetMask[2], &gFixedIpSubnetMask[3],
    &gFixedIpGateway[0],    &gFixedIpGateway[1],    &gFixedIpGateway[2],    &gFixedIpGateway[3],
    &gFixedIpDnsServer[0],  &gFixedIpDnsServer[1],  &gFixedIpDnsServer[2],  &gFixedIpDnsServer[3],
};
constexpr UINT16 kOctetMaximum = 255;
constexpr UINTN kOctetBoxes = sizeof(kOctetBuffers) / sizeof(kOctetBuffers[0]);

BoardEntryRecord gAccountRecord;
BoardEntryRecord gPasswordRecord;
BoardEntryRecord gOctetRecords[kOctetBoxes];

// Which octet box a row is: its place among the fixed panel's lines.
INT32 OctetIndex(UINT32 ownId) {
  const UINT32 lines[] = {kAddressLine, kMaskLine, kGatewayLine, kDnsLine};
  for (UINTN line = 0; line < kOctets; ++line) {
    const UINT32 offset = ownId - lines[line];
    if (ownId > lines[line] && offset < kLineRows && offset % 2 == 1)
      return static_cast<INT32>(line * kOctets + offset / 2);
  }
  return -1;
}

UINT32 KindOf(const PageTableRow &row) {
  if (row.OwnId == Id(Row::Root)) return kPageRootKind;
  if (row.OwnId == kPppoeAccountRow) return item_kind::kBoardTextEntry;
  if (row.OwnId == kPppoePasswordRow) return item_kind::kBoardSecretEntry;
  if (OctetIndex(row.OwnId) >= 0) return item_kind::kBoardNumberEntry;
  switch (row.Type) {
    case WidgetType::TextButton:
      return item_kind::kBoardButton;
    case WidgetType::StaticText:
      return item_kind::kBoardLabel;
    default:
      return item_kind::kBoardNothing;
  }
}

// The entry boxes get their buffers and limits.
void BindEntries(SetupNode *root) {
  gAccountRecord = {gPppoeAccount, gPppoeAccount != nullptr ? kPppoeTextCapacity : 0, nullptr, 0};
  gPasswordRecord = {gPppoePassword, gPppoePassword != nullptr ? kPppoeTextCapacity : 0, nullptr, 0};
  for (UINTN i = 0; i < kOctetBoxes; ++i) gOctetRecords[i] = {nullptr, 0, kOctetBuffers[i], kOctetMaximum};
  ForEachNode(root, [](SetupNode *node) {
    if (node->Item == nullptr || !IsBoardEntryKind(node->Item->Kind)) return;
    node->HasCallback = true;
    if (node->SubId == kPppoeAccountRow) {
      node->Item->Data = &gAccountRecord;
      node->PayloadKind = NodePayloadKind::LengthLimits;
    } else if (node->SubId == kPppoePasswordRow) {
      node->Item->Data = &gPasswordRecord;
      node->PayloadKind = NodePayloadKind::LengthLimits;
    } else {
      node->Item->Data = &gOctetRecords[OctetIndex(node->SubId)];
      node->PayloadKind = NodePayloadKind::BoardField;
    }
  });
}

// The card at 1024 x 768; every panel fills it.
constexpr INT32 kCardWidth = 640;
constexpr INT32 kCardHeight = 400;
constexpr INT32 kInner = kCardWidth - 2 * theme::CardPadding;
constexpr INT32 kTitleTop = theme::CardPadding;
constexpr INT32 kPromptTop = kTitleTop + theme::RowHeight + theme::Gap;
constexpr INT32 kDividerTop = kPromptTop + theme::RowHeight + theme::Gap;
constexpr INT32 kBodyTop = kDividerTop + theme::DividerHeight + theme::Space(3);
constexpr INT32 kButtonsTop = kCardHeight - theme::CardPadding - theme::ButtonHeight;
constexpr INT32 kLastButtonLeft = theme::CardPadding + kInner - theme::ButtonWidth;
constexpr INT32 kFirstButtonLeft = kLastButtonLeft - theme::Gap - theme::ButtonWidth;
constexpr UINT32 kTypeButtonGap = 2 * theme::Gap;
constexpr INT32 kTypeButtonWidth = (kInner - 2 * kTypeButtonGap) / 3;
constexpr INT32 kTypeButtonHeight = 48;
constexpr INT32 kLabelWidth = 200;
constexpr INT32 kEntryLeft = theme::CardPadding + kLabelWidth + theme::Gap;
constexpr INT32 kEntryWidth = kInner - kLabelWidth - theme::Gap;
constexpr INT32 kEntryHeight = 36;
constexpr INT32 kLinePitch = kEntryHeight + theme::Space(3);
constexpr INT32 kOctetWidth = 64;
constexpr INT32 kFileNameTop = kDividerTop;
constexpr INT32 kQuestionTop = kFileNameTop + theme::RowHeight + theme::Space(4);
constexpr INT32 kDownloadingTop = kQuestionTop + 2 * theme::RowHeight + theme::Space(4);
constexpr INT32 kDotWidth = 24;

constexpr UINT32 kTextAlign = 312;
constexpr UINT32 kSecondAlign = 328;  // vertical
constexpr UINT32 kWrapMargin = 333;
// In entry boxes the text's vertical place, and its horizontal one.
constexpr UINT32 kEntryVerticalAlign = 312;
constexpr UINT32 kEntryHorizontalAlign = 326;
constexpr UINT32 kCentred = 1;
constexpr UINT32 kCommitOnChange = 355;
constexpr UINT32 kListSpacing = 347;
constexpr UINT32 kFieldTextLeft = 12;

constexpr auto kButtonStyle =
    style::Button + layout::Props(layout::Property{kTextAlign, kCentred}, layout::Property{kSecondAlign, kCentred});
constexpr auto kEntryStyle = style::Button + layout::Props(layout::Property{kWrapMargin, kFieldTextLeft},
                                                           layout::Property{kEntryVerticalAlign, kCentred});
constexpr auto kOctetStyle =
    style::Button + layout::Props(layout::Property{kCommitOnChange, 1}, layout::Property{kEntryVerticalAlign, kCentred},
                                  layout::Property{kEntryHorizontalAlign, kCentred});
constexpr auto kLineLabelStyle =
    layout::Props(layout::Set(layout::Id::TextColor, theme::Text), layout::Set(layout::Id::TextSize, theme::RowText),
                  layout::Property{kSecondAlign, kCentred});
constexpr auto kDotStyle = kLineLabelStyle + layout::Props(layout::Property{kTextAlign, kCentred});

constexpr auto Whole() { return layout::Rect(0, 0, kCardWidth, kCardHeight); }
constexpr auto TitleAt() { return layout::Rect(theme::CardPadding, kTitleTop, kInner, theme::RowHeight); }
constexpr auto PromptAt() { return layout::Rect(theme::CardPadding, kPromptTop, kInner, theme::RowHeight); }
constexpr auto DividerAt() { return layout::Rect(theme::CardPadding, kDividerTop, kInner, theme::DividerHeight); }
constexpr auto FirstButton() {
  return layout::Rect(kFirstButtonLeft, kButtonsTop, theme::ButtonWidth, theme::ButtonHeight);
}
constexpr auto LastButton() {
  return layout::Rect(kLastButtonLeft, kButtonsTop, theme::ButtonWidth, theme::ButtonHeight);
}
constexpr auto LineLabel(INT32 line) {
  return layout::Rect(theme::CardPadding, kBodyTop + line * kLinePitch, kLabelWidth, kEntryHeight);
}
constexpr auto LineEntry(INT32 line) {
  return layout::Rect(kEntryLeft, kBodyTop + line * kLinePitch, kEntryWidth, kEntryHeight);
}
constexpr auto Octet(INT32 line, INT32 n) {
  return layout::Rect(kEntryLeft + n * (kOctetWidth + kDotWidth), kBodyTop + line * kLinePitch, kOctetWidth,
                      kEntryHeight);
}
constexpr auto Dot(INT32 line, INT32 n) {
  return layout::Rect(kEntryLeft + n * (kOctetWidth + kDotWidth) + kOctetWidth, kBodyTop + line * kLinePitch, kDotWidth,
                      kEntryHeight);
}
constexpr auto TypeButton(INT32 n) {
  return layout::Rect(n * (kTypeButtonWidth + 2 * theme::Gap), 0, kTypeButtonWidth, kTypeButtonHeight);
}

#define FOYER_ADDRESS_LOOK(first, line)                              \
  layout::Group(Look(first), LineLabel(line), kLineLabelStyle),      \
      layout::Group(Look((first) + 1), Octet(line, 0), kOctetStyle), \
      layout::Group(Look((first) + 2), Dot(line, 0), kDotStyle),     \
      layout::Group(Look((first) + 3), Octet(line, 1), kOctetStyle), \
      layout::Group(Look((first) + 4), Dot(line, 1), kDotStyle),     \
      layout::Group(Look((first) + 5), Octet(line, 2), kOctetStyle), \
      layout::Group(Look((first) + 6), Dot(line, 2), kDotStyle),     \
      layout::Group(Look((first) + 7), Octet(line, 3), kOctetStyle)

constexpr auto kLayout = layout::Layout(
    layout::Group(Look(Id(Row::Root)), layout::Centred(kCardWidth, kCardHeight), style::Card),
    layout::Group(Look(Id(Row::TypePanel)), Whole()), layout::Group(Look(700470), TitleAt(), style::Title),
    layout::Group(Look(700471), PromptAt(), style::Help), layout::Group(Look(700472), DividerAt(), style::Separator),
    layout::Group(Look(Id(Row::TypeButtons)),
                  layout::Rect(theme::CardPadding, kBodyTop + theme::Space(2), kInner, kTypeButtonHeight),
                  layout::Props(layout::Property{kListSpacing, kTypeButtonGap})),
    layout::Group(Look(700474), TypeButton(0), kButtonStyle), layout::Group(Look(700475), TypeButton(1), kButtonStyle),
    layout::Group(Look(700476), TypeButton(2), kButtonStyle), layout::Group(Look(700477), FirstButton(), kButtonStyle),
    layout::Group(Look(700478), LastButton(), kButtonStyle),

    layout::Group(Look(Id(Row::PppoePanel)), Whole()), layout::Group(Look(700480), TitleAt(), style::Title),
    layout::Group(Look(700481), PromptAt(), style::Help), layout::Group(Look(700482), DividerAt(), style::Separator),
    layout::Group(Look(700483), LineLabel(0), kLineLabelStyle), layout::Group(Look(700484), LineEntry(0), kEntryStyle),
    layout::Group(Look(700485), LineLabel(1), kLineLabelStyle), layout::Group(Look(700486), LineEntry(1), kEntryStyle),
    layout::Group(Look(700487), FirstButton(), kButtonStyle), layout::Group(Look(700488), LastButton(), kButtonStyle),

    layout::Group(Look(Id(Row::FixedPanel)), Whole()), layout::Group(Look(700490), TitleAt(), style::Title),
    layout::Group(Look(700491), PromptAt(), style::Help), layout::Group(Look(700492), DividerAt(), style::Separator),
    FOYER_ADDRESS_LOOK(kAddressLine, 0), FOYER_ADDRESS_LOOK(kMaskLine, 1), FOYER_ADDRESS_LOOK(kGatewayLine, 2),
    FOYER_ADDRESS_LOOK(kDnsLine, 3), layout::Group(Look(700527), FirstButton(), kButtonStyle),
    layout::Group(Look(700528), LastButton(), kButtonStyle),

    layout::Group(Look(Id(Row::NotePanel)), Whole()), layout::Group(Look(700531), TitleAt(), style::Title),
    layout::Group(Look(700532), PromptAt(), style::Help),
    layout::Group(Look(700533), layout::Rect(theme::CardPadding, kFileNameTop, kInner, theme::RowHeight),
                  kLineLabelStyle),
    layout::Group(Look(700534), layout::Rect(theme::CardPadding, kQuestionTop, kInner, 2 * theme::RowHeight),
                  style::Help),
    layout::Group(Look(700535), layout::Rect(theme::CardPadding, kDownloadingTop, kInner, theme::RowHeight),
                  style::Help),
    layout::Group(Look(700536), FirstButton(), kButtonStyle), layout::Group(Look(700537), LastButton(), kButtonStyle),

    layout::Group(Look(Id(Row::MessagePanel)), Whole()), layout::Group(Look(700539), TitleAt(), style::Title),
    layout::Group(Look(700540), layout::Rect(theme::CardPadding, kPromptTop, kInner, 3 * theme::RowHeight),
                  style::Help),
    layout::Group(Look(700541), LastButton(), kButtonStyle));
#undef FOYER_ADDRESS_LOOK

const NetworkPanel kPanelsBesideTypes[] = {NetworkPanel::Pppoe, NetworkPanel::FixedIp, NetworkPanel::Note,
                                           NetworkPanel::Message};

CView *ViewOf(INT32 group) {
  if (gNetworkPageNode == nullptr) return nullptr;
  SetupNode *node = FindNodeById(gNetworkPageNode, group);
  return node != nullptr ? NodeView(*node) : nullptr;
}

void FreePage() {
  if (gNetworkPageNode == nullptr) return;
  ReleaseNodeWidgets(gNetworkPageNode);
  ForgetShownPage(gNetworkPageNode);
  FreeNodeTree(gNetworkPageNode);
  gNetworkPageNode = nullptr;
}

}  // namespace

void BuildNetworkPage() {
  FreePage();
  SetupNode *root = nullptr;
  if (BuildPageTable(kRows, KindOf, kLayout, {&root, 1}) != 1 || root == nullptr) return;
  root->HasCallback = true;
  BindEntries(root);
  gNetworkPageNode = root;
}

void HideNetworkPanel(NetworkPanel panel) {
  if (CView *view = ViewOf(static_cast<INT32>(panel))) view->SetVisible(false);
}

void SwitchNetworkPanel(NetworkPanel show, NetworkNode focus) {
  if (CView *view = ViewOf(static_cast<INT32>(show))) {
    view->SetVisible(true);
    view->BringToFront();
  }
  if (CView *target = ViewOf(static_cast<INT32>(focus))) GetEventLoop()->BroadcastSetFocus(target);
  if (show != gCurrentNetworkPanel) {
    if (CView *view = ViewOf(static_cast<INT32>(gCurrentNetworkPanel))) {
      view->SetVisible(false);
      view->SendToBack();
    }
  }
  gCurrentNetworkPanel = show;
}

void RefreshNode(SetupNode *node) {
  if (node == nullptr) return;
  MarkNodeForUpdate(node);
  RaiseUpdateLevel(node, UpdateLevel::Rebuild);
  if (node->Widget != nullptr) SyncNodeWidget(node);
}

void SetNodeString(UINT16 stringId, const CHAR16 *text, SetupNode *page, INT32 node) {
  HiiSetStringAllLanguages(gEngineHiiHandle, stringId, text != nullptr ? text : u"");
  if (page != nullptr) RefreshNode(FindNodeById(page, node));
}

void CopyStringToNode(UINT16 target, NetworkNode node, UINT16 source) {
  PoolPtr<CHAR16> text(GetHiiStringCopy(gEngineHiiHandle, source, nullptr));
  SetNodeString(target, text ? text.get() : u"", gNetworkPageNode, static_cast<INT32>(node));
}

void ResetNetworkPage() {
  gCurrentNetworkPanel = NetworkPanel::ConnectionType;
  ShowPageNode(gCurrentFormPageNode, nullptr);
  gConnectionSelection = ConnectionType::None;
  ShowPageNode(gNetworkPageNode, NetworkItem(NetworkNode::DhcpButton));
  for (NetworkPanel panel : kPanelsBesideTypes) HideNetworkPanel(panel);
}

void SetNetworkNodeVisible(NetworkNode node, bool visible) {
  if (CView *view = ViewOf(static_cast<INT32>(node))) {
    view->SetVisible(visible);
    view->Invalidate();
  }
}

SetupNodeItem *NetworkItem(NetworkNode node) {
  if (gNetworkPageNode == nullptr) return nullptr;
  SetupNode *found = FindNodeById(gNetworkPageNode, static_cast<INT32>(node));
  return found != nullptr ? found->Item : nullptr;
}
