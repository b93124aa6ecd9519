// The RAID part of the tuning wizard: six steps (enable RAID mode, the
// ports, the disks, the storage function, the Easy Backup and the Super
// Speed types), two confirmations that list the disks the volume will be
// made of, the create through the RAID driver and its result, and the
// pop-up of the existing volumes.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// A new tree of the steps, for the wizard's RAID part container, which
// the part works on from then on; null when it cannot be built.
SetupNode *BuildRaidWizardSteps();
// The part opens at the port selection: the setup opens it only after the
// restart that "WizardRaidFlag" asked for.
void ShowRaidWizardFirstStep();

// The handlers of the steps' and pop-ups' buttons.
void RaidWizardButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void EnableRaidModeYes(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void ReturnFromRaidWizard(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void ShowRaidVolumeInfo(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void RaidVolumeButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void RaidVolumeInfoOk(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void RaidConfirmYes(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void RaidConfirmCancel(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void RaidResultYes(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
