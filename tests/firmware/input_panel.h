// A platform input panel for host tests: a picture of a given size at a
// screen position that it draws through whatever Graphics Output it was
// handed and whose pointer it reads through the pointer it was handed, the
// way a real panel does. It records the calls made to it.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/protocols/input_panel.h"

namespace sim {

class Machine;

class SimulatedInputPanel {
 public:
  SimulatedInputPanel(UINT32 width, UINT32 height, INT32 left, INT32 top);
  SimulatedInputPanel(const SimulatedInputPanel &) = delete;
  SimulatedInputPanel &operator=(const SimulatedInputPanel &) = delete;

  // Installs the protocol on a new handle of the machine.
  EFI_HANDLE Install(Machine &machine);
  INPUT_PANEL_PROTOCOL *Protocol() { return &record_.Protocol; }

  // The picture the panel reports through ReadPicture and draws.
  std::vector<UINT32> Picture;
  UINT32 Width = 0;
  UINT32 Height = 0;
  INT32 Left = 0;
  INT32 Top = 0;
  InputPanelMode Mode = InputPanelMode::Off;
  EFI_GRAPHICS_OUTPUT_PROTOCOL *Output = nullptr;
  bool OutputEnabled = false;
  CORE_POINTER_PROTOCOL *PointerGiven = nullptr;
  // Every member call by name ("Start", "Show", "SetPointer", ...).
  std::vector<std::string> Calls;

  bool Active() const { return record_.Protocol.Active != 0; }
  // Draws the whole picture, or one rectangle of it, through Output.
  EFI_STATUS DrawAll();
  EFI_STATUS DrawRect(UINT32 x, UINT32 y, UINT32 width, UINT32 height);
  // Reads the pointer it was handed: the status of the position read.
  EFI_STATUS ReadPointer(INT32 &x, INT32 &y, UINT32 &button);
  size_t CallCount(const std::string &name) const;

 private:
  struct Record {
    INPUT_PANEL_PROTOCOL Protocol{};
    SimulatedInputPanel *Owner = nullptr;
  };
  static SimulatedInputPanel &Of(INPUT_PANEL_PROTOCOL *self);
  static EFI_STATUS EFIAPI Start(INPUT_PANEL_PROTOCOL *self);
  static EFI_STATUS EFIAPI Show(INPUT_PANEL_PROTOCOL *self);
  static EFI_STATUS EFIAPI Hide(INPUT_PANEL_PROTOCOL *self);
  static EFI_STATUS EFIAPI Unused(INPUT_PANEL_PROTOCOL *self);
  static EFI_STATUS EFIAPI Release(INPUT_PANEL_PROTOCOL *self);
  static EFI_STATUS EFIAPI SetMode(INPUT_PANEL_PROTOCOL *self, InputPanelMode mode);
  static EFI_STATUS EFIAPI GetSize(INPUT_PANEL_PROTOCOL *self, UINT32 *width, UINT32 *height);
  static EFI_STATUS EFIAPI SetPosition(INPUT_PANEL_PROTOCOL *self, UINT32 index, INT32 top, INT32 left);
  static EFI_STATUS EFIAPI GetPosition(INPUT_PANEL_PROTOCOL *self, UINT32 index, INT32 *top, INT32 *left);
  static EFI_STATUS EFIAPI SetPointer(INPUT_PANEL_PROTOCOL *self, CORE_POINTER_PROTOCOL *pointer);
  static EFI_STATUS EFIAPI SetGraphicsOutput(INPUT_PANEL_PROTOCOL *self, EFI_GRAPHICS_OUTPUT_PROTOCOL *output,
                                             BOOLEAN enable);
  static EFI_STATUS EFIAPI ReadPicture(INPUT_PANEL_PROTOCOL *self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *buffer);

  Record record_;
};

}  // namespace sim
