#include "engine/core/boot/load_option.h"

#include "platform/byte_reader.h"
#include "platform/uefi/device_path.h"

bool IsWellFormedDevicePath(std::span<const UINT8> bytes) {
  ByteReader in(bytes);
  for (;;) {
    const UINT8 type = in.U8();
    const UINT8 subType = in.U8();
    const UINT16 length = in.U16();
    if (!in.Ok() || length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return false;
    in.Skip(length - sizeof(EFI_DEVICE_PATH_PROTOCOL));
    if (!in.Ok()) return false;
    if (type == END_DEVICE_PATH_TYPE && subType == END_ENTIRE_DEVICE_PATH_SUBTYPE) return true;
  }
}

std::optional<LoadOptionView> ParseLoadOption(std::span<const UINT8> bytes) {
  ByteReader in(bytes);
  LoadOptionView option;
  option.Attributes = in.U32();
  const UINT16 pathSize = in.U16();
  option.Description = in.TerminatedString16();
  option.FilePath = in.Take(pathSize);
  option.OptionalData = in.Rest();
  if (!in.Ok() || pathSize == 0 || !IsWellFormedDevicePath(option.FilePath)) return std::nullopt;
  return option;
}
