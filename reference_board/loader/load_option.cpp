#include "reference_board/loader/load_option.h"

#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "platform/strings.h"

namespace board {
namespace {

inline constexpr UINTN kBootPrefixLength = 4;
inline constexpr UINTN kNumberDigits = 4;
inline constexpr UINTN kDevicePathHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);

std::optional<UINT8> HexDigit(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return static_cast<UINT8>(c - u'0');
  if (c >= u'A' && c <= u'F') return static_cast<UINT8>(c - u'A' + 10);
  if (c >= u'a' && c <= u'f') return static_cast<UINT8>(c - u'a' + 10);
  return std::nullopt;
}

}  // namespace

std::optional<LoadOptionView> ParseLoadOption(std::span<const UINT8> bytes) {
  ByteReader in(bytes);
  LoadOptionView option;
  option.Attributes = in.U32();
  const UINT16 pathSize = in.U16();
  option.Description = in.TerminatedString16();
  option.FilePath = in.Take(pathSize);
  if (!in.Ok()) return std::nullopt;
  return option;
}

LoadOptionBytes MakeLoadOption(UINT32 attributes, const CHAR16 *description, std::span<const UINT8> filePath) {
  LoadOptionBytes option;
  const UINTN descriptionSize = StrSize(description);
  const UINTN size = sizeof(LoadOptionHeader) + descriptionSize + filePath.size();
  option.Data = PoolPtr<UINT8>::Allocate(size);
  if (!option.Data) return option;
  const LoadOptionHeader header{attributes, static_cast<UINT16>(filePath.size())};
  CopyMem(option.Data.get(), &header, sizeof(header));
  CopyMem(option.Data.get() + sizeof(header), description, descriptionSize);
  CopyMem(option.Data.get() + sizeof(header) + descriptionSize, filePath.data(), filePath.size());
  option.Size = size;
  return option;
}

std::optional<UINT16> BootOptionNumber(const CHAR16 *name) {
  if (name == nullptr || StrLen(name) != kBootPrefixLength + kNumberDigits) return std::nullopt;
  if (StrnCmp(name, u"Boot", kBootPrefixLength) != 0) return std::nullopt;
  UINT16 number = 0;
  for (UINTN i = kBootPrefixLength; i < kBootPrefixLength + kNumberDigits; ++i) {
    const std::optional<UINT8> digit = HexDigit(name[i]);
    if (!digit) return std::nullopt;
    number = static_cast<UINT16>(number << 4 | *digit);
  }
  return number;
}

bool IsFirmwareFilePath(std::span<const UINT8> path) {
  ByteReader in(path);
  while (in.Remaining() >= kDevicePathHeaderSize) {
    const UINT8 type = in.U8();
    const UINT8 subType = in.U8();
    const UINT16 length = in.U16();
    if (type == END_DEVICE_PATH_TYPE || length < kDevicePathHeaderSize) return false;
    if (type == MEDIA_DEVICE_PATH && subType == MEDIA_PIWG_FW_FILE_DP) return true;
    in.Skip(length - kDevicePathHeaderSize);
  }
  return false;
}

}  // namespace board
