// One node of a collapsible tree: a 23-pixel title row, and below it its
// child widgets, which may be further nodes. Left and Right (or a click at
// the row's left end) collapse and expand it; Up and Down walk the visible
// nodes depth first; the page keys walk node by node until the enclosing
// list has turned a page; Enter (or a click at the row's right end)
// activates it. Gaining the focus tells the owner, so that a page can show
// the node's help.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/views/ref.h"
#include "ui/widgets/tree_layout.h"
#include "ui/widgets/widget.h"

class CTextLabel;
class CListContainer;

// Height of the title row.
inline constexpr INT32 kTreeTitleHeight = 23;
// The owner's event when the node gained the focus.
inline constexpr UINT32 kTreeNodeFocusEvent = 3;

class CTreeNodeContainer : public CWidget {
 public:
  explicit CTreeNodeContainer(CView *parentView);
  ~CTreeNodeContainer() override;

  void ApplyProperties(const PropertyRecord *list) override;
  void SetText(CHAR16 *text, UINTN extra = 0) override;
  void SetState(ControlState state) override;
  CView *GetContentView() override { return contentView_; }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnFocus() override;
  void OnBlur() override;
  bool OnKey(UINT32 action) override;
  void OnCommand(UINT32 code) override;
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void Activate() override;

  void Collapse();
  void Expand();
  bool IsExpandable() const { return expandable_; }
  bool IsExpanded() const { return expanded_; }
  bool IsHiddenByState() const { return hiddenByState_; }
  bool IsPointerOverMarker() const { return pointerOverMarker_; }
  CTreeLayout *GetLayout() const { return layout_; }
  CTextLabel *Title() const { return title_; }
  CView *Highlight() const { return highlight_; }

  // The tree walk over the nodes a person can see; null at the ends.
  CTreeNodeContainer *PreviousNode() const;
  CTreeNodeContainer *NextNode() const;
  // The tree node whose content holds this node; null for a top node.
  CTreeNodeContainer *ParentNode() const;

  // The tree node that controls view, if any.
  static CTreeNodeContainer *NodeOf(const CView *view);

 private:
  void SetChildrenShown(bool shown);
  // Lays out the content again and passes the new height up the tree.
  void Relayout();
  bool Walkable() const;
  CTreeNodeContainer *FirstItem() const;
  CTreeNodeContainer *LastItem() const;
  CTreeNodeContainer *DeepestLast() const;
  CListContainer *EnclosingList() const;
  void RevealInList();
  bool TurnPage(bool down);
  void Focus(CTreeNodeContainer *node);
  void ShowLook();

  CView *highlight_ = nullptr;
  CView *icon_ = nullptr;
  CView *contentView_ = nullptr;
  CTreeLayout *layout_ = nullptr;  // held by contentView_
  INT32 cachedHeight_ = -1;
  CHAR16 *displayText_ = nullptr;
  CTextLabel *title_ = nullptr;
  // The title's view lives as long as the container, which clears the
  // title's borrowed text when it goes, whatever order the views are
  // torn down in.
  Ref<CView> titleView_;
  bool expandable_ = false;
  bool expanded_ = false;
  UINT16 collapsedIcon_ = 0;
  UINT16 expandedIcon_ = 0;
  UINT16 markerImage_ = 0;
  UINT16 markerHoverImage_ = 0;
  bool hiddenByState_ = false;
  bool pointerOverMarker_ = false;
};
