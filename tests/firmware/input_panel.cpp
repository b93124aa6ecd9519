// The simulated input panel.
#include "tests/firmware/input_panel.h"

#include <algorithm>
#include <cstring>

#include "tests/firmware/machine.h"

namespace sim {

// The picture size is multiplied as size_t, so large dimensions do not overflow 32 bits on a
// 64-bit host.
SimulatedInputPanel::SimulatedInputPanel(UINT32 width, UINT32 height, INT32 left, INT32 top)
    : Picture(static_cast<size_t>(width) * height), Width(width), Height(height), Left(left), Top(top) {
  // Diagonal stripes that repeat every 8 pixels, so a shifted or wrongly strided copy shows. At
  // most 7 * 0x10 is added to a channel: 0x204060 becomes 0x90B0D0, with no carry between
  // channels.
  for (UINT32 y = 0; y < height; y++)
    for (UINT32 x = 0; x < width; x++) Picture[y * width + x] = 0x00101010u * ((x + y) % 8) + 0x00204060u;
  INPUT_PANEL_PROTOCOL &p = record_.Protocol;
  p.Start = Start;
  // The reserved slots get a real function, so a stray call is recorded and answered instead of
  // jumping through a null pointer.
  p.Reserved1 = p.Reserved2 = p.Reserved5 = p.Reserved6 = p.Reserved15 = Unused;
  p.Show = Show;
  p.Hide = Hide;
  p.SetMode = SetMode;
  p.GetSize = GetSize;
  p.SetPosition = SetPosition;
  p.GetPosition = GetPosition;
  p.SetPointer = SetPointer;
  p.Release = Release;
  p.SetGraphicsOutput = SetGraphicsOutput;
  p.ReadPicture = ReadPicture;
  // Of uses this link to get from the protocol back to the panel. It holds the object's address,
  // so a copied panel would still point to the old one.
  record_.Owner = this;
}

// A null handle makes the machine create a new one. The machine is given a pointer into this
// object, so the panel has to outlive its use. Returns null when the installation fails.
EFI_HANDLE SimulatedInputPanel::Install(Machine &machine) {
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(machine.BootServices()->InstallProtocolInterface(&handle, &gInputPanelProtocolGuid,
                                                                 EFI_NATIVE_INTERFACE, &record_.Protocol)))
    return nullptr;
  return handle;
}

// Works because Protocol is the first member of Record and both share one address. The pointer
// must therefore come from a panel's own record.
SimulatedInputPanel &SimulatedInputPanel::Of(INPUT_PANEL_PROTOCOL *self) {
  return *reinterpret_cast<Record *>(self)->Owner;
}

