// The bridge between the platform's input panel and the graphical setup.
// The panel is located on first use and handed two interfaces of ours: a
// Graphics Output whose Blt draws into the panel's window in the view tree,
// and a copy of the core pointer that reports the pointer only while it is
// over the panel's picture. Entry boxes show the panel while they have the
// focus; the page code toggles it; the pointer source asks on every sample
// whether the panel takes the pointer.
#pragma once

#include "platform/uefi/protocols/input_panel.h"
#include "ui/runtime/loop/pointer_source.h"

class CInputPanelWindow;
class CView;

extern INPUT_PANEL_PROTOCOL *gInputPanel;
extern CInputPanelWindow *gInputPanelWindow;
extern CView *gInputPanelView;
// Shown by ToggleInputPanel.
extern bool gInputPanelShown;
// Shown by SetPointerMode, hidden again by RestorePointerMode.
extern bool gInputPanelTemporary;
extern EFI_GRAPHICS_OUTPUT_PROTOCOL gInputPanelGop;
extern CORE_POINTER_PROTOCOL gInputPanelPointer;

// What an entry box asks for when it gains the focus: the kind of value
// typed into it.
enum class PointerModeKind : UINT32 {
  Keep = 0,  // leave the panel's layout as it is
  Decimal = 1,
  Hexadecimal = 2,
  Text = 3,  // texts and passwords
};

// Locates and wraps the panel and makes its window. The locate failure, or
// EFI_NOT_FOUND when no window could be made (the panel is then forgotten).
EFI_STATUS OpenInputPanel();
void ShowInputPanel();
EFI_STATUS ToggleInputPanel();
EFI_STATUS SetPointerMode(PointerModeKind kind);
void RestorePointerMode();
// True when the panel takes the pointer at this absolute screen point.
bool RouteInputPanelPointer(INT32 x, INT32 y);
// Hides the panel, takes our interfaces back and forgets it; the window
// stays in the page layer for a later run.
void CloseInputPanel();

// True while the panel is shown: a click outside an entry (on the panel's
// frame, to move it) leaves it up.
bool InputPanelActive();

// True when (x, y) lies strictly inside the panel's picture and the window
// is not being dragged.
bool InputPanelClaims(INT32 x, INT32 y);

// The pointer source's overlay: the points the panel takes reach no view.
CPointerOverlay *GetInputPanelOverlay();
