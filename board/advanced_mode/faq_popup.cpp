#include "board/advanced_mode/faq_popup.h"

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_layouts.h"
#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/button_view.h"
#include "resources/engine_strings.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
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

// Between the pop-up and its button.
constexpr INT32 kButtonGap = 4;

// A pop-up larger than the screen keeps its top left corner on it.
INT32 Clamp(INT32 value, INT32 low, INT32 high) {
  return value > high ? (high > low ? high : low) : (value < low ? low : value);
}

CView *PopupView() { return gFaqPopupNode != nullptr ? NodeView(*gFaqPopupNode) : nullptr; }

void MakeWidgets() {
  if (gFaqPopupNode == nullptr || gFaqPopupNode->Widget != nullptr) return;
  CreateNodeWidgets(gFaqPopupNode);
  InitNodeWidgets(gFaqPopupNode, NodeInitStep::Bind);
  SyncNodeWidget(gFaqPopupNode);
}

void PlaceByButton(SetupNodeItem *button) {
  CView *view = PopupView();
  CView *buttonView = ShownButtonView(button);
  if (view == nullptr || buttonView == nullptr) return;
  const auto left = static_cast<float>(buttonView->GetAbsoluteX());
  const auto top = static_cast<float>(buttonView->GetAbsoluteY());
  const ViewRect rect{left, top, left + static_cast<float>(buttonView->GetWidth()),
                      top + static_cast<float>(buttonView->GetHeight())};
  const PopupSpot spot = PopupSpotByButton(rect, view->GetWidth(), view->GetHeight(), static_cast<INT32>(gScreenWidth),
                                           static_cast<INT32>(gScreenHeight));
  view->SetX(spot.X);
  view->SetY(spot.Y);
}

}  // namespace

PopupSpot PopupSpotByButton(const ViewRect &button, INT32 width, INT32 height, INT32 screenWidth, INT32 screenHeight) {
  const auto left = static_cast<INT32>(button.Left);
  const auto right = static_cast<INT32>(button.Right);
  const auto top = static_cast<INT32>(button.Top);
  const auto bottom = static_cast<INT32>(button.Bottom);
  const INT32 x = left + width <= screenWidth ? left : right - width;
  const INT32 above = top - kButtonGap - height;
  const INT32 y = above >= 0 ? above : bottom + kButtonGap;
  return {Clamp(x, 0, screenWidth - width), Clamp(y, 0, screenHeight - height)};
}

std::span<const PageTableRow> FaqPopupRows() { return kFaqRows; }

void BuildFaqPopup() {
  SetupNode *root = nullptr;
  if (BuildPageTable(kFaqRows, FaqRowKind, FaqPopupLayout(), {&root, 1}) == 0) root = nullptr;
  gFaqPopupNode = root;
}

void RaiseFaqPopup(SetupNodeItem *button, bool raise) {
  MakeWidgets();
  CView *view = PopupView();
  if (view == nullptr) return;
  if (raise) {
    PlaceByButton(button);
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
  RaiseFaqPopup(button, true);
}
