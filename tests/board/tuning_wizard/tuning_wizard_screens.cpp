// Shots of the tuning wizard for `make screenshots`: each step of its OC
// part and of its RAID part, drawn by the page's own nodes and widgets.
// The rig's machine has no tuning protocol and no RAID driver: the
// estimate shows no figure and the disk list is empty.
#include <string>

#include "board/raid_wizard/raid_wizard_ids.h"
#include "board/raid_wizard/raid_wizard_part.h"
#include "board/tuning_wizard/tuning_wizard_ids.h"
#include "board/tuning_wizard/tuning_wizard_page.h"
#include "tests/screens/page_stage.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/widgets/animated_picture.h"

namespace {

void Prepare(ScreenStage &stage) {
  PreparePageStage(stage);
  // The previous shot's widgets went with its stage, and its tree with them.
  gTuningWizardPage = nullptr;
  BuildTuningWizardPage();
}

// Each shot builds a new page, so each opening is a setup run's first: the
// spin runs its ticks out and the summaries are shown.
void FinishIntro() {
  SetupNode *n = gTuningWizardPage != nullptr ? FindNodeById(gTuningWizardPage, tuning_node::kIntroPicture) : nullptr;
  auto *spin = n != nullptr ? static_cast<CAnimatedPicture *>(n->Widget) : nullptr;
  while (spin != nullptr && spin->IsRunning()) spin->NextFrame();
}

// The buttons the steps are reached by, pressed in turn.
void Press(std::initializer_list<INT32> buttons) {
  for (INT32 key : buttons) {
    SetupNode *n = gTuningWizardPage != nullptr ? FindNodeById(gTuningWizardPage, key) : nullptr;
    if (n == nullptr || n->Item == nullptr || n->Item->Handler == nullptr) continue;
    n->Item->Handler(n->Item, nullptr, 0, nullptr);
  }
}

struct Step {
  const char *Name;
  bool Raid;
  std::initializer_list<INT32> Buttons;
};
const Step kSteps[] = {
    {"oc_step1", false, {}},
    {"oc_step2", false, {tuning_node::kStep1Next}},
    {"oc_step3", false, {tuning_node::kStep1Next, tuning_node::kStep2Next}},
    {"oc_step4", false, {tuning_node::kStep1Next, tuning_node::kStep2Next, tuning_node::kStep3Next}},
    {"raid_ports", true, {}},
    {"raid_disks", true, {raid_node::kStep1Next}},
    {"raid_function", true, {raid_node::kStep1Next, raid_node::kStep2Next}},
    {"raid_easy_backup", true, {raid_node::kStep1Next, raid_node::kStep2Next, raid_node::kStep3Next}},
    {"raid_super_speed",
     true,
     {raid_node::kStep1Next, raid_node::kStep2Next, raid_node::kSuperSpeed, raid_node::kStep3Next}},
};

struct WizardShots {
  WizardShots() {
    for (const Step &step : kSteps) {
      ScreenShots().push_back({"tuning_wizard", std::string("tuning_wizard_") + step.Name, [step](ScreenStage &stage) {
                                 Prepare(stage);
                                 gWizardKind = step.Raid ? 0 : 1;
                                 TuningWizardButtonHandler(nullptr, nullptr);
                                 FinishIntro();
                                 Press(step.Buttons);
                               }});
    }
  }
};
const WizardShots kWizardShots;

}  // namespace
