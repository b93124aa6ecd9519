// The platform's input panel: an on-screen keyboard or pad that draws
// itself through a Graphics Output interface and reads a pointer. The
// setup hosts it in a window of its own, handing it interfaces that draw
// into that window and report the pointer only over it.
#pragma once

#include "platform/uefi/protocols/console.h"
#include "platform/uefi/protocols/graphics.h"

inline constexpr EFI_GUID gInputPanelProtocolGuid = {
    0x96FD60F3, 0x0BC8, 0x4A11, {0x84, 0xF1, 0x2E, 0xB1, 0xCB, 0x5B, 0xA5, 0xA3}};

// Layouts the panel offers; what they look like is the panel's own.
enum class InputPanelMode : UINT32 {
  Off = 0,
  Decimal = 1,  // decimal digits
  Text = 3,     // letters and digits: texts and hexadecimal numbers
};

// Members the setup never calls are unnamed but keep their place.
struct INPUT_PANEL_PROTOCOL {
  using Simple = EFI_STATUS(EFIAPI *)(INPUT_PANEL_PROTOCOL *This);
  Simple Start;  // once the interfaces are handed over
  Simple Reserved1;
  Simple Reserved2;
  Simple Show;
  Simple Hide;
  Simple Reserved5;
  Simple Reserved6;
  EFI_STATUS(EFIAPI *SetMode)(INPUT_PANEL_PROTOCOL *This, InputPanelMode Mode);
  EFI_STATUS(EFIAPI *GetSize)(INPUT_PANEL_PROTOCOL *This, UINT32 *Width, UINT32 *Height);
  // The screen position of the panel's picture; Index is always 0.
  EFI_STATUS(EFIAPI *SetPosition)(INPUT_PANEL_PROTOCOL *This, UINT32 Index, INT32 Top, INT32 Left);
  EFI_STATUS(EFIAPI *GetPosition)(INPUT_PANEL_PROTOCOL *This, UINT32 Index, INT32 *Top, INT32 *Left);
  // The pointer the panel reads, or NULL while the pointer is elsewhere.
  EFI_STATUS(EFIAPI *SetPointer)(INPUT_PANEL_PROTOCOL *This, CORE_POINTER_PROTOCOL *Pointer);
  UINT8 Active;  // non-zero while shown
  UINT8 Reserved97[7];
  Simple Release;
  EFI_STATUS(EFIAPI *SetGraphicsOutput)(INPUT_PANEL_PROTOCOL *This, EFI_GRAPHICS_OUTPUT_PROTOCOL *Output,
                                        BOOLEAN Enable);
  Simple Reserved15;
  // Fills the caller's Width x Height pixels (GetSize) with the panel's picture.
  EFI_STATUS(EFIAPI *ReadPicture)(INPUT_PANEL_PROTOCOL *This, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *Buffer);
};
static_assert(offsetof(INPUT_PANEL_PROTOCOL, Show) == 24);
static_assert(offsetof(INPUT_PANEL_PROTOCOL, SetMode) == 56);
static_assert(offsetof(INPUT_PANEL_PROTOCOL, SetPointer) == 88);
static_assert(offsetof(INPUT_PANEL_PROTOCOL, Active) == 96);
static_assert(offsetof(INPUT_PANEL_PROTOCOL, Release) == 104);
static_assert(offsetof(INPUT_PANEL_PROTOCOL, SetGraphicsOutput) == 112);
static_assert(offsetof(INPUT_PANEL_PROTOCOL, ReadPicture) == 128);
