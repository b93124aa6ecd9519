// The engine's own setup variable: the user and administrator passwords and
// the quiet-boot byte, as stored in NVRAM.
#pragma once

#include <optional>

#include "platform/uefi/types.h"

inline constexpr CHAR16 kEngineSetupVariableName[] = u"QorQvtSetup";
inline constexpr EFI_GUID kEngineSetupVariableGuid = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
inline constexpr UINTN kEngineSetupVariableSize = 81;
inline constexpr UINTN kQuietBootOffset = 80;
inline constexpr UINTN kPasswordCharacters = 20;
inline constexpr UINTN kPasswordBytes = kPasswordCharacters * sizeof(CHAR16);

enum class QuietBootMode : UINT8 {
  TextScreen = 0,
  Logo = 1,
  ScaledLogo = 2,
};

#pragma pack(push, 1)
// A password field holds the typed text in upper case or its encoding,
// zero-filled; all zero means no password is installed.
struct EngineSetupVariable {
  CHAR16 UserPassword[kPasswordCharacters];
  CHAR16 AdminPassword[kPasswordCharacters];
  UINT8 QuietBoot;
};
#pragma pack(pop)
static_assert(sizeof(EngineSetupVariable) == kEngineSetupVariableSize);
static_assert(__builtin_offsetof(EngineSetupVariable, QuietBoot) == kQuietBootOffset);

// The variable when it exists with both password fields (a missing
// quiet-boot byte reads as 0) and no more than its size.
std::optional<EngineSetupVariable> ReadEngineSetupVariable();
