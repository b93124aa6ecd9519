#include "engine/core/boot/device_path_text.h"

#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {

constexpr UINT8 HW_PCCARD_DP = 0x02;
constexpr UINT8 HW_VENDOR_DP = 0x04;
constexpr UINT8 MSG_ATAPI_DP = 0x01;
constexpr UINT8 MSG_SCSI_DP = 0x02;
constexpr UINT8 MSG_VENDOR_DP = 0x0A;
constexpr UINT8 MEDIA_CDROM_DP = 0x02;
constexpr UINT8 MEDIA_VENDOR_DP = 0x03;
constexpr UINT8 kSignatureMbr = 1;
constexpr UINT8 kSignatureGuid = 2;
constexpr UINTN kNodeTextCapacity = 128;

void HardDriveText(ByteReader &in, CHAR16 *text) {
  const UINT32 partition = in.U32();
  in.Skip(16);  // start and size
  const std::span<const UINT8> signature = in.Take(16);
  const UINT8 format = in.U8();
  const UINT8 type = in.U8();
  if (!in.Ok()) return;
  ByteReader sig(signature);
  if (type == kSignatureMbr)
    UnicodeSPrint(text, kNodeTextCapacity, u"HD(Part%d,Sig%08X)", partition, sig.U32());
  else if (type == kSignatureGuid) {
    const EFI_GUID guid = sig.Guid();
    UnicodeSPrint(text, kNodeTextCapacity, u"HD(Part%d,Sig%g)", partition, &guid);
  } else
    UnicodeSPrint(text, kNodeTextCapacity, u"HD(Part%d,MBRType=%02x,SigType=%02x)", partition, format, type);
}

// The text of one node; false for a node that ends the text.
void NodeText(const EFI_DEVICE_PATH_PROTOCOL *node, CHAR16 *text, UINTN capacityLeft, CHAR16 *whole) {
  ByteReader in(node, DevicePathNodeLength(node));
  in.Skip(sizeof(EFI_DEVICE_PATH_PROTOCOL));
  text[0] = 0;
  const UINT8 type = node->Type;
  const UINT8 sub = node->SubType;
  if (type == HARDWARE_DEVICE_PATH && sub == HW_PCI_DP) {
    const UINT8 function = in.U8();
    const UINT8 device = in.U8();
    if (in.Ok()) UnicodeSPrint(text, kNodeTextCapacity, u"PCI(%X|%X)\\", device, function);
  } else if (type == HARDWARE_DEVICE_PATH && sub == HW_PCCARD_DP) {
    const UINT8 socket = in.U8();
    if (in.Ok()) UnicodeSPrint(text, kNodeTextCapacity, u"Pccard(Socket %x)\\", socket);
  } else if ((type == HARDWARE_DEVICE_PATH && sub == HW_VENDOR_DP) ||
             (type == MESSAGING_DEVICE_PATH && sub == MSG_VENDOR_DP) ||
             (type == MEDIA_DEVICE_PATH && sub == MEDIA_VENDOR_DP)) {
    const EFI_GUID guid = in.Guid();
    const CHAR16 *format = type == HARDWARE_DEVICE_PATH    ? u"VenHw(%g)\\"
                           : type == MESSAGING_DEVICE_PATH ? u"VenMsg(%g)\\"
                                                           : u"VenMedia(%g)\\";
    if (in.Ok()) UnicodeSPrint(text, kNodeTextCapacity, format, &guid);
  } else if (type == MESSAGING_DEVICE_PATH && sub == MSG_ATAPI_DP) {
    const UINT8 secondary = in.U8();
    const UINT8 slave = in.U8();
    if (in.Ok())
      UnicodeSPrint(text, kNodeTextCapacity, u"ATA(%s,%s)\\", secondary != 0 ? u"Sec" : u"Pri",
                    slave != 0 ? u"Sl" : u"Ma");
  } else if (type == MESSAGING_DEVICE_PATH && sub == MSG_SCSI_DP) {
    const UINT16 target = in.U16();
    const UINT16 lun = in.U16();
    if (in.Ok()) UnicodeSPrint(text, kNodeTextCapacity, u"SCSI(%x,%x)\\", target, lun);
  } else if (type == MESSAGING_DEVICE_PATH && sub == MSG_USB_DP) {
    const UINT8 port = in.U8();
    const UINT8 interface = in.U8();
    if (in.Ok()) UnicodeSPrint(text, kNodeTextCapacity, u"USB(%x,%x)\\", port, interface);
  } else if (type == MEDIA_DEVICE_PATH && sub == MEDIA_HARDDRIVE_DP) {
    HardDriveText(in, text);
  } else if (type == MEDIA_DEVICE_PATH && sub == MEDIA_CDROM_DP) {
    const UINT32 entry = in.U32();
    if (in.Ok()) UnicodeSPrint(text, kNodeTextCapacity, u"CDROM(Entry%x)\\", entry);
  } else if (type == MEDIA_DEVICE_PATH && sub == MEDIA_FILEPATH_DP) {
    // The path text itself, which runs to the node's end or its NUL; it
    // goes straight into the whole text, which may be longer than a node's.
    const std::span<const UINT8> rest = in.Rest();
    for (UINTN i = 0; i + 1 < rest.size(); i += 2) {
      const CHAR16 c = static_cast<CHAR16>(rest[i] | rest[i + 1] << 8);
      if (c == 0) break;
      const CHAR16 one[2] = {c, 0};
      StrCatS(whole, kDevicePathTextCapacity, one);
    }
  } else if (type == ACPI_DEVICE_PATH) {
  } else if (type == END_DEVICE_PATH_TYPE) {
    StrCpyS(text, kNodeTextCapacity, u"|");
  } else {
    UnicodeSPrint(text, kNodeTextCapacity, u"DevicePath(Type %x, SubType %x)", type, sub);
  }
}

}  // namespace

CHAR16 *DevicePathToText(const EFI_DEVICE_PATH_PROTOCOL *path) {
  PoolPtr<CHAR16> whole(static_cast<CHAR16 *>(AllocateZeroPool(kDevicePathTextCapacity * sizeof(CHAR16))));
  if (!whole || path == nullptr) return whole.release();
  CHAR16 text[kNodeTextCapacity] = {};
  for (const EFI_DEVICE_PATH_PROTOCOL *node = path;; node = NextDevicePathNode(node)) {
    if (DevicePathNodeLength(node) < sizeof(EFI_DEVICE_PATH_PROTOCOL)) break;
    if (node->Type == END_DEVICE_PATH_TYPE && node->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE) break;
    NodeText(node, text, kDevicePathTextCapacity - StrLen(whole.get()), whole.get());
    StrCatS(whole.get(), kDevicePathTextCapacity, text);
  }
  return whole.release();
}
