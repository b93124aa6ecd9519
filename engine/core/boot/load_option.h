// The layout of a UEFI load option (the content of Boot#### and Driver####
// variables) and its bounded parse.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/types.h"

inline constexpr UINT32 kLoadOptionActive = 0x00000001;
inline constexpr UINT32 kLoadOptionHidden = 0x00000008;

#pragma pack(push, 1)
struct LoadOptionHeader {
  UINT32 Attributes;
  UINT16 FilePathListLength;
};
#pragma pack(pop)
static_assert(sizeof(LoadOptionHeader) == 6);

struct LoadOptionView {
  UINT32 Attributes = 0;
  std::span<const CHAR16> Description;  // without the terminator
  std::span<const UINT8> FilePath;      // the whole FilePathList
  std::span<const UINT8> OptionalData;
};

// The option's parts, or nothing when a length runs past the variable or
// the first path is not a well-formed device path ending inside the list.
std::optional<LoadOptionView> ParseLoadOption(std::span<const UINT8> bytes);

// Whether bytes hold a chain of whole device-path nodes ending in an
// end-entire node, each node at least a header long.
bool IsWellFormedDevicePath(std::span<const UINT8> bytes);
