#include "board/front_page/boot_option_class.h"

#include <span>

#include "engine/core/boot/boot_option_list.h"
#include "platform/byte_reader.h"

namespace {

constexpr UINT8 kBbsBbsSubtype = 0x01;
enum class BbsDeviceType : UINT16 { Floppy = 1, CdRom = 3, Usb = 5 };

}  // namespace

BootOptionClass ClassifyBootOption(UINT16 optionNumber) {
  const BootOption *option = FindBootOption(optionNumber);
  if (option == nullptr || option->DevicePath == nullptr) return BootOptionClass::HardDisk;
  ByteReader path(std::span<const UINT8>(reinterpret_cast<const UINT8 *>(option->DevicePath), option->DevicePathSize));
  const UINT8 type = path.U8();
  const UINT8 subtype = path.U8();
  path.U16();  // length
  if (!path.Ok()) return BootOptionClass::HardDisk;
  if (type == BBS_DEVICE_PATH && subtype == kBbsBbsSubtype) {
    const UINT16 device = path.U16();
    if (!path.Ok()) return BootOptionClass::HardDisk;
    switch (static_cast<BbsDeviceType>(device)) {
      case BbsDeviceType::Floppy:
        return BootOptionClass::Floppy;
      case BbsDeviceType::CdRom:
        return BootOptionClass::Optical;
      case BbsDeviceType::Usb:
        return BootOptionClass::Usb;
      default:
        return BootOptionClass::HardDisk;
    }
  }
  if (type == MEDIA_DEVICE_PATH && (subtype == MEDIA_HARDDRIVE_DP || subtype == MEDIA_CDROM_DP))
    return BootOptionClass::Optical;
  return BootOptionClass::HardDisk;
}
