// Console protocols: simple text input and output, the extended input, the
// console-control switch, and the firmware core's key-code and pointer
// protocols that the graphical setup reads its input through.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gEfiSimpleTextInProtocolGuid = {
    0x387477C1, 0x69C7, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
inline constexpr EFI_GUID gEfiSimpleTextOutProtocolGuid = {
    0x387477C2, 0x69C7, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
inline constexpr EFI_GUID gEfiSimpleTextInputExProtocolGuid = {
    0xDD9E7534, 0x7762, 0x4698, {0x8C, 0x14, 0xF5, 0x85, 0x17, 0xA6, 0x25, 0xAA}};
inline constexpr EFI_GUID gEfiConsoleControlProtocolGuid = {
    0xF42F7782, 0x012E, 0x4C12, {0x99, 0x56, 0x49, 0xF9, 0x43, 0x04, 0xF7, 0x21}};
inline constexpr EFI_GUID gEfiSimplePointerProtocolGuid = {
    0x31878C87, 0x0B75, 0x11D5, {0x9A, 0x4F, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
inline constexpr EFI_GUID gCoreKeyCodeProtocolGuid = {
    0x0ADFB62D, 0xFF74, 0x484C, {0x89, 0x44, 0xF8, 0x5C, 0x4B, 0xEA, 0x87, 0xA8}};
inline constexpr EFI_GUID gCorePointerProtocolGuid = {
    0xC7A7030C, 0xC3D8, 0x45EE, {0xBE, 0xD9, 0x5D, 0x9E, 0x76, 0x76, 0x29, 0x53}};

struct EFI_INPUT_KEY {
  UINT16 ScanCode;
  CHAR16 UnicodeChar;
};

// Scan codes.
inline constexpr UINT16 SCAN_NULL = 0x00;
inline constexpr UINT16 SCAN_UP = 0x01;
inline constexpr UINT16 SCAN_DOWN = 0x02;
inline constexpr UINT16 SCAN_RIGHT = 0x03;
inline constexpr UINT16 SCAN_LEFT = 0x04;
inline constexpr UINT16 SCAN_HOME = 0x05;
inline constexpr UINT16 SCAN_END = 0x06;
inline constexpr UINT16 SCAN_INSERT = 0x07;
inline constexpr UINT16 SCAN_DELETE = 0x08;
inline constexpr UINT16 SCAN_PAGE_UP = 0x09;
inline constexpr UINT16 SCAN_PAGE_DOWN = 0x0A;
inline constexpr UINT16 SCAN_F1 = 0x0B;
inline constexpr UINT16 SCAN_F2 = 0x0C;
inline constexpr UINT16 SCAN_F3 = 0x0D;
inline constexpr UINT16 SCAN_F4 = 0x0E;
inline constexpr UINT16 SCAN_F5 = 0x0F;
inline constexpr UINT16 SCAN_F6 = 0x10;
inline constexpr UINT16 SCAN_F7 = 0x11;
inline constexpr UINT16 SCAN_F8 = 0x12;
inline constexpr UINT16 SCAN_F9 = 0x13;
inline constexpr UINT16 SCAN_F10 = 0x14;
inline constexpr UINT16 SCAN_F11 = 0x15;
inline constexpr UINT16 SCAN_F12 = 0x16;
inline constexpr UINT16 SCAN_ESC = 0x17;

// Shift and toggle states of the extended input.
inline constexpr UINT32 EFI_SHIFT_STATE_VALID = 0x80000000;
inline constexpr UINT32 EFI_RIGHT_SHIFT_PRESSED = 0x00000001;
inline constexpr UINT32 EFI_LEFT_SHIFT_PRESSED = 0x00000002;
inline constexpr UINT32 EFI_RIGHT_CONTROL_PRESSED = 0x00000004;
inline constexpr UINT32 EFI_LEFT_CONTROL_PRESSED = 0x00000008;
inline constexpr UINT32 EFI_RIGHT_ALT_PRESSED = 0x00000010;
inline constexpr UINT32 EFI_LEFT_ALT_PRESSED = 0x00000020;
inline constexpr UINT32 EFI_RIGHT_LOGO_PRESSED = 0x00000040;
inline constexpr UINT32 EFI_LEFT_LOGO_PRESSED = 0x00000080;
inline constexpr UINT32 EFI_MENU_KEY_PRESSED = 0x00000100;
inline constexpr UINT32 EFI_SYS_REQ_PRESSED = 0x00000200;
inline constexpr UINT8 EFI_TOGGLE_STATE_VALID = 0x80;
inline constexpr UINT8 EFI_KEY_STATE_EXPOSED = 0x40;
inline constexpr UINT8 EFI_SCROLL_LOCK_ACTIVE = 0x01;
inline constexpr UINT8 EFI_NUM_LOCK_ACTIVE = 0x02;
inline constexpr UINT8 EFI_CAPS_LOCK_ACTIVE = 0x04;

struct EFI_KEY_STATE {
  UINT32 KeyShiftState;
  UINT8 KeyToggleState;
};

struct EFI_KEY_DATA {
  EFI_INPUT_KEY Key;
  EFI_KEY_STATE KeyState;
};

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
  EFI_STATUS(EFIAPI *Reset)(EFI_SIMPLE_TEXT_INPUT_PROTOCOL *This, BOOLEAN ExtendedVerification);
  EFI_STATUS(EFIAPI *ReadKeyStroke)(EFI_SIMPLE_TEXT_INPUT_PROTOCOL *This, EFI_INPUT_KEY *Key);
  EFI_EVENT WaitForKey;
};

using EFI_KEY_NOTIFY_FUNCTION = EFI_STATUS(EFIAPI *)(EFI_KEY_DATA *KeyData);

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
  EFI_STATUS(EFIAPI *Reset)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *This, BOOLEAN ExtendedVerification);
  EFI_STATUS(EFIAPI *ReadKeyStrokeEx)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *This, EFI_KEY_DATA *KeyData);
  EFI_EVENT WaitForKeyEx;
  EFI_STATUS(EFIAPI *SetState)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *This, UINT8 *KeyToggleState);
  EFI_STATUS(EFIAPI *RegisterKeyNotify)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *This, EFI_KEY_DATA *KeyData,
                                        EFI_KEY_NOTIFY_FUNCTION KeyNotificationFunction, void **NotifyHandle);
  EFI_STATUS(EFIAPI *UnregisterKeyNotify)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *This, void *NotificationHandle);
};

