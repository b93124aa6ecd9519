// The members of the interfaces the input panel is given: Graphics Output
// calls that land in the panel's window, and pointer reads that answer only
// over the panel's picture.
#pragma once

#include "platform/uefi/protocols/console.h"
#include "platform/uefi/protocols/graphics.h"

EFI_STATUS EFIAPI InputPanelQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, UINT32 ModeNumber, UINTN *SizeOfInfo,
                                      EFI_GRAPHICS_OUTPUT_MODE_INFORMATION **Info);
EFI_STATUS EFIAPI InputPanelSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, UINT32 ModeNumber);
EFI_STATUS EFIAPI InputPanelBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *BltBuffer,
                                EFI_GRAPHICS_OUTPUT_BLT_OPERATION BltOperation, UINTN SourceX, UINTN SourceY,
                                UINTN DestinationX, UINTN DestinationY, UINTN Width, UINTN Height, UINTN Delta);

EFI_STATUS EFIAPI InputPanelGetPointerState(CORE_POINTER_PROTOCOL *This, INT32 *X, INT32 *Y, INT32 *Buttons);
EFI_STATUS EFIAPI InputPanelPointerQuery(CORE_POINTER_PROTOCOL *This, UINT32 *Value);
