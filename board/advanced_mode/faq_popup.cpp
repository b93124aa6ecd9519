#include "board/advanced_mode/faq_popup.h"

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_layouts.h"
#include "board/advanced_mode/advanced_state.h"
#include "resources/engine_strings.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/views/view.h"

namespace {

namespace node = advanced_node;
constexpr UINT32 kBackground = 28718;
constexpr UINT32 kPage = 28719;
constexpr UINT32 kPicture = 28720;
constexpr UINT32 kText = 28721;

constexpr PageTableRow kFaqRows[] = {
    {nullptr, 0, ValueFormat::None, WidgetType::PopupPageContainer, 0, frame_row::kFaqPopup, node::kFaqPopup},
    {nullptr, 0, ValueFormat::None, WidgetType::Picture, frame_row::kFaqPopup, kBackground, node::kFaqBackground},
    {nullptr, 0, ValueFormat::None, WidgetType::PageContainer, frame_row::kFaqPopup, kPage, node::kFaqPage},
    {nullptr, 0, ValueFormat::None, WidgetType::Picture, kPage, kPicture, node::kFaqPicture},
    {nullptr, static_cast<UINT16>(EngineString::FaqText), ValueFormat::Text, WidgetType::StaticText, kPage, kText,
     node::kFaqText},
};

UINT32 FaqRowKind(const PageTableRow &row) {
  switch (row.OwnId) {
    case frame_row::kFaqPopup:
      return kPageRootKind;
    case kPicture:
      return item_kind::kBoardButton;
    default:
      return row.StringId != 0 ? item_kind::kBoardLabel : item_kind::kBoardNothing;
  }
}

CView *PopupView() { return gFaqPopupNode != nullptr ? NodeView(*gFaqPopupNode) : nullptr; }

void MakeWidgets() {
  if (gFaqPopupNode == nullptr || gFaqPopupNode->Widget != nullptr) return;
  CreateNodeWidgets(gFaqPopupNode);
  InitNodeWidgets(gFaqPopupNode, NodeInitStep::Bind);
  SyncNodeWidget(gFaqPopupNode);
}

}  // namespace

std::span<const PageTableRow> FaqPopupRows() { return kFaqRows; }

void BuildFaqPopup() {
  SetupNode *root = nullptr;
  if (BuildPageTable(kFaqRows, FaqRowKind, FaqPopupLayout(), {&root, 1}) == 0) root = nullptr;
  gFaqPopupNode = root;
}

void RaiseFaqPopup(bool raise) {
  MakeWidgets();
  CView *view = PopupView();
  if (view == nullptr) return;
  if (raise) {
    view->SetVisible(true);
    view->BringToFront();
  } else {
    view->SendToBack();
  }
  view->Invalidate();
}

void ShowFaqPopup(SetupNodeItem *button) {
  if (gFaqPopupNode == nullptr) return;
  ShowPageNode(gFaqPopupNode, nullptr);
  // The page it was asked from, the easy mode's as well as the frame.
  ShowPageNode(gCurrentFormPageNode != nullptr ? gCurrentFormPageNode : gRefreshPageNode, button);
  RaiseFaqPopup(true);
}