EFI_STATUS EFIAPI SimulatedInputPanel::Start(INPUT_PANEL_PROTOCOL *self) {
  Of(self).Calls.push_back("Start");
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SimulatedInputPanel::Show(INPUT_PANEL_PROTOCOL *self) {
  Of(self).Calls.push_back("Show");
  // The flag lives in the protocol structure, so code that holds only the protocol can read it
  // too.
  self->Active = 1;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SimulatedInputPanel::Hide(INPUT_PANEL_PROTOCOL *self) {
  Of(self).Calls.push_back("Hide");
  self->Active = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SimulatedInputPanel::Unused(INPUT_PANEL_PROTOCOL *self) {
  Of(self).Calls.push_back("Unused");
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI SimulatedInputPanel::Release(INPUT_PANEL_PROTOCOL *self) {
  Of(self).Calls.push_back("Release");
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SimulatedInputPanel::SetMode(INPUT_PANEL_PROTOCOL *self, InputPanelMode mode) {
  Of(self).Calls.push_back("SetMode");
  Of(self).Mode = mode;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SimulatedInputPanel::GetSize(INPUT_PANEL_PROTOCOL *self, UINT32 *width, UINT32 *height) {
  if (width == nullptr || height == nullptr) return EFI_INVALID_PARAMETER;
  *width = Of(self).Width;
  *height = Of(self).Height;
  return EFI_SUCCESS;
}

// The index is ignored: there is one position for the whole panel. Top comes before left in the
// arguments.
EFI_STATUS EFIAPI SimulatedInputPanel::SetPosition(INPUT_PANEL_PROTOCOL *self, UINT32 index, INT32 top, INT32 left) {
  SimulatedInputPanel &panel = Of(self);
  panel.Calls.push_back("SetPosition");
  panel.Top = top;
  panel.Left = left;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SimulatedInputPanel::GetPosition(INPUT_PANEL_PROTOCOL *self, UINT32 index, INT32 *top, INT32 *left) {
  if (top == nullptr || left == nullptr) return EFI_INVALID_PARAMETER;
  *top = Of(self).Top;
  *left = Of(self).Left;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SimulatedInputPanel::SetPointer(INPUT_PANEL_PROTOCOL *self, CORE_POINTER_PROTOCOL *pointer) {
  // A null pointer is accepted and logged under its own name, so a test can tell giving a pointer
  // from taking it back.
  Of(self).Calls.push_back(pointer != nullptr ? "SetPointer" : "SetPointer(NULL)");
  Of(self).PointerGiven = pointer;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SimulatedInputPanel::SetGraphicsOutput(INPUT_PANEL_PROTOCOL *self,
                                                         EFI_GRAPHICS_OUTPUT_PROTOCOL *output, BOOLEAN enable) {
  SimulatedInputPanel &panel = Of(self);
  // Output and enable flag are stored as given; DrawRect draws only when both are set.
  panel.Calls.push_back(output != nullptr ? "SetGraphicsOutput" : "SetGraphicsOutput(NULL)");
  panel.Output = output;
  panel.OutputEnabled = enable != 0;
  return EFI_SUCCESS;
}

// The buffer must have room for Width * Height pixels, as no size is passed. A call with a null
// buffer is logged before it is refused.
EFI_STATUS EFIAPI SimulatedInputPanel::ReadPicture(INPUT_PANEL_PROTOCOL *self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *buffer) {
  SimulatedInputPanel &panel = Of(self);
  panel.Calls.push_back("ReadPicture");
  if (buffer == nullptr) return EFI_INVALID_PARAMETER;
  memcpy(buffer, panel.Picture.data(), panel.Picture.size() * sizeof(UINT32));
  return EFI_SUCCESS;
}

EFI_STATUS SimulatedInputPanel::DrawAll() { return DrawRect(0, 0, Width, Height); }

// The rectangle is in picture coordinates and must lie inside the picture. The same x and y serve
// as the source position and, moved by Left and Top, as the place on the screen.
EFI_STATUS SimulatedInputPanel::DrawRect(UINT32 x, UINT32 y, UINT32 width, UINT32 height) {
  if (Output == nullptr || !OutputEnabled) return EFI_NOT_READY;
  auto *pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(Picture.data());
  // The last argument is the length of a full picture row in bytes, not of the rectangle. With a
  // Width of 100 it is 400, even for a rectangle 10 pixels wide.
  return Output->Blt(Output, pixels, EfiBltBufferToVideo, x, y, static_cast<UINTN>(Left) + x,
                     static_cast<UINTN>(Top) + y, width, height, Width * sizeof(UINT32));
}

// Without a pointer the outputs stay untouched. The depth value is dropped, and the status of the
// button read is not reported.
EFI_STATUS SimulatedInputPanel::ReadPointer(INT32 &x, INT32 &y, UINT32 &button) {
  if (PointerGiven == nullptr) return EFI_NOT_READY;
  INT32 z = 0;
  const EFI_STATUS status = PointerGiven->GetPosition(PointerGiven, &x, &y, &z);
  PointerGiven->GetButton(PointerGiven, &button);
  return status;
}

// Compares whole names, so "SetPointer" does not count "SetPointer(NULL)".
size_t SimulatedInputPanel::CallCount(const std::string &name) const {
  return static_cast<size_t>(std::count(Calls.begin(), Calls.end(), name));
}

}  // namespace sim
