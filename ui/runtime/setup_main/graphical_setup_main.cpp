#include "ui/runtime/setup_main/graphical_setup_main.h"

#include "engine/core/boot/handshake.h"
#include "engine/core/post_state.h"
#include "engine/core/util/platform_tables.h"
#include "engine/core/util/variables.h"
#include "platform/byte_reader.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/board/board_variables.h"
#include "ui/runtime/dialogs/setup_run_dialogs.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/loop/input_dispatcher.h"
#include "ui/runtime/pictures/view_pictures.h"
#include "ui/runtime/pointer/cursor.h"
#include "ui/runtime/redraw/redraw_manager.h"
#include "ui/runtime/setup_main/boot_menu.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/setup_main/setup_content.h"
#include "ui/runtime/setup_main/setup_fonts.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

// Boot modes of the hand-off HOB that open the flash tool instead of the pages.
enum class BootMode : UINT32 {
  FlashUpdate = 18,
  Recovery = 32,
};
// The hand-off HOB: the generic header, its version, then the boot mode.
constexpr UINTN kHandoffBootModeOffset = 12;

// The tooltip's text height at 1024 x 768.
constexpr float kTooltipTextSize = 12.0f;

CView *gRootView = nullptr;
CView *gPageLayer = nullptr;

void SizeToScreen(CView *view) {
  view->SetWidth(static_cast<INT32>(gScreenWidth));
  view->SetHeight(static_cast<INT32>(gScreenHeight));
}

// Made on the first run; a later run resizes them to its mode.
void PrepareRootViews() {
  CRootController *rootController = GetRootController();
  if (gRootView == nullptr) {
    UseImageCacheForViews();
    gRootView = new CView(nullptr);
    gPageLayer = new CView(gRootView);
    gPageLayer->SetController(rootController);
    // Above the page layer, so that both stay on top of every page; the
    // root controller keeps the reference each comes with.
    rootController->Tooltip = new CLabelBox(gRootView, static_cast<INT32>(gScaleY * kTooltipTextSize));
    rootController->Cursor = CreateCursorView(gRootView);
  } else if (rootController->Tooltip != nullptr) {
    // The text follows this run's scale.
    rootController->Tooltip->Label()->textSize = static_cast<INT32>(gScaleY * kTooltipTextSize);
  }
  SizeToScreen(gRootView);
  SizeToScreen(gPageLayer);
  gRootView->SetRenderRequest(false);
  rootController->RootView = gRootView;
  rootController->ScreenWidth = gScreenWidth;
  rootController->ScreenHeight = gScreenHeight;
}

void PrepareRedraw() {
  CRedrawManager *redraw = GetRedrawManager();
  redraw->Attach(gRootView);
  CController *cursor = GetRootController()->Cursor;
  redraw->SetCursorView(cursor != nullptr ? cursor->GetView() : nullptr);
  CLabelBox *tooltip = GetRootController()->Tooltip;
  redraw->SetTooltipView(tooltip != nullptr ? tooltip->GetView() : nullptr);
  redraw->MoveCursor(static_cast<INT32>(gScreenWidth / 2), static_cast<INT32>(gScreenHeight / 2));
}

void PrepareHitRoot() {
  CInputDispatcher *dispatcher = GetInputDispatcher();
  if (dispatcher->HitRoot() != gPageLayer) dispatcher->PushHitRoot(gPageLayer);
}

bool FlashToolBoot() {
  void *hob = GetEfiConfigurationTable(nullptr, &gEfiHobListGuid);
  if (hob == nullptr) return false;
  const auto *header = static_cast<const EFI_HOB_GENERIC_HEADER *>(hob);
  if (header->HobType != EFI_HOB_TYPE_HANDOFF) return false;
  ByteReader in(hob, header->HobLength);
  in.Seek(kHandoffBootModeOffset);
  const auto mode = static_cast<BootMode>(in.U32());
  return in.Ok() && (mode == BootMode::FlashUpdate || mode == BootMode::Recovery);
}

bool UpdateRequested() {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(
      static_cast<UINT8 *>(ReadVariableAlloc(kEnterUpdateName, &kEnterUpdateGuid, &attributes, &size)));
  return value && size == sizeof(UINT8) && value[0] == kEnterUpdateRequested;
}

}  // namespace

CView *GetSetupRootView() { return gRootView; }

CView *GetSetupPageLayer() { return gPageLayer; }

void GraphicalSetupMain() {
  PrepareRootViews();
  PrepareRedraw();
  PrepareHitRoot();
  CSetupContent *content = GetSetupContent();
  if (content != nullptr) content->BuildStaticPages(gPageLayer);
  LoadSetupFonts();
  if (content == nullptr) return;
  ConnectRunDialogs();

  if (gPostState == PostState::BootMenuRequested) {
    gEnterSetup = 0;
    RunBootMenuFromSetup(*content);
    gEnterSetup = 1;
  }
  gPostState = PostState::GraphicalSetup;
  gSetupPagesFailed = false;
  if (FlashToolBoot()) {
    content->EnterFlashTool();
  } else {
    content->EnterSetupPages();
    // Pages that could not be loaded leave nothing to show or to leave by.
    if (gSetupPagesFailed) {
      content->OnSetupEnded();
      DisconnectRunDialogs();
      return;
    }
  }
  if (UpdateRequested()) content->EnterFlashTool();

  GetEventLoop()->Run();
  content->OnSetupEnded();
  DisconnectRunDialogs();
}
