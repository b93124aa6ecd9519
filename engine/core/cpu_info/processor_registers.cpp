#include "engine/core/cpu_info/processor_registers.h"

#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/uefi/protocols/pcd.h"

namespace cpu_info {
namespace {

constexpr UINTN kSmnIndexAddress = 0xF80000B8;
constexpr UINTN kSmnDataAddress = 0xF80000BC;
constexpr UINT16 kUpperCmosIndexPort = 0x72;
constexpr UINT16 kUpperCmosDataPort = 0x73;

}  // namespace

UINT32 ReadConfigurationDword(UINTN address) { return MmioRead32(address); }
void WriteConfigurationDword(UINTN address, UINT32 value) { MmioWrite32(address, value); }

UINT32 ReadSmn(UINT32 address) {
  MmioWrite32(kSmnIndexAddress, address);
  return MmioRead32(kSmnDataAddress);
}

UINT8 ReadUpperCmos(UINT8 index) {
  IoWrite8(kUpperCmosIndexPort, index);
  return IoRead8(kUpperCmosDataPort);
}

UINT8 ReadPcd8(UINTN token) {
  PCD_PROTOCOL *pcd = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gPcdProtocolGuid, nullptr, reinterpret_cast<void **>(&pcd))) || pcd == nullptr ||
      pcd->Get8 == nullptr)
    return 0;
  return pcd->Get8(token);
}

}  // namespace cpu_info
