// Opening, showing, hiding and routing the pointer to the input panel.
#include "ui/runtime/pointer/input_panel_bridge.h"

#include <new>

#include "engine/core/console_notify.h"
#include "platform/services.h"
#include "ui/runtime/pointer/input_panel_window.h"
#include "ui/runtime/pointer/input_panel_wrappers.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"
#include "ui/runtime/views/view_lifetime.h"

// A non-null panel pointer means the panel has been located and given our interfaces. The window
// and view pointers are set and cleared together, and can be null while the panel is still known.
INPUT_PANEL_PROTOCOL *gInputPanel = nullptr;
CInputPanelWindow *gInputPanelWindow = nullptr;
CView *gInputPanelView = nullptr;
bool gInputPanelShown = false;
bool gInputPanelTemporary = false;
EFI_GRAPHICS_OUTPUT_PROTOCOL gInputPanelGop{};
CORE_POINTER_PROTOCOL gInputPanelPointer{};

namespace {

// The panel sees the real display's mode data, but its Blt ends in our window. The core pointer is
// copied before the two members are replaced; the other way round the copy would overwrite them.
void WrapInterfaces() {
  gInputPanelGop.QueryMode = InputPanelQueryMode;
  gInputPanelGop.SetMode = InputPanelSetMode;
  gInputPanelGop.Blt = InputPanelBlt;
  gInputPanelGop.Mode = gGop != nullptr ? gGop->Mode : nullptr;
  if (gCorePointer != nullptr) gInputPanelPointer = *gCorePointer;
  gInputPanelPointer.GetPosition = InputPanelGetPointerState;
  gInputPanelPointer.GetButton = InputPanelPointerQuery;
}

// The caller makes sure that gInputPanel is set, since it is used here without a test.
void ForgetPanel() {
  gInputPanel->Hide(gInputPanel);
  gInputPanel->SetPointer(gInputPanel, nullptr);
  gInputPanel->SetGraphicsOutput(gInputPanel, nullptr, FALSE);
  gInputPanel = nullptr;
  gInputPanelShown = false;
  gInputPanelTemporary = false;
}

// The page layer, and the window with it, can go while the panel stays.
class CWindowWatch final : public CViewLifetimeObserver {
 public:
  // The watch takes itself off the list once its view dies; MakeWindow adds it again with the next
  // window, so there is one registration for each window.
  void OnViewDying(CView *view) override {
    if (view != gInputPanelView) return;
    gInputPanelView = nullptr;
    gInputPanelWindow = nullptr;
    RemoveViewLifetimeObserver(this);
  }
};

CWindowWatch gWindowWatch;

bool MakeWindow() {
  CView *pageLayer = GetRootController()->GetView();
  if (pageLayer == nullptr) return false;
  auto *window = new (std::nothrow) CInputPanelWindow(pageLayer);
  if (window == nullptr) return false;
  // The view is fetched while our reference still holds the window, because the release below may
  // destroy a window that no view has taken.
  CView *view = window->GetView();
  // The page layer's view holds the window now.
  window->Release();
  if (view == nullptr) return false;
  if (CController *cursor = GetRootController()->Cursor; cursor != nullptr && cursor->GetView() != nullptr)
    cursor->GetView()->BringToFront();
  gInputPanelWindow = window;
  gInputPanelView = view;
  AddViewLifetimeObserver(&gWindowWatch);
  return true;
}

void BringWindowToFront() {
  if (gInputPanelView != nullptr) gInputPanelView->BringToFront();
}

void SendWindowToBack() {
  if (gInputPanelView != nullptr) gInputPanelView->SendToBack();
}

class CInputPanelOverlay final : public CPointerOverlay {
 public:
  // Asking has an effect: the routing also gives the panel its pointer interface or takes it away.
  bool ClaimsPoint(UINT32 x, UINT32 y) override {
    return RouteInputPanelPointer(static_cast<INT32>(x), static_cast<INT32>(y));
  }
};

CInputPanelOverlay gOverlay;

}  // namespace

// The two halves are independent. The panel is located and started once, while the window is made
// again whenever the page layer took the old one with it, so later calls with both present do
// nothing.
EFI_STATUS OpenInputPanel() {
  if (gInputPanel == nullptr) {
    void *panel = nullptr;
    const EFI_STATUS status = gBS->LocateProtocol(&gInputPanelProtocolGuid, nullptr, &panel);
    if (EFI_ERROR(status)) return status;
    gInputPanel = static_cast<INPUT_PANEL_PROTOCOL *>(panel);
    WrapInterfaces();
    gInputPanel->SetPointer(gInputPanel, &gInputPanelPointer);
    gInputPanel->SetGraphicsOutput(gInputPanel, &gInputPanelGop, TRUE);
    gInputPanel->Start(gInputPanel);
  }
  if (gInputPanelWindow == nullptr && !MakeWindow()) {
    gInputPanel->Hide(gInputPanel);
    gInputPanel->Release(gInputPanel);
    gInputPanel->SetGraphicsOutput(gInputPanel, nullptr, FALSE);
    gInputPanel = nullptr;
    return EFI_NOT_FOUND;
  }
  return EFI_SUCCESS;
}

