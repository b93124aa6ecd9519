// Form pages: one page container per engine page under the frame's stack,
// holding a frame picture and a scrolling list with one row per control.
// The rows' looks come from the form-item layout table; their items carry
// the refresh counts the frame's tick counts down.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "ui/runtime/setup/setup_node.h"

// The control last focused on a form page, kept in its item's board data.
struct RememberedFocus {
  UINT64 ControlNumber = 0;  // the control's offset in the control data
  UINT64 QuestionKey = 0;    // its question id and prompt
};
static_assert(sizeof(RememberedFocus) <= sizeof(SetupNodeItem::BoardData));
RememberedFocus ReadRememberedFocus(const SetupNodeItem &formPageItem);
bool MatchesRememberedFocus(const SetupNodeItem &rowItem, const RememberedFocus &remembered);

// The parent link's record, kept in its item's board data.
struct ParentLinkData {
  UINT16 PageId = 0;
  UINT16 FormId = 0;
  UINT16 ParentPageId = 0;
};
static_assert(sizeof(ParentLinkData) <= sizeof(SetupNodeItem::BoardData));
ParentLinkData ReadParentLink(const SetupNodeItem &item);

// A readout's record, kept in its item's board data; the item's data is
// the question's control.
struct ReadoutRecord {
  UINT16 PromptId = 0;
  UINT16 FormId = 0;
  UINT8 Type = 0;  // the channel, or the readout kind
};
static_assert(sizeof(ReadoutRecord) <= sizeof(SetupNodeItem::BoardData));
// The readout's text while its form is the current one: a pool string, or
// null.
CHAR16 *ReadoutText(const SetupNodeItem &item);

// Builds the form pages of the engine pages first ... end - 1 under the
// form-page stack. Pages without a handle, the root form, the never shown
// form and the boot-flow page while no boot flow asked for it get none.
void BuildFormItemList(UINT32 firstPageId, UINT32 endPageId);

// The frame's ticks between two refreshes of a control's value (0: never):
// a date or time each interval / 5, an action each interval, others each
// interval / 10; without an interval a one-of with a callback on the tool
// form every third tick.
UINT8 ControlRefreshCount(const ControlInfo &control, UINT16 formId);

// A row gained (leave null) or lost the focus: the help line follows it,
// and the page remembers the control.
void FormItemHelpCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *leave);

// The parent link's text: the titles of the pages from the top-level page
// down to the link's page, joined by "\". A pool string, or null.
CHAR16 *ParentLinkPath(const SetupNodeItem &item);

// Whether a TEXT control stands for a divider (its prompt is ":--:").
bool IsDividerControl(const ControlInfo &control);
