// The post-manager protocol: the engine's public face during POST, through
// which the platform hands over at the end of POST and other modules show
// messages, boxes and progress. Also the one-member boot-logo protocol that
// shares its handle.
#pragma once

#include "engine/core/companion_protocol.h"
#include "platform/uefi/types.h"

inline constexpr EFI_GUID gPostManagerProtocolGuid = {
    0x8A91B1E1, 0x56C7, 0x4ADC, {0xAB, 0xEB, 0x1C, 0x2C, 0xA1, 0x72, 0x9E, 0xFF}};
inline constexpr EFI_GUID gBootLogoInvalidateProtocolGuid = {
    0x73905351, 0xEB4D, 0x4637, {0xA8, 0x3B, 0xD1, 0xBF, 0x6C, 0x1C, 0x48, 0xEB}};

struct POST_MANAGER_PROTOCOL {
  EFI_STATUS(EFIAPI *Handshake)();
  EFI_STATUS(EFIAPI *DisplayPostMessage)(CHAR16 *Message);
  EFI_STATUS(EFIAPI *DisplayPostMessageEx)(CHAR16 *Message, UINTN Attribute);
  EFI_STATUS(EFIAPI *DisplayBitmapString)(CHAR16 *String, UINTN X, UINTN Y, UINT32 Alignment, UINT32 Foreground,
                                          UINT32 Background);
  EFI_STATUS(EFIAPI *DisplayMessageBox)(CHAR16 *Title, CHAR16 *Message, UINT8 Type, UINT8 *Selection);
  EFI_STATUS(EFIAPI *SwitchToPostScreen)();
  EFI_STATUS(EFIAPI *SetCursorPosition)(UINTN Column, UINTN Row);
  EFI_STATUS(EFIAPI *GetCursorPosition)(UINTN *Column, UINTN *Row);
  EFI_STATUS(EFIAPI *InitProgressBar)(UINTN X, UINTN Y, UINTN Width, UINTN Height, UINTN Steps);
  EFI_STATUS(EFIAPI *StepProgressBar)();
  UINTN(EFIAPI *GetPostStatus)();
  EFI_STATUS(EFIAPI *DisplayInfoBox)(CHAR16 *Title, CHAR16 *Message, UINTN Seconds, EFI_EVENT *Event);
  EFI_STATUS(EFIAPI *SetAttribute)(UINT8 Attribute);
  EFI_STATUS(EFIAPI *DisplayPostMenu)(EFI_HANDLE HiiHandle, UINT16 TitleToken, UINT16 LegendToken, PostMenuItem *Items,
                                      UINT16 Count, UINT16 *Selection);
  EFI_STATUS(EFIAPI *DisplayMessageBoxEx)(CHAR16 *Title, CHAR16 *Message, CHAR16 *Legend, UINT32 Style, UINT8 Type,
                                          UINT16 *Options, UINT16 OptionCount, PostKeyRecord *HotKeys,
                                          UINT16 HotKeyCount, UINT8 *Selection, PostKeyRecord *Key);
  EFI_STATUS(EFIAPI *DisplayPopup)(UINT8 Action, CHAR16 *Title, CHAR16 *Message, CHAR16 *Legend, UINT64 Percent,
                                   void **Handle, PostKeyRecord *Key);
  EFI_STATUS(EFIAPI *GetAttribute)(UINT8 *Attribute);
  EFI_STATUS(EFIAPI *DisplayTextBox)(EFI_HANDLE HiiHandle, UINT16 TitleToken, TextEntryItem *Items, UINT16 Count,
                                     TextEntryFilter Filter);
  EFI_STATUS(EFIAPI *InvalidateBootLogo)();
};
static_assert(sizeof(POST_MANAGER_PROTOCOL) == 19 * 8);

struct BOOT_LOGO_INVALIDATE_PROTOCOL {
  EFI_STATUS(EFIAPI *InvalidateBootLogo)();
};

// A colour of the progress bar, as the graphics output fills with it.
struct ProgressBarColor {
  UINT8 Blue = 0;
  UINT8 Green = 0;
  UINT8 Red = 0;
  UINT8 Reserved = 0;
};

// The POST progress bar over the boot logo.
struct ProgressBarRecord {
  UINT64 X = 0;
  UINT64 Y = 0;
  UINT64 Width = 0;
  UINT64 Height = 0;
  ProgressBarColor *Background = nullptr;
  ProgressBarColor *Frame = nullptr;
  ProgressBarColor *Fill = nullptr;
  UINT64 StepWidth = 0;
  UINT64 Filled = 0;
  UINT8 Visible = 0;
  UINT8 Initialised = 0;
};

extern POST_MANAGER_PROTOCOL gPostManagerProtocol;
extern BOOT_LOGO_INVALIDATE_PROTOCOL gBootLogoInvalidateProtocol;
extern ProgressBarRecord *gProgressRecord;
extern UINT8 gPostMessagesEnabled;

EFI_STATUS AllocateProgressRecord();
void FreeProgressRecord();
// The logo is on screen: the bar shows, with one step when it was set up.
void ShowProgressBarOverLogo();
