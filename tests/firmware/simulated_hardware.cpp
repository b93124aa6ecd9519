// The registry of simulated ports, MSRs, mapped ranges and CPUID leaves,
// and the host implementation of platform/hardware.h over it.
#include "tests/firmware/simulated_hardware.h"

#include <cstring>

#include "tests/firmware/machine_impl.h"

namespace sim {
namespace {

constexpr UINT16 kDebugConsolePort = 0x402;

std::string Hex(UINT64 value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

UINT32 Mask(UINT8 width) { return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1; }

}  // namespace

void SimulatedHardware::AddPorts(UINT16 first, UINT16 count, RegisterDevice device) {
  ports_.push_back({first, count, std::move(device)});
}

void SimulatedHardware::AddPortRegister(UINT16 port, UINT32 value) { portRegisters_[port] = value; }

UINT32 SimulatedHardware::PortValue(UINT16 port) const {
  auto found = portRegisters_.find(port);
  return found == portRegisters_.end() ? 0 : found->second;
}

void SimulatedHardware::AddMsr(UINT32 index, UINT64 value, std::function<void(UINT64)> writer) {
  msrs_[index] = {value, std::move(writer)};
}

UINT64 SimulatedHardware::MsrValue(UINT32 index) const {
  auto found = msrs_.find(index);
  return found == msrs_.end() ? 0 : found->second.Value;
}

void SimulatedHardware::AddMmio(UINTN base, UINTN size, RegisterDevice device) {
  MmioRange range{base, size, std::move(device), {}};
  if (!range.Device.Read) range.Bytes.assign(size, 0);
  mmio_.push_back(std::move(range));
}

std::vector<UINT8> *SimulatedHardware::MmioBytes(UINTN base) {
  for (MmioRange &range : mmio_)
    if (range.Base == base && !range.Bytes.empty()) return &range.Bytes;
  return nullptr;
}

void SimulatedHardware::SetCpuid(UINT32 leaf, UINT32 subleaf, CpuidResult result) { cpuid_[{leaf, subleaf}] = result; }

const SimulatedHardware::PortRange *SimulatedHardware::FindPort(UINT16 port) const {
  for (const PortRange &range : ports_)
    if (port >= range.First && port - range.First < range.Count) return &range;
  return nullptr;
}

SimulatedHardware::MmioRange *SimulatedHardware::FindMmio(UINTN address, UINT8 width) {
  for (MmioRange &range : mmio_)
    if (address >= range.Base && address + width <= range.Base + range.Size) return &range;
  return nullptr;
}

UINT32 SimulatedHardware::PortRead(UINT16 port, UINT8 width) {
  if (const PortRange *range = FindPort(port); range != nullptr && range->Device.Read)
    return range->Device.Read(port, width) & Mask(width);
  if (auto found = portRegisters_.find(port); found != portRegisters_.end()) return found->second & Mask(width);
  unclaimed_.push_back({HardwareAccess::Kind::PortRead, port, width, 0});
  return Mask(width);  // a floating bus reads all ones
}

void SimulatedHardware::PortWrite(UINT16 port, UINT8 width, UINT32 value) {
  if (port == kDebugConsolePort && width == 1) {
    debugConsole_.push_back(static_cast<char>(value));
    return;
  }
  if (const PortRange *range = FindPort(port); range != nullptr && range->Device.Write) {
    range->Device.Write(port, width, value & Mask(width));
    return;
  }
  if (auto found = portRegisters_.find(port); found != portRegisters_.end()) {
    found->second = value & Mask(width);
    return;
  }
  unclaimed_.push_back({HardwareAccess::Kind::PortWrite, port, width, value});
}

UINT64 SimulatedHardware::MsrRead(UINT32 index) {
  auto found = msrs_.find(index);
  if (found == msrs_.end()) {
    unclaimed_.push_back({HardwareAccess::Kind::MsrRead, index, 8, 0});
    machine_.impl().Violation("RDMSR of " + Hex(index) + ", which this processor lacks (#GP)");
    return 0;
  }
  return found->second.Value;
}

void SimulatedHardware::MsrWrite(UINT32 index, UINT64 value) {
  auto found = msrs_.find(index);
  if (found == msrs_.end()) {
    unclaimed_.push_back({HardwareAccess::Kind::MsrWrite, index, 8, value});
    machine_.impl().Violation("WRMSR of " + Hex(index) + ", which this processor lacks (#GP)");
    return;
  }
  if (found->second.Writer)
    found->second.Writer(value);
  else
    found->second.Value = value;
}

UINT32 SimulatedHardware::MmioRead(UINTN address, UINT8 width) {
  MmioRange *range = FindMmio(address, width);
  if (range == nullptr) {
    unclaimed_.push_back({HardwareAccess::Kind::MmioRead, address, width, 0});
    return Mask(width);
  }
  if (range->Device.Read) return range->Device.Read(address, width) & Mask(width);
  UINT32 value = 0;
  std::memcpy(&value, range->Bytes.data() + (address - range->Base), width);
  return value;
}

void SimulatedHardware::MmioWrite(UINTN address, UINT8 width, UINT32 value) {
  MmioRange *range = FindMmio(address, width);
  if (range == nullptr) {
    unclaimed_.push_back({HardwareAccess::Kind::MmioWrite, address, width, value});
    return;
  }
  if (range->Device.Write) {
    range->Device.Write(address, width, value & Mask(width));
    return;
  }
  if (!range->Bytes.empty()) std::memcpy(range->Bytes.data() + (address - range->Base), &value, width);
}

CpuidResult SimulatedHardware::CpuidRead(UINT32 leaf, UINT32 subleaf) {
  auto found = cpuid_.find({leaf, subleaf});
  if (found == cpuid_.end()) found = cpuid_.find({leaf, 0});
  if (found == cpuid_.end()) {
    unclaimed_.push_back({HardwareAccess::Kind::Cpuid, leaf, 0, subleaf});
    return {};
  }
  return found->second;
}

UINT64 SimulatedHardware::Tsc() const {
  const UINT64 now = machine_.Now();
  return now / kTicksPerSecond * tscHertz_ + now % kTicksPerSecond * tscHertz_ / kTicksPerSecond;
}

// A spin loop must see time pass, or it would spin forever.
void SimulatedHardware::Pause() { machine_.AdvanceTime(1); }

}  // namespace sim

namespace {
sim::SimulatedHardware &Board() { return sim::Current().hardware_; }
}  // namespace

UINT8 IoRead8(UINT16 port) { return static_cast<UINT8>(Board().PortRead(port, 1)); }
UINT16 IoRead16(UINT16 port) { return static_cast<UINT16>(Board().PortRead(port, 2)); }
UINT32 IoRead32(UINT16 port) { return Board().PortRead(port, 4); }
void IoWrite8(UINT16 port, UINT8 value) { Board().PortWrite(port, 1, value); }
void IoWrite16(UINT16 port, UINT16 value) { Board().PortWrite(port, 2, value); }
void IoWrite32(UINT16 port, UINT32 value) { Board().PortWrite(port, 4, value); }
UINT64 ReadMsr(UINT32 index) { return Board().MsrRead(index); }
void WriteMsr(UINT32 index, UINT64 value) { Board().MsrWrite(index, value); }
UINT8 MmioRead8(UINTN address) { return static_cast<UINT8>(Board().MmioRead(address, 1)); }
UINT16 MmioRead16(UINTN address) { return static_cast<UINT16>(Board().MmioRead(address, 2)); }
UINT32 MmioRead32(UINTN address) { return Board().MmioRead(address, 4); }
void MmioWrite8(UINTN address, UINT8 value) { Board().MmioWrite(address, 1, value); }
void MmioWrite16(UINTN address, UINT16 value) { Board().MmioWrite(address, 2, value); }
void MmioWrite32(UINTN address, UINT32 value) { Board().MmioWrite(address, 4, value); }
CpuidResult Cpuid(UINT32 leaf, UINT32 subleaf) { return Board().CpuidRead(leaf, subleaf); }
UINT64 ReadTimeStampCounter() { return Board().Tsc(); }
void CpuPause() { Board().Pause(); }
