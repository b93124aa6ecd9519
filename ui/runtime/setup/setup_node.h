// The records of every page of the graphical setup: a tree of setup nodes,
// each binding one item (an engine question, an engine page or a datum of a
// board page) to one widget, with the node's look as a property list and
// the update it still owes its widget.
#pragma once

#include "engine/forms/special/template_copies.h"
#include "platform/uefi/types.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup/value_format.h"
#include "ui/runtime/setup/widget_type.h"

class CControl;
class CView;
struct PropertyRecord;
struct SetupNodeItem;

enum class ItemTag : UINT32 {
  None = 0,
  Engine = 4096,
  Board = 4097,
  Message = 4098,
};

// The condition state of an item: shown, shown but not focusable, hidden.
enum class ItemState : UINT8 {
  Normal = 0,
  Greyed = 1,
  Hidden = 2,
};

// The update a node owes its widget. Marking raises it (a lower request
// never lowers a pending higher one); synchronising applies and clears it.
enum class UpdateLevel : UINT8 {
  None = 0,
  State = 1,    // condition state
  Text = 2,     // display text, then state
  Content = 4,  // payload, text, interactive flag and state
  Rebuild = 8,  // the widgets of the subtree are made again
};

// One option of an engine one-of question.
struct ItemOption {
  UINT16 StringId = 0;
  UINT64 Value = 0;
};

struct ItemOptionList {
  UINT32 Count = 0;
  ItemOption *Entries = nullptr;  // owned pool array
  EFI_HII_HANDLE Handle = nullptr;
};

// Called by some board items and by engine question rows (which show the
// question's help).
using ItemHandler = void (*)(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

struct SetupNodeItem {
  ItemTag Tag = ItemTag::None;
  UINT32 Kind = 0;
  ItemOptionList *Options = nullptr;  // engine one-of items; owned
  // Engine items: the question's control record (the engine page record
  // for form-page kinds); board items: a record of the page that built it;
  // message items: the message-box record.
  void *Data = nullptr;
  ItemState State = ItemState::Normal;
  UINT8 *DisplayData = nullptr;  // the last display data obtained; owned
  UINT32 DisplaySize = 0;
  UINT8 RefreshCountdown = 0;
  ItemHandler Handler = nullptr;
  // The view id of the page container bound to this item, given on first
  // creation; a page already built is found again by it. 0 until then.
  UINT32 PageTag = 0;
  // Engine form-page items: the page they show.
  UINT16 EnginePageIndex = 0;
  UINT16 FormId = 0;
  // Free for the page that built a board item.
  UINT8 BoardData[16] = {};
};

struct SetupNode {
  SetupNodeItem *Item = nullptr;
  ValueFormat FormatCode = ValueFormat::None;
  NodePayloadKind PayloadKind = NodePayloadKind::None;
  WidgetType TypeCode = WidgetType::None;
  CControl *Widget = nullptr;
  // The plain view of a ScreenView node, which has no control; owned.
  CView *ScreenView = nullptr;
  PropertyRecord *Properties = nullptr;  // owned
  UpdateLevel Level = UpdateLevel::None;
  bool HasCallback = false;
  // The node's builder made its item for it alone: it goes with the node.
  bool OwnsItem = false;
  // A row of a template's entry owns the copy its nodes are bound to.
  TemplateCopy OwnedCopy;
  // The key of FindNodeById and of the layout table.
  INT32 NodeId = 0;
  // Page-table rows: the row's own id (children name it as their parent).
  UINT32 SubId = 0;
  SetupNode *Parent = nullptr;
  SetupNode *FirstChild = nullptr;
  SetupNode *Next = nullptr;
  SetupNode *Prev = nullptr;
};

// The view a node's children are created in: the screen view of a
// ScreenView node, else the widget's content view. Null without a widget.
CView *NodeChildParentView(const SetupNode &node);
// The node's own view (its widget's, or its screen view); null without.
CView *NodeView(const SetupNode &node);
