// The platform's variables that the engine's policy hooks read or write:
// their names, vendor GUIDs and the few bytes of "Setup" that the engine
// touches. The variables belong to the platform; only these bytes are
// relied on.
#pragma once

#include <optional>

#include "platform/uefi/types.h"

inline constexpr CHAR16 kSetupVariableName[] = u"Setup";
inline constexpr EFI_GUID kSetupVariableGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};

// Byte offsets in "Setup".
namespace setup_byte {
inline constexpr UINTN TpmSupport = 74;
inline constexpr UINTN CsmRequest = 592;  // nonzero: the user's own CSM choice
inline constexpr UINTN CsmMode = 593;     // 1: legacy boot allowed (CSM on), 2: UEFI only
inline constexpr UINTN BootPolicyFirst = 599;
inline constexpr UINTN BootPolicyLast = 603;
}  // namespace setup_byte

enum class CsmMode : UINT8 {
  Enabled = 1,
  Disabled = 2,
};

// The vendor GUID of "SecureBootSetup" and "SecureVarPresent".
inline constexpr EFI_GUID kSecureBootSetupGuid = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};

// The pending boot-flow request, and its value that opens setup.
inline constexpr CHAR16 kBootFlowVariableName[] = u"BootFlow";
inline constexpr EFI_GUID kBootFlowVariableGuid = {
    0xEF152FB4, 0x7B2F, 0x427D, {0xBD, 0xB4, 0x7E, 0x0A, 0x05, 0x82, 0x6E, 0x64}};
inline constexpr UINT32 kBootFlowFirmwareUi = 4;

inline constexpr UINT32 kVariableBootService = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr UINT32 kVariableRuntime = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr UINT32 kVariableNonVolatile =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// A byte of "Setup" as stored; nothing when the variable cannot be read or
// is too short.
std::optional<UINT8> ReadSetupByte(UINTN offset);
