// The tabs of the advanced mode: one text button per top-level form of
// the engine's page list, each remembering the page last shown under it.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "ui/runtime/setup/setup_node.h"

// A tab's record, kept in its item's board data.
struct TopMenuEntryData {
  UINT16 FormId = 0;
  UINT16 LastPageId = 0;  // reopened when the tab is chosen
  UINT16 PageId = 0;
  UINT16 ParentPageId = 0;
};
static_assert(sizeof(TopMenuEntryData) <= sizeof(SetupNodeItem::BoardData));

TopMenuEntryData ReadTopMenuEntry(const SetupNodeItem &item);
void WriteTopMenuEntry(SetupNodeItem &item, const TopMenuEntryData &data);

// Whether the page gets a tab: a page of a loaded formset, not the root
// form, flagged as top level, under the root page or no page.
bool IsTopMenuPage(const PageInfo &page, UINT16 rootPageId);

// Appends a tab for every top-level page under the top menu, in page-list
// order, and finds gRootPageId on the way.
void BuildAdvancedTopMenu();

// The tabs' node, and the tab of a form (null when none).
SetupNode *TopMenuNode();
SetupNode *FindTopMenuEntry(UINT16 formId);

// A tab was chosen: reopens the page last shown under it.
void TopMenuEntryCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// Gives the keyboard focus to the tab of the form; nothing without one.
void FocusTopMenuEntry(UINT16 formId);
// Records the page as the last shown under the tab its parent chain leads
// to (the favourites tab while the favourites lead).
void RememberTopMenuPage(UINT16 pageId);

// The tab's text: the title of its form, a pool copy (null when none).
CHAR16 *TopMenuEntryTitle(const SetupNodeItem &item);
