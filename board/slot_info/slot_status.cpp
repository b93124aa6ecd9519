#include "board/slot_info/slot_status.h"

#include "board/slot_info/chipset_registers.h"
#include "board/slot_info/slot_tables.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/pci_io.h"
#include "ui/runtime/timing/processor_id.h"

namespace {

using chipset::ConfigRead16;
using chipset::ConfigRead32;
using chipset::ConfigRead8;

constexpr UINT16 kVendorId = 0x00;
constexpr UINT16 kStatus = 0x06;
constexpr UINT16 kClassCode = 0x08;
constexpr UINT16 kClassByte = 0x0B;
constexpr UINT16 kSecondaryBus = 0x19;
constexpr UINT16 kSubordinateBus = 0x1A;
constexpr UINT16 kCapabilityPointer = 0x34;
constexpr UINT16 kStatusCapabilityList = 1u << 4;
constexpr UINT16 kStatusAbsent = 0xFF;
constexpr UINT8 kExpressCapabilityId = 0x10;
constexpr UINT8 kLinkCapabilities = 0x0C;
constexpr UINT8 kLinkStatus = 0x12;
// A list longer than configuration space can hold is a loop.
constexpr UINT32 kMaxCapabilitySteps = 48;

constexpr UINT8 kDisplayClass = 0x03;
constexpr UINT16 kNoVendor = 0xFFFF;
constexpr UINT16 kAmdVendor = 0x1002;
constexpr UINT16 kNvidiaVendor = 0x10DE;
constexpr UINT8 kDevices = 32;
constexpr UINT8 kFunctions = 8;
constexpr UINT8 kMinCardWidth = 4;
constexpr UINT8 kChipsetBridgeFunction = 2;

constexpr UINT8 kSpeedMask = 0x3;
constexpr UINT16 kWidthShift = 4;
constexpr UINT16 kWidthMask = 0x3F;

// A bus number that a missing bridge reads (all ones) or that would name
// the root bus again.
bool IsUsableBus(UINT8 bus) { return bus != 0 && bus != 0xFF; }

CardVendor VendorClass(UINT16 vendor) {
  if (vendor == kAmdVendor) return CardVendor::Amd;
  if (vendor == kNvidiaVendor) return CardVendor::Nvidia;
  return CardVendor::Other;
}

// The chipset's slot hangs off the bridge at function 2 of device 0 below
// the processor's bridge; without either there is no port.
bool ResolveDynamicBus(const CpuRecord &processor, SlotPort *port) {
  const UINT8 below = ConfigRead8(processor.Bus, processor.Device, processor.Function, kSecondaryBus);
  if (!IsUsableBus(below)) return false;
  const UINT8 bus = ConfigRead8(below, 0, kChipsetBridgeFunction, kSecondaryBus);
  if (!IsUsableBus(bus)) return false;
  port->Bus = bus;
  return true;
}

// The offset of the PCI Express capability, or 0.
UINT8 FindExpressCapability(UINT8 bus, UINT8 device, UINT8 function) {
  UINT8 at = ConfigRead8(bus, device, function, kCapabilityPointer);
  for (UINT32 step = 0; step < kMaxCapabilitySteps && at != 0; ++step) {
    if (ConfigRead8(bus, device, function, at) == kExpressCapabilityId) return at;
    at = ConfigRead8(bus, device, function, at + 1);
  }
  return 0;
}

void ReadPortLink(UINT8 bus, UINT8 device, UINT8 function, SlotEntry *entry) {
  const UINT16 status = ConfigRead16(bus, device, function, kStatus);
  if (status == kStatusAbsent || (status & kStatusCapabilityList) == 0) return;
  const UINT8 capability = FindExpressCapability(bus, device, function);
  if (capability == 0) return;
  const UINT32 capabilities = ConfigRead32(bus, device, function, capability + kLinkCapabilities);
  const UINT16 link = ConfigRead16(bus, device, function, capability + kLinkStatus);
  entry->MaxLinkSpeed = capabilities & kSpeedMask;
  entry->LinkSpeed = link & kSpeedMask;
  entry->LinkWidth = (link >> kWidthShift) & kWidthMask;
}

bool PresencePinLow(const SlotPort &port) {
  return port.SecondGpio ? !chipset::ReadSecondGpioLevel() : !chipset::ReadPinLevel(port.GpioPin, port.IomuxValue);
}

bool PortBuses(const SlotPort &port, UINT8 *secondary, UINT8 *subordinate) {
  *secondary = ConfigRead8(port.Bus, port.Device, port.Function, kSecondaryBus);
  *subordinate = ConfigRead8(port.Bus, port.Device, port.Function, kSubordinateBus);
  return IsUsableBus(*secondary) && *secondary <= *subordinate;
}

struct Collected {
  SlotStatus Status;
  SlotTable Ports = {};
  bool Done = false;
};
Collected gCollected;

bool IsCardBehind(const SlotPort &port) {
  UINT8 secondary = 0;
  UINT8 subordinate = 0;
  if (!PortBuses(port, &secondary, &subordinate)) return false;
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, const_cast<EFI_GUID *>(&gEfiPciIoProtocolGuid), nullptr, &count,
                                        handles.out())))
    return false;
  for (UINTN i = 0; i < count; ++i) {
    EFI_PCI_IO_PROTOCOL *pci = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], const_cast<EFI_GUID *>(&gEfiPciIoProtocolGuid),
                                      reinterpret_cast<void **>(&pci))) ||
        pci == nullptr)
      continue;
    UINT8 classByte = 0;
    UINTN segment = 0, bus = 0, device = 0, function = 0;
    if (EFI_ERROR(pci->Pci.Read(pci, EfiPciWidthUint8, kClassByte, 1, &classByte))) continue;
    if (EFI_ERROR(pci->GetLocation(pci, &segment, &bus, &device, &function))) continue;
    if (classByte == kDisplayClass && bus >= secondary && bus <= subordinate) return true;
  }
  return false;
}

