// The stack of form pages under the frame: finding a page's node, opening
// one (built on its first opening) with exactly one visible, the parent
// link and the back key, and the help line under the pages.
#pragma once

#include "ui/runtime/setup/setup_node.h"

class CControl;

// The form pages' parent under the frame.
SetupNode *FormPageStackNode();

// The form page of an engine page, skipping pages removed since; null
// when none.
SetupNode *FindFormPageByPageId(UINT16 pageId);
// The first form page of a form, removed ones included.
SetupNode *FindFormPageByFormId(UINT16 formId);
void HideAllFormPages();

// Shows the engine page as the form page of the frame, building its nodes
// when it has none yet: the page's widget, or null when it cannot be
// built (nothing changes then).
CControl *OpenAdvancedFormPage(UINT16 pageId);
// The same, giving the form page's node (null when it cannot be built).
SetupNode *OpenFormPageNode(UINT16 pageId);
// Opens a tab's page: like OpenAdvancedFormPage without the favourites
// count and the tab's memory; the focus stays on the tab, so that the
// arrow keys walk the tabs and Down enters the page.
void ShowFormPageFromTab(UINT16 pageId, SetupNodeItem *tabItem);

// Back from the page shown: the favourites page at depth 1, else the
// page's parent. False when there is nothing to go back to.
bool GoBackFromFormPage();
// The parent link's activation.
void ParentLinkCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// Writes text into the help line under the form pages (empty for null).
void SetHelpText(const CHAR16 *text);
// On the slot page: its recommendation in the help line. True then.
bool ShowGraphicsCardHelp();
