// UEFI load options (the content of Boot#### variables): their layout, the
// reading of one and the making of one.
#pragma once

#include <optional>
#include <span>

#include "platform/pool.h"
#include "platform/uefi/device_path.h"

namespace board {

inline constexpr UINT32 kLoadOptionActive = 0x00000001;

#pragma pack(push, 1)
struct LoadOptionHeader {
  UINT32 Attributes;
  UINT16 FilePathListLength;
};
#pragma pack(pop)
static_assert(sizeof(LoadOptionHeader) == 6);

struct LoadOptionView {
  UINT32 Attributes = 0;
  std::span<const CHAR16> Description;
  std::span<const UINT8> FilePath;
};

std::optional<LoadOptionView> ParseLoadOption(std::span<const UINT8> bytes);

// A new option's bytes: the header, the description and the path.
struct LoadOptionBytes {
  PoolPtr<UINT8> Data;
  UINTN Size = 0;
};
LoadOptionBytes MakeLoadOption(UINT32 attributes, const CHAR16 *description, std::span<const UINT8> filePath);

// "Boot" followed by four hex digits: the option number, else nothing.
std::optional<UINT16> BootOptionNumber(const CHAR16 *name);

// Whether the path names a file inside a firmware volume: an application
// built into the firmware rather than a disk.
bool IsFirmwareFilePath(std::span<const UINT8> path);

}  // namespace board