// Which slot's row shows a card found through a port: the first slot that
// has a card in it by its pin and no result yet.
void PlaceScanResults(SlotStatus &status, const SlotTable &ports) {
  std::array<bool, kGraphicsSlotCount> filled = {};
  for (UINT8 slot = 0; slot < kGraphicsSlotCount; ++slot) {
    if (!ports[slot].Exists()) continue;
    const SlotEntry found = ScanSlotForDisplay(ports[slot].Bus, ports[slot].Device, ports[slot].Function);
    if (!found.CardPresent || status.Slots[slot].State == SlotState::NotInUse) continue;
    for (UINT8 target = 0; target < kGraphicsSlotCount; ++target) {
      if (!status.CardInSlot[target] || filled[target] || status.Slots[target].State == SlotState::NotInUse) continue;
      status.Slots[target] = found;
      filled[target] = true;
      break;
    }
  }
}

void Collect(Collected &collected) {
  SlotStatus &status = collected.Status;
  CpuRecord processor;
  if (EFI_ERROR(GetCpuRecord(&processor))) return;
  SlotTable &ports = collected.Ports;
  ports = GraphicsSlotTable();
  for (SlotPort &port : ports)
    if (port.Exists() && port.DynamicBus && !ResolveDynamicBus(processor, &port)) port = SlotPort{};

  for (UINT8 slot = 0; slot < kGraphicsSlotCount; ++slot) {
    if (!ports[slot].Exists()) continue;
    if (GraphicsSlotWidth(slot) < kMinCardWidth) {
      status.Slots[slot].State = SlotState::NotInUse;
      continue;
    }
    const bool pinLow = PresencePinLow(ports[slot]);
    if (pinLow && IsCardBehind(ports[slot])) {
      status.CardInSlot[slot] = true;
      ++status.CardCount;
    }
  }
  PlaceScanResults(status, ports);

  std::array<bool, kGraphicsSlotCount> wanted = {};
  if (status.CardCount == 1) {
    wanted = {true, false, false};
  } else if (status.CardCount == 2) {
    wanted = {true, true, false};
  } else {
    return;
  }
  AssignRecommendedSlots(&status, wanted);
}

}  // namespace

const SlotStatus &CollectSlotStatus() {
  if (!gCollected.Done) {
    gCollected.Done = true;
    Collect(gCollected);
  }
  return gCollected.Status;
}

SlotEntry ScanSlotForDisplay(UINT8 bus, UINT8 device, UINT8 function) {
  SlotEntry entry;
  entry.State = SlotState::ScanFoundNothing;
  UINT8 secondary = 0;
  UINT8 subordinate = 0;
  if (!PortBuses({bus, device, function}, &secondary, &subordinate)) return entry;
  for (UINT32 b = secondary; b <= subordinate; ++b) {
    for (UINT8 d = 0; d < kDevices; ++d) {
      for (UINT8 f = 0; f < kFunctions; ++f) {
        const UINT16 vendor = ConfigRead16(static_cast<UINT8>(b), d, f, kVendorId);
        if (vendor == kNoVendor || vendor == 0) continue;
        if ((ConfigRead32(static_cast<UINT8>(b), d, f, kClassCode) >> 24) != kDisplayClass) continue;
        entry.State = SlotState::Card;
        entry.CardPresent = true;
        entry.VendorId = vendor;
        entry.Vendor = VendorClass(vendor);
        ReadPortLink(bus, device, function, &entry);
        return entry;
      }
    }
  }
  return entry;
}

bool IsDisplayCardBehindPort(UINT8 slot) {
  if (slot >= kGraphicsSlotCount) return false;
  // A copy: the table is a value that ends with this statement.
  const SlotPort port = gCollected.Done ? gCollected.Ports[slot] : GraphicsSlotTable()[slot];
  return port.Exists() && (gCollected.Done || !port.DynamicBus) && IsCardBehind(port);
}

void AssignRecommendedSlots(SlotStatus *status, const std::array<bool, kGraphicsSlotCount> &wanted) {
  if (status == nullptr) return;
  std::array<bool, kGraphicsSlotCount> given = {};
  for (UINT8 slot = 0; slot < kGraphicsSlotCount; ++slot) {
    SlotEntry &entry = status->Slots[slot];
    if (!entry.CardPresent || wanted[slot]) continue;
    entry.State = SlotState::CardInOtherSlot;
    for (UINT8 target = 0; target < kGraphicsSlotCount; ++target) {
      if (status->Slots[target].CardPresent || !wanted[target] || given[target]) continue;
      entry.HasRecommendation = true;
      entry.RecommendedSlot = target;
      given[target] = true;
      break;
    }
  }
}
