#include "update/flash/update_method_page.h"

#include "resources/engine_strings.h"
#include "resources/theme/theme.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/page_table.h"
#include "ui/widgets/widget_property.h"
#include "update/flash/flash_ids.h"
#include "update/flash/flash_state.h"
#include "update/flash/flash_tool.h"

using flash_node::Id;
using flash_node::Look;
using flash_node::Row;

namespace {

constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }

constexpr PageTableRow Button(Row row, Row parent, EngineString text, ItemHandler handler) {
  return {handler, Text(text), ValueFormat::Text, WidgetType::TextButton, Id(parent), Id(row), Look(row)};
}

constexpr PageTableRow kRows[] = {
    {nullptr, 0, ValueFormat::None, WidgetType::PopupPageContainer, 0, Id(Row::MethodRoot), Look(Row::MethodRoot)},
    {nullptr, 0, ValueFormat::None, WidgetType::Picture, Id(Row::MethodRoot), Id(Row::MethodBackground),
     Look(Row::MethodBackground)},
    {nullptr, 0, ValueFormat::None, WidgetType::PageContainer, Id(Row::MethodRoot), Id(Row::MethodBody),
     Look(Row::MethodBody)},
    {nullptr, Text(EngineString::UpdateMethodTitle), ValueFormat::Text, WidgetType::StaticText, Id(Row::MethodBody),
     Id(Row::MethodTitle), Look(Row::MethodTitle)},
    {nullptr, Text(EngineString::UpdateMethodPrompt), ValueFormat::Text, WidgetType::StaticText, Id(Row::MethodBody),
     Id(Row::MethodPrompt), Look(Row::MethodPrompt)},
    {nullptr, 0, ValueFormat::None, WidgetType::Divider, Id(Row::MethodBody), Id(Row::MethodDivider),
     Look(Row::MethodDivider)},
    {nullptr, 0, ValueFormat::None, WidgetType::PageContainer, Id(Row::MethodBody), Id(Row::MethodButtons),
     Look(Row::MethodButtons)},
    Button(Row::ViaStorage, Row::MethodButtons, EngineString::UpdateViaStorage, SelectStorageMethod),
    {nullptr, 0, ValueFormat::None, WidgetType::Picture, Id(Row::MethodButtons), Id(Row::MethodPicture),
     Look(Row::MethodPicture)},
    Button(Row::ViaInternet, Row::MethodButtons, EngineString::UpdateViaInternet, SelectInternetMethod),
    Button(Row::Next, Row::MethodBody, EngineString::UpdateNext, UpdateMethodNextHandler),
};

UINT32 KindOf(const PageTableRow &row) {
  if (row.OwnId == Id(Row::MethodRoot)) return kPageRootKind;
  if (row.Handler != nullptr) return item_kind::kBoardButton;
  return row.StringId != 0 ? item_kind::kBoardLabel : item_kind::kBoardNothing;
}

using layout::Group;
using layout::Rect;

constexpr INT32 kCardWidth = 560;
constexpr INT32 kCardHeight = 272;
constexpr INT32 kInner = kCardWidth - 2 * theme::CardPadding;
constexpr INT32 kMethodWidth = (kInner - theme::Space(4)) / 2;
constexpr INT32 kMethodHeight = 44;
constexpr INT32 kButtonsTop = 112;

constexpr auto kLayout = layout::Layout(
    Group(Look(Row::MethodRoot), layout::Centred(kCardWidth, kCardHeight), style::Card),
    Group(Look(Row::MethodBody), Rect(0, 0, kCardWidth, kCardHeight)),
    Group(Look(Row::MethodTitle), Rect(theme::CardPadding, 20, kInner, 32), style::Title),
    Group(Look(Row::MethodPrompt), Rect(theme::CardPadding, 58, kInner, 24), style::Help),
    Group(Look(Row::MethodDivider), Rect(theme::CardPadding, 92, kInner, theme::DividerHeight), style::Separator),
    Group(Look(Row::MethodButtons), Rect(theme::CardPadding, kButtonsTop, kInner, kMethodHeight)),
    Group(Look(Row::ViaStorage), Rect(0, 0, kMethodWidth, kMethodHeight), style::DialogButton),
    Group(Look(Row::ViaInternet), Rect(kInner - kMethodWidth, 0, kMethodWidth, kMethodHeight), style::DialogButton),
    Group(Look(Row::Next),
          Rect(kCardWidth - theme::CardPadding - theme::ButtonWidth,
               kCardHeight - theme::CardPadding - theme::ButtonHeight, theme::ButtonWidth, theme::ButtonHeight),
          style::DialogButton));

void ActOnStorage() {
  gFlashTool.Method = UpdateMethod::None;
  if (!gFlashTool.StorageAvailable) {
    ShowPageNode(gFlashTool.FlashPage, nullptr);
    return;
  }
  SetupNode *drives = FindNodeById(gFlashTool.FlashPage, Look(Row::DriveList));
  if (drives != nullptr && drives->Widget != nullptr) ShowPageNode(gFlashTool.FlashPage, drives->Item);
}

bool ActOnInternet() {
  if (gFlashToolInternet.EnsureNetworkStack == nullptr || !gFlashToolInternet.EnsureNetworkStack()) return false;
  gFlashTool.Method = UpdateMethod::None;
  if (gFlashToolInternet.Enter != nullptr) gFlashToolInternet.Enter();
  return true;
}

}  // namespace

void BuildUpdateMethodPage() {
  if (gFlashTool.MethodPage != nullptr) {
    ReleaseNodeWidgets(gFlashTool.MethodPage);
    FreeNodeTree(gFlashTool.MethodPage);
    gFlashTool.MethodPage = nullptr;
  }
  SetupNode *root = nullptr;
  if (BuildPageTable(kRows, KindOf, kLayout, {&root, 1}) == 1) gFlashTool.MethodPage = root;
}

void SelectStorageMethod(SetupNodeItem *, void *, UINT32, void *) {
  if (gFlashTool.Method == UpdateMethod::Storage) {
    ActOnStorage();
    return;
  }
  gFlashTool.Method = UpdateMethod::Storage;
}

void SelectInternetMethod(SetupNodeItem *, void *, UINT32, void *) {
  if (gFlashTool.Method == UpdateMethod::Internet && ActOnInternet()) return;
  gFlashTool.Method = UpdateMethod::Internet;
}

void UpdateMethodNextHandler(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  switch (gFlashTool.Method) {
    case UpdateMethod::Storage:
      SelectStorageMethod(item, payload, kind, event);
      break;
    case UpdateMethod::Internet:
      SelectInternetMethod(item, payload, kind, event);
      break;
    default:
      break;
  }
}
