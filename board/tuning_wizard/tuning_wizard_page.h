// The tuning wizard: a full-screen page with an OC part of four steps
// (the system, the usage, the cooler, the estimate) that ends in the
// platform's tuning and a reset, and the RAID part (board/raid_wizard).
// Opened by F11 and the wizard buttons of the advanced and easy modes.
#pragma once

#include "ui/runtime/setup/setup_node.h"

extern SetupNode *gTuningWizardPage;

// Built once at the start of the graphical setup.
void BuildTuningWizardPage();
// The wizard buttons' entry: without an event, opens the wizard; event 0
// (the pointer entered) shows the tooltip, event 1 hides it.
void TuningWizardButtonHandler(SetupNodeItem *item, UINT16 *event);
// A board item's handler for a wizard button: the pointer's coming and
// going, and an activation, through TuningWizardButtonHandler.
void TuningWizardButtonItem(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// F11: opens the wizard from the advanced mode's frame or the easy mode.
void OpenTuningWizardHotKey(void *, void *, void *);

// The tab index kOcTab shows the OC part at its first step, kRaidTab the
// RAID part at its first.
void ShowTuningWizardTab(INT32 tab);
// The OC tab's handler, and that of every button of the OC part.
void TuningWizardTabCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void TuningWizardButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// Shows again the page that was shown when the wizard opened.
void LeaveTuningWizard();

// Driver entry: the runtime, the wizard buttons and F11 learn the wizard.
void RegisterTuningWizard();
