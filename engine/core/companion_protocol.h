// The companion module's protocol: another module that can take over the
// engine's POST boxes, progress bar and password prompt. Slots take exactly
// the listed arguments; the interface itself is not passed.
#pragma once

#include "platform/uefi/system_table.h"

inline constexpr EFI_GUID gCompanionProtocolGuid = {
    0x113FD31A, 0xBE8B, 0x418B, {0xB0, 0x34, 0x7E, 0xAF, 0xE5, 0xC6, 0x0C, 0x99}};

struct PostKeyRecord;
struct TextEntryItem;
struct PostMenuItem;
using TextEntryFilter = UINT8(EFIAPI *)(UINTN field, CHAR16 character, const CHAR16 *text);

// Ids of the engine values handed over through ShareContextValue.
enum class CompanionContextId : UINT64 {
  EngineHiiHandle = 0,
  Languages = 3,
  GraphicsOutput = 4,
  PostState = 5,
  QuietBoot = 6,
  CompanionWord = 7,
  DisabledBootMarker = 8,
  DisabledDriverMarker = 9,
  BootLogoTable = 12,
  BootLogoTableKey = 13,
};
inline constexpr UINT8 kCompanionShareDirection = 1;

struct COMPANION_PROTOCOL {
  EFI_STATUS(EFIAPI *MessageBox)(CHAR16 *Title, CHAR16 *Message, UINT8 Type, UINT8 *Selection);   // 0
  EFI_STATUS(EFIAPI *InitProgressBar)(UINTN X, UINTN Y, UINTN Width, UINTN Height, UINTN Steps);  // 1
  EFI_STATUS(EFIAPI *StepProgressBar)();                                                          // 2
  EFI_STATUS(EFIAPI *GetPostStatus)();                                                            // 3
  EFI_STATUS(EFIAPI *InfoBox)(CHAR16 *Title, CHAR16 *Message, UINTN Seconds, EFI_EVENT *Event);   // 4
  EFI_STATUS(EFIAPI *PostMenu)(EFI_HANDLE HiiHandle, UINT16 TitleToken, UINT16 LegendToken, PostMenuItem *Items,
                               UINT16 Count, UINT16 *Selection);  // 5
  EFI_STATUS(EFIAPI *MessageBoxEx)(CHAR16 *Title, CHAR16 *Message, CHAR16 *Legend, UINT32 Style, UINT8 Type,
                                   UINT16 *Options, UINT16 OptionCount, PostKeyRecord *HotKeys, UINT16 HotKeyCount,
                                   UINT8 *Selection, PostKeyRecord *Key);  // 6
  EFI_STATUS(EFIAPI *Popup)(UINT8 Action, CHAR16 *Title, CHAR16 *Message, CHAR16 *Legend, UINT64 Percent, void **Handle,
                            PostKeyRecord *Key);  // 7
  EFI_STATUS(EFIAPI *TextBox)(EFI_HANDLE HiiHandle, UINT16 TitleToken, TextEntryItem *Items, UINT16 Count,
                              TextEntryFilter Filter);                                             // 8
  EFI_STATUS(EFIAPI *PasswordEntry)(CHAR16 *Buffer, UINTN Length, UINTN X, UINTN Y, UINTN Flags);  // 9
  EFI_STATUS(EFIAPI *PasswordBox)(UINT16 TitleToken, UINTN Width, UINTN *X, UINTN *Y);             // 10
  EFI_STATUS(EFIAPI *InvalidPassword)(UINTN Width, UINTN Height, UINTN X, UINTN Y, BOOLEAN Wait);  // 11
  EFI_STATUS(EFIAPI *Initialize)(EFI_HANDLE ImageHandle, EFI_SYSTEM_TABLE *SystemTable);           // 12
  EFI_STATUS(EFIAPI *Reserved13)();
  EFI_STATUS(EFIAPI *ShareContextValue)(UINT64 Id, UINT8 Direction, void *First, void *Second);  // 14
  UINTN(EFIAPI *PasswordPrompt)(UINTN AtSetupEntry, UINTN Tries, UINTN Reserved);                // 15
};
static_assert(sizeof(COMPANION_PROTOCOL) == 16 * 8);
