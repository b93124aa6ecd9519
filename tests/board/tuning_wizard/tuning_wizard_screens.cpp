// Shots of the tuning wizard for `make screenshots`: each step of its OC
// part and of its RAID part, drawn by the page's own nodes and widgets at
// 1024 x 768 in English, German and Russian, and its first step at the
// other sizes. The rig's machine has no tuning protocol and no RAID
// driver: the estimate shows no figure and the disk list is empty.
#include <string>

#include "board/raid_wizard/raid_wizard_ids.h"
#include "board/raid_wizard/raid_wizard_part.h"
#include "board/tuning_wizard/tuning_wizard_ids.h"
#include "board/tuning_wizard/tuning_wizard_page.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/services.h"
#include "platform/uefi/system_table.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/widgets/animated_picture.h"

namespace {

struct Shot {
  INT32 Width;
  INT32 Height;
  const char *Language;
};
constexpr Shot kLanguages[] = {{1024, 768, "en-US"}, {1024, 768, "de-DE"}, {1024, 768, "ru-RU"}};
constexpr Shot kSizes[] = {{800, 600, "en-US"}, {1920, 1080, "en-US"}};
constexpr UINT32 kStored = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

void Prepare(ScreenStage &stage, const Shot &shot) {
  if (gEngineHiiHandle == nullptr && !EFI_ERROR(LocateHiiProtocols()))
    gEngineHiiHandle = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_ENGINE_HPK));
  const std::string language = shot.Language;
  gRT->SetVariable(const_cast<CHAR16 *>(u"PlatformLang"), &gEfiGlobalVariableGuid, kStored, language.size() + 1,
                   const_cast<char *>(language.c_str()));
  ResetShownPages();
  gScaleX = static_cast<float>(shot.Width) / 1024.0f;
  gScaleY = static_cast<float>(shot.Height) / 768.0f;
  CView *layer = stage.Panel(0, 0, shot.Width, shot.Height);
  CRootController *controller = GetRootController();
  controller->AddRef();
  layer->SetController(controller);
  controller->RootView = nullptr;
  gCurrentFormPageNode = nullptr;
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

std::string Name(const char *what, const Shot &shot) {
  return std::string("tuning_wizard_") + what + "_" + std::to_string(shot.Width) + "x" + std::to_string(shot.Height) +
         "_" + shot.Language;
}

void Add(const Step &step, const Shot &shot) {
  ScreenShots().push_back({"tuning_wizard", Name(step.Name, shot),
                           [step, shot](ScreenStage &stage) {
                             Prepare(stage, shot);
                             gWizardKind = step.Raid ? 0 : 1;
                             TuningWizardButtonHandler(nullptr, nullptr);
                             FinishIntro();
                             Press(step.Buttons);
                           },
                           shot.Width, shot.Height});
}

struct WizardShots {
  WizardShots() {
    for (const Shot &shot : kLanguages)
      for (const Step &step : kSteps) Add(step, shot);
    for (const Shot &shot : kSizes) {
      Add(kSteps[0], shot);
      Add(kSteps[5], shot);
    }
  }
};
const WizardShots kWizardShots;

}  // namespace
