// Showing page trees: which page is shown and which engine form page is
// current, the page timer, and the refresh of the current form page after
// an engine value changed.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "ui/runtime/setup/setup_node.h"

// The engine form page being shown and the item to focus when it is shown
// again; its page id is the engine's gCurrentPageId.
extern SetupNode *gCurrentFormPageNode;
extern SetupNodeItem *gFocusItem;
// The form-page node of the advanced mode, and the frame that holds it.
extern SetupNode *gAdvancedFormPageNode;
extern SetupNode *gRefreshPageNode;
// The node last shown and its item.
extern SetupNode *gLastShownPageNode;
extern SetupNodeItem *gLastShownPageItem;
// Pages refreshed when the language changes; null until the board builds them.
extern SetupNode *gFrontPageNode;
extern SetupNode *gBootPriorityPageNode;
extern SetupNode *gBootPopupNode;
// A dialog runs its nested loop.
extern bool gModalDialogActive;
// A change of the language question asks for the static pages' refresh.
extern bool gPageRefreshRequest;
// Set while an engine value change refreshes the page.
extern bool gValueChangeInProgress;

// Makes the page tree the visible page, creating its widgets on its first
// showing, and focuses the widget of focusItem when given. Null does nothing.
void ShowPageNode(SetupNode *page, SetupNodeItem *focusItem);

// Marks the pages that show languages and boot entries for an update.
void MarkStaticPagesForUpdate();

// The refresh after an engine value change: conditions of the current form
// page, then its widgets (or the static pages after a language change).
void RefreshCurrentFormPage();

// The chain of engine form-page nodes (siblings), each with an item of kind
// 0x10010 whose data is its engine page record.
extern SetupNode *gFormPageNodes;

// Shows an engine form page: it becomes the current form page, its
// conditions are evaluated, its template rows follow their lists, and the
// focus goes to its first row.
void OpenFormPage(SetupNode *page, PageInfo *enginePage);
// Opens the form-page node of an engine page index; nothing when no node
// shows that page or its formset was withdrawn.
void OpenFormPageById(UINT16 pageIndex);

// Forgets the page shown and the page timer (the views are gone).
void ResetShownPages();
// A page whose widgets were released is no longer the page shown.
void ForgetShownPage(const SetupNode *page);
// The page a dialog returns to: the one shown before it, unless that was
// the dialog itself, else the current form page.
SetupNode *PageBeforeDialog(const SetupNode *dialog);