// The panel is shown before Refresh(true) reads its picture back into the window. Without a panel
// or window the call does nothing.
void ShowInputPanel() {
  if (gInputPanelWindow == nullptr || gInputPanelView == nullptr || gInputPanel == nullptr) return;
  gInputPanel->Show(gInputPanel);
  gInputPanelView->SetVisible(true);
  gInputPanelWindow->Refresh(true);
}

EFI_STATUS ToggleInputPanel() {
  const EFI_STATUS status = OpenInputPanel();
  if (EFI_ERROR(status)) return status;
  // The panel's own state decides, not gInputPanelShown, so toggling a panel that SetPointerMode
  // brought up hides it.
  if (gInputPanel->Active != 0) {
    gInputPanel->Hide(gInputPanel);
    SendWindowToBack();
    gInputPanelShown = false;
  } else {
    ShowInputPanel();
    BringWindowToFront();
    gInputPanelShown = true;
  }
  return EFI_SUCCESS;
}

EFI_STATUS SetPointerMode(PointerModeKind kind) {
  const EFI_STATUS status = OpenInputPanel();
  if (EFI_ERROR(status)) return status;
  // Keep matches neither test and leaves the layout alone; hexadecimal entry shares the text
  // layout.
  if (kind == PointerModeKind::Decimal) gInputPanel->SetMode(gInputPanel, InputPanelMode::Decimal);
  if (kind == PointerModeKind::Hexadecimal || kind == PointerModeKind::Text)
    gInputPanel->SetMode(gInputPanel, InputPanelMode::Text);
  // A panel the user toggled on must survive the loss of focus, so it is not marked temporary and
  // RestorePointerMode will not hide it.
  if (gInputPanelShown) {
    BringWindowToFront();
    gInputPanelTemporary = false;
    return EFI_SUCCESS;
  }
  if (gInputPanel->Active == 0) {
    ShowInputPanel();
    BringWindowToFront();
  }
  gInputPanelTemporary = true;
  return EFI_SUCCESS;
}

void RestorePointerMode() {
  // Only a panel shown for an entry box is hidden. The mode is switched off in either case, even
  // when the panel stays up.
  if (gInputPanelTemporary) {
    if (gInputPanel != nullptr) gInputPanel->Hide(gInputPanel);
    gInputPanelTemporary = false;
    SendWindowToBack();
  }
  if (gInputPanel != nullptr) gInputPanel->SetMode(gInputPanel, InputPanelMode::Off);
}

bool InputPanelActive() { return gInputPanel != nullptr && gInputPanel->Active != 0; }

bool InputPanelClaims(INT32 x, INT32 y) {
  if (gInputPanel == nullptr) return false;
  // While the window is dragged by its frame the panel claims nothing, so the drag goes on even
  // when the pointer crosses the picture.
  if (gInputPanelWindow != nullptr && gInputPanelWindow->GetMoveOnPress()) return false;
  INT32 top = 0;
  INT32 left = 0;
  UINT32 width = 0;
  UINT32 height = 0;
  gInputPanel->GetPosition(gInputPanel, 0, &top, &left);
  gInputPanel->GetSize(gInputPanel, &width, &height);
  // The edges belong to the window's frame.
  return left < x && x < left + static_cast<INT32>(width) && top < y && y < top + static_cast<INT32>(height);
}

bool RouteInputPanelPointer(INT32 x, INT32 y) {
  if (gInputPanel == nullptr) return false;
  // The interface is set on each call, so the panel loses the pointer as soon as it leaves the
  // picture or the panel is hidden.
  const bool claimed = gInputPanel->Active != 0 && InputPanelClaims(x, y);
  gInputPanel->SetPointer(gInputPanel, claimed ? &gInputPanelPointer : nullptr);
  return claimed;
}

// The window is kept but hidden, so a later OpenInputPanel only has to locate the panel again. A
// second call finds no panel and returns at once.
void CloseInputPanel() {
  if (gInputPanel == nullptr) return;
  ForgetPanel();
  SendWindowToBack();
  if (gInputPanelView != nullptr) gInputPanelView->SetVisible(false);
}

CPointerOverlay *GetInputPanelOverlay() { return &gOverlay; }
