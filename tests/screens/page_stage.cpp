#include "tests/screens/page_stage.h"

#include "engine/core/language_table.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/title_strings.h"
#include "platform/services.h"
#include "tests/engine_util/hii_packages.h"
#include "ui/runtime/loop/input_dispatcher.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/views/root_controller.h"

namespace {

constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
// The tooltip's text height at the design size, as the setup's start has it.
constexpr float kTooltipTextSize = 12.0f;

}  // namespace

CView *PreparePageStage(ScreenStage &stage) {
  // The rig's machine does not load the driver's strings itself.
  if (gEngineHiiHandle == nullptr && !EFI_ERROR(LocateHiiProtocols()))
    gEngineHiiHandle = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_ENGINE_HPK));
  // The title and version lines are completed once the languages are known,
  // as the setup's launch does.
  if (gLanguages == nullptr && !EFI_ERROR(BuildLanguageTable())) FillTitleAndVersionStrings();
  ResetShownPages();
  gScreenWidth = static_cast<UINT32>(stage.Width());
  gScreenHeight = static_cast<UINT32>(stage.Height());
  gScaleX = static_cast<float>(stage.Width()) / kDesignWidth;
  gScaleY = static_cast<float>(stage.Height()) / kDesignHeight;
  CView *layer = stage.Panel(0, 0, stage.Width(), stage.Height());
  CRootController *controller = GetRootController();
  controller->AddRef();
  layer->SetController(controller);
  controller->RootView = nullptr;
  // A hidden tooltip over the layer, as the setup's root view holds one; the
  // stage takes it down with the shot.
  controller->Tooltip = new CLabelBox(stage.Page(), static_cast<INT32>(gScaleY * kTooltipTextSize));
  gCurrentFormPageNode = nullptr;
  gLastShownPageNode = nullptr;
  // Focus goes where the setup's input puts it, and shows as it does there.
  CInputDispatcher *dispatcher = GetInputDispatcher();
  if (dispatcher->HitRoot() != layer) dispatcher->PushHitRoot(layer);
  return layer;
}
