#include "reference_board/mode_list/mode_list.h"

#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/graphics.h"
#include "reference_board/common/debug_port.h"
#include "reference_board/mode_list/mode_order.h"

namespace board {
namespace {

inline constexpr UINTN kMaxDisplays = 4;

struct Display {
  EFI_GRAPHICS_OUTPUT_PROTOCOL Protocol{};  // first: calls find the display through This
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE Mode{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL *Own = nullptr;
  ModeOrder Order{};
};

Display gDisplays[kMaxDisplays];
UINTN gDisplayCount = 0;
EFI_EVENT gDisplayArrival = nullptr;
void *gDisplayRegistration = nullptr;

Display &Of(EFI_GRAPHICS_OUTPUT_PROTOCOL *This) { return *reinterpret_cast<Display *>(This); }

void Refresh(Display &display) {
  const EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE &own = *display.Own->Mode;
  display.Mode.MaxMode = display.Order.Count;
  display.Mode.Mode = display.Order.Listed(own.Mode);
  display.Mode.Info = own.Info;
  display.Mode.SizeOfInfo = own.SizeOfInfo;
  display.Mode.FrameBufferBase = own.FrameBufferBase;
  display.Mode.FrameBufferSize = own.FrameBufferSize;
}

EFI_STATUS EFIAPI QueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, UINT32 mode, UINTN *sizeOfInfo,
                            EFI_GRAPHICS_OUTPUT_MODE_INFORMATION **info) {
  Display &display = Of(This);
  if (mode >= display.Order.Count) return EFI_INVALID_PARAMETER;
  return display.Own->QueryMode(display.Own, display.Order.DisplayMode[mode], sizeOfInfo, info);
}

EFI_STATUS EFIAPI SetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, UINT32 mode) {
  Display &display = Of(This);
  if (mode >= display.Order.Count) return EFI_UNSUPPORTED;
  const EFI_STATUS status = display.Own->SetMode(display.Own, display.Order.DisplayMode[mode]);
  Refresh(display);
  return status;
}

EFI_STATUS EFIAPI Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *buffer,
                      EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sourceX, UINTN sourceY, UINTN destinationX,
                      UINTN destinationY, UINTN width, UINTN height, UINTN delta) {
  Display &display = Of(This);
  return display.Own->Blt(display.Own, buffer, operation, sourceX, sourceY, destinationX, destinationY, width, height,
                          delta);
}

std::optional<ModeOrder> OrderOf(EFI_GRAPHICS_OUTPUT_PROTOCOL *own) {
  const UINT32 count = own->Mode->MaxMode;
  if (count > kMaxListedModes) return std::nullopt;
  Resolution modes[kMaxListedModes];
  for (UINT32 i = 0; i < count; ++i) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION *info = nullptr;
    if (EFI_ERROR(own->QueryMode(own, i, &size, &info)) || info == nullptr) return std::nullopt;
    modes[i] = Resolution{info->HorizontalResolution, info->VerticalResolution};
    FreePool(info);
  }
  return ReorderModes(std::span<const Resolution>(modes, count), kSetupResolution);
}

void Wrap(EFI_HANDLE handle) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL *own = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiGraphicsOutputProtocolGuid, reinterpret_cast<void **>(&own)))) return;
  if (own->QueryMode == QueryMode || gDisplayCount == kMaxDisplays) return;
  const std::optional<ModeOrder> order = OrderOf(own);
  if (!order) return;

  Display &display = gDisplays[gDisplayCount];
  display.Own = own;
  display.Order = *order;
  display.Protocol.QueryMode = QueryMode;
  display.Protocol.SetMode = SetMode;
  display.Protocol.Blt = Blt;
  display.Protocol.Mode = &display.Mode;
  Refresh(display);
  if (EFI_ERROR(gBS->ReinstallProtocolInterface(handle, &gEfiGraphicsOutputProtocolGuid, own, &display.Protocol)))
    return;
  ++gDisplayCount;
  WriteDebugLine("Board: display modes listed with 1024x768 first");
}

void EFIAPI OnDisplayArrival(EFI_EVENT event, void *context) { WrapDisplays(); }

}  // namespace

void WrapDisplays() {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiGraphicsOutputProtocolGuid, nullptr, &count, handles.out())))
    return;
  for (UINTN i = 0; i < count; ++i) {
    // The console splitter's output has no device path; it takes its modes
    // from the displays under it.
    void *path = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiDevicePathProtocolGuid, &path))) continue;
    Wrap(handles[i]);
  }
}

}  // namespace board

using namespace board;

EFI_STATUS EFIAPI ModeListEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  WrapDisplays();
  // Wrapped displays call into this image, so it stays loaded even when the
  // watch for later displays cannot be set up.
  if (EFI_ERROR(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnDisplayArrival, nullptr, &gDisplayArrival)))
    return EFI_SUCCESS;
  if (EFI_ERROR(gBS->RegisterProtocolNotify(&gEfiGraphicsOutputProtocolGuid, gDisplayArrival, &gDisplayRegistration))) {
    gBS->CloseEvent(gDisplayArrival);
    gDisplayArrival = nullptr;
  }
  return EFI_SUCCESS;
}