struct SIMPLE_TEXT_OUTPUT_MODE {
  INT32 MaxMode;
  INT32 Mode;
  INT32 Attribute;
  INT32 CursorColumn;
  INT32 CursorRow;
  BOOLEAN CursorVisible;
};

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
  EFI_STATUS(EFIAPI *Reset)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *This, BOOLEAN ExtendedVerification);
  EFI_STATUS(EFIAPI *OutputString)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *This, const CHAR16 *String);
  EFI_STATUS(EFIAPI *TestString)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *This, const CHAR16 *String);
  EFI_STATUS(EFIAPI *QueryMode)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *This, UINTN ModeNumber, UINTN *Columns, UINTN *Rows);
  EFI_STATUS(EFIAPI *SetMode)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *This, UINTN ModeNumber);
  EFI_STATUS(EFIAPI *SetAttribute)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *This, UINTN Attribute);
  EFI_STATUS(EFIAPI *ClearScreen)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *This);
  EFI_STATUS(EFIAPI *SetCursorPosition)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *This, UINTN Column, UINTN Row);
  EFI_STATUS(EFIAPI *EnableCursor)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *This, BOOLEAN Visible);
  SIMPLE_TEXT_OUTPUT_MODE *Mode;
};

enum EFI_CONSOLE_CONTROL_SCREEN_MODE : UINT32 {
  EfiConsoleControlScreenText,
  EfiConsoleControlScreenGraphics,
  EfiConsoleControlScreenMaxValue
};

struct EFI_CONSOLE_CONTROL_PROTOCOL {
  EFI_STATUS(EFIAPI *GetMode)(EFI_CONSOLE_CONTROL_PROTOCOL *This, EFI_CONSOLE_CONTROL_SCREEN_MODE *Mode,
                              BOOLEAN *GopUgaExists, BOOLEAN *StdInLocked);
  EFI_STATUS(EFIAPI *SetMode)(EFI_CONSOLE_CONTROL_PROTOCOL *This, EFI_CONSOLE_CONTROL_SCREEN_MODE Mode);
  EFI_STATUS(EFIAPI *LockStdIn)(EFI_CONSOLE_CONTROL_PROTOCOL *This, CHAR16 *Password);
};

