/*
 * Connects a tile layout to the pointer and the keyboard. Properties become scaled margins and
 * gaps of the layout, a released pointer button ends the drag in CTileLayout::Drop, and the
 * resulting order is broadcast for the focus order. Keys ask for a neighbour by broadcast and then
 * focus it.
 */
#include "ui/widgets/tile_container.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"

namespace {

// The focus manager's answers to BroadcastNavigate.
constexpr UINT32 kPreviousEnabled = 1;
constexpr UINT32 kNextEnabled = 2;
constexpr UINT32 kNewestEnabled = 5;

INT32 Scaled(INT32 design, float scale) { return static_cast<INT32>(static_cast<float>(design) * scale); }

}  // namespace

CTileContainer::CTileContainer(CView *parentView) : CContainerWidget(parentView) {
  content_ = new CView(contentView_);
  layout_ = CTileLayout::Create();
  content_->SetLayout(layout_);
  // Gives up the creator's reference now that content_ has the layout; layout_ is used from here
  // on without owning it.
  layout_->Release();
}

void CTileContainer::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  layout_->SetLeftMargin(Scaled(marginLeft, gScaleX));
  layout_->SetTopMargin(Scaled(marginTop, gScaleY));
  // The right and bottom margin fields carry the gaps. Scaled cuts off fractions, so 5 at a scale
  // of 1.5 gives 7.
  layout_->SetHorizontalGap(Scaled(marginRight, gScaleX));
  layout_->SetVerticalGap(Scaled(marginBottom, gScaleY));
  layout_->Arrange(content_);
}

void CTileContainer::OnWidthChanged() {
  CPanel::OnWidthChanged();
  content_->SetWidth(contentView_->GetWidth());
}

void CTileContainer::OnHeightChanged() {
  CPanel::OnHeightChanged();
  content_->SetHeight(contentView_->GetHeight());
}

void CTileContainer::OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) {
  const UINT32 count = layout_->Drop();
  if (count != 0) BroadcastMoveFocusable(layout_->OrderedTiles(), count);
}

bool CTileContainer::FocusFound(UINT32 kind) {
  CView *found = nullptr;
  BroadcastNavigate(kind, &found);
  // Nothing found, as at either end of the order, leaves the key unhandled and the focus where it
  // is.
  if (found == nullptr) return false;
  GetEventLoop()->BroadcastSetFocus(found);
  return true;
}

bool CTileContainer::OnKey(UINT32 action) {
  switch (static_cast<KeyAction>(action)) {
    case KeyAction::Left:
    case KeyAction::Up:
      return FocusFound(kPreviousEnabled);
    case KeyAction::Right:
    case KeyAction::Down:
      return FocusFound(kNextEnabled);
    case KeyAction::End:
      return FocusFound(kNewestEnabled);
    case KeyAction::Home:
      GetEventLoop()->BroadcastFocusFirst();
      return true;
    default:
      return false;
  }
}
