#include "engine/core/boot/drive_identify.h"

#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "platform/pool.h"

namespace {

constexpr UINTN kAtaModelOffset = 27 * 2;
constexpr UINTN kAtaSerialCapabilitiesOffset = 76 * 2;
constexpr UINT16 kAtaWordNotImplemented = 0xFFFF;
constexpr UINT16 kSataGen1Speed = 1u << 1;
constexpr UINT16 kSataGen2Speed = 1u << 2;
constexpr UINTN kAtaIdentifySize = 512;

constexpr UINTN kNvmeModelOffset = 24;
constexpr UINTN kNvmeIdentifySize = 4096;

constexpr CHAR8 kFirstPrintable = 0x20;
constexpr CHAR8 kLastPrintable = 0x7E;

// Fixed-width text padded with blanks (or cut short by a NUL): trimmed on
// both sides; anything but printable ASCII makes it no name.
std::optional<DriveModel> ModelFromCharacters(const CHAR8 *characters, UINTN count) {
  UINTN length = 0;
  while (length < count && characters[length] != 0) ++length;
  for (UINTN i = 0; i < length; ++i)
    if (characters[i] < kFirstPrintable || characters[i] > kLastPrintable) return std::nullopt;
  UINTN first = 0;
  while (first < length && characters[first] == ' ') ++first;
  while (length > first && characters[length - 1] == ' ') --length;
  if (length == first) return std::nullopt;
  DriveModel model;
  for (UINTN i = first; i < length; ++i) model.Text[i - first] = static_cast<CHAR16>(characters[i]);
  return model;
}

}  // namespace

std::optional<DriveModel> AtaModelName(std::span<const UINT8> identify) {
  ByteReader in(identify);
  in.Skip(kAtaModelOffset);
  CHAR8 characters[kDriveModelLength] = {};
  for (UINTN i = 0; i < kDriveModelLength; i += 2) {
    const UINT16 word = in.U16();
    characters[i] = static_cast<CHAR8>(word >> 8);
    characters[i + 1] = static_cast<CHAR8>(word & 0xFF);
  }
  if (!in.Ok()) return std::nullopt;
  return ModelFromCharacters(characters, kDriveModelLength);
}

bool IsSerialAtaDrive(std::span<const UINT8> identify) {
  ByteReader in(identify);
  in.Skip(kAtaSerialCapabilitiesOffset);
  const UINT16 capabilities = in.U16();
  return in.Ok() && capabilities != kAtaWordNotImplemented && (capabilities & (kSataGen1Speed | kSataGen2Speed)) != 0;
}

std::optional<DriveModel> NvmeModelName(std::span<const UINT8> identify) {
  ByteReader in(identify);
  in.Skip(kNvmeModelOffset);
  const std::span<const UINT8> model = in.Take(kDriveModelLength);
  if (!in.Ok()) return std::nullopt;
  return ModelFromCharacters(reinterpret_cast<const CHAR8 *>(model.data()), model.size());
}

std::optional<DriveModel> DiskInfoModelName(EFI_DISK_INFO_PROTOCOL *diskInfo) {
  if (diskInfo == nullptr || diskInfo->Identify == nullptr) return std::nullopt;
  const bool ata =
      diskInfo->Interface == gEfiDiskInfoIdeInterfaceGuid || diskInfo->Interface == gEfiDiskInfoAhciInterfaceGuid;
  const bool nvme = diskInfo->Interface == gEfiDiskInfoNvmeInterfaceGuid;
  if (!ata && !nvme) return std::nullopt;
  const UINTN capacity = ata ? kAtaIdentifySize : kNvmeIdentifySize;
  PoolPtr<UINT8> buffer(static_cast<UINT8 *>(AllocateZeroPool(capacity)));
  if (!buffer) return std::nullopt;
  auto size = static_cast<UINT32>(capacity);
  if (EFI_ERROR(diskInfo->Identify(diskInfo, buffer.get(), &size))) return std::nullopt;
  // A driver that reports more than the buffer holds is not believed.
  const std::span<const UINT8> data(buffer.get(), size < capacity ? size : capacity);
  return ata ? AtaModelName(data) : NvmeModelName(data);
}