struct EFI_SIMPLE_POINTER_STATE {
  INT32 RelativeMovementX;
  INT32 RelativeMovementY;
  INT32 RelativeMovementZ;
  BOOLEAN LeftButton;
  BOOLEAN RightButton;
};

struct EFI_SIMPLE_POINTER_MODE {
  UINT64 ResolutionX;
  UINT64 ResolutionY;
  UINT64 ResolutionZ;
  BOOLEAN LeftButton;
  BOOLEAN RightButton;
};

struct EFI_SIMPLE_POINTER_PROTOCOL {
  EFI_STATUS(EFIAPI *Reset)(EFI_SIMPLE_POINTER_PROTOCOL *This, BOOLEAN ExtendedVerification);
  EFI_STATUS(EFIAPI *GetState)(EFI_SIMPLE_POINTER_PROTOCOL *This, EFI_SIMPLE_POINTER_STATE *State);
  EFI_EVENT WaitForInput;
  EFI_SIMPLE_POINTER_MODE *Mode;
};

// The key as the firmware core's key-code protocol delivers it: the
// extended key data, then bytes the core passes through.
#pragma pack(push, 1)
struct KeyRecord {
  UINT16 ScanCode;
  CHAR16 UnicodeChar;
  UINT32 ShiftState;
  UINT8 ToggleState;
  UINT8 PassThrough[11];
};
#pragma pack(pop)
static_assert(sizeof(KeyRecord) == 20);

// The firmware core's key-code protocol, published on the console-input
// handle: one read and the event that signals a pending key.
struct CORE_KEY_CODE_PROTOCOL {
  EFI_STATUS(EFIAPI *ReadKey)(CORE_KEY_CODE_PROTOCOL *This, KeyRecord *Key);
  EFI_EVENT WaitForKey;
};

// Button codes of the core pointer protocol's button read.
enum class CorePointerButton : UINT32 {
  Right = 1,
  Middle = 4,
  Left = 6,
  WheelUp = 7,
  WheelDown = 10,
};

// The firmware core's pointer protocol. Every member takes the interface
// first; slots the setup never calls are left unnamed but keep their place.
struct CORE_POINTER_PROTOCOL {
  using Simple = EFI_STATUS(EFIAPI *)(CORE_POINTER_PROTOCOL *This);
  Simple Reserved0;
  Simple Refresh;                                                                                        // 1
  EFI_STATUS(EFIAPI *SetArea)(CORE_POINTER_PROTOCOL *This, UINT32 X0, UINT32 Y0, UINT32 X1, UINT32 Y1);  // 2
  Simple Enable;                                                                                         // 3
  Simple Disable;                                                                                        // 4
  Simple Reserved5;
  EFI_STATUS(EFIAPI *GetPosition)(CORE_POINTER_PROTOCOL *This, INT32 *X, INT32 *Y, INT32 *Z);  // 6
  Simple Reserved7;
  EFI_STATUS(EFIAPI *SetMode)(CORE_POINTER_PROTOCOL *This, UINT32 Mode);     // 8
  EFI_STATUS(EFIAPI *GetButton)(CORE_POINTER_PROTOCOL *This, UINT32 *Code);  // 9
  Simple Reserved10;
  Simple Reserved11;
  Simple Hide;  // 12
  Simple Reserved13;
  Simple Reserved14;
  Simple Reserved15;
  EFI_STATUS(EFIAPI *SetInputMode)(CORE_POINTER_PROTOCOL *This, UINT32 Mode);  // 16
  Simple Reserved17;
  Simple Reserved18;
  BOOLEAN(EFIAPI *IsBusy)(CORE_POINTER_PROTOCOL *This);  // 19
  Simple Poll;                                           // 20
};
static_assert(offsetof(CORE_POINTER_PROTOCOL, GetPosition) == 48);
static_assert(offsetof(CORE_POINTER_PROTOCOL, GetButton) == 72);
static_assert(offsetof(CORE_POINTER_PROTOCOL, Poll) == 160);
