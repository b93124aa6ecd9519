// The board behind platform/hardware.h on the host: I/O ports, model-
// specific registers, mapped register ranges and CPUID leaves that a test
// registers, and a time-stamp counter that follows the virtual clock. An
// access to something nobody registered is recorded; reading or writing an
// MSR that does not exist would fault on real hardware, so it is also a
// violation.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/hardware.h"

namespace sim {

class Machine;

struct HardwareAccess {
  enum class Kind { PortRead, PortWrite, MsrRead, MsrWrite, MmioRead, MmioWrite, Cpuid };
  Kind What = Kind::PortRead;
  UINT64 Address = 0;  // port, MSR index, address or CPUID leaf
  UINT8 Width = 0;     // bytes
  UINT64 Value = 0;    // written value
};

// A device behind a port or a mapped range. width is 1, 2 or 4 bytes.
struct RegisterDevice {
  std::function<UINT32(UINT64 address, UINT8 width)> Read;
  std::function<void(UINT64 address, UINT8 width, UINT32 value)> Write;
};

class SimulatedHardware {
 public:
  explicit SimulatedHardware(Machine &machine) : machine_(machine) {}

  // A port range served by a device.
  void AddPorts(UINT16 first, UINT16 count, RegisterDevice device);
  // A register that reads back what was last written (initially value).
  void AddPortRegister(UINT16 port, UINT32 value = 0);
  UINT32 PortValue(UINT16 port) const;

  // An MSR that exists, with its value; writes change it unless a writer
  // is given, which sees them instead.
  void AddMsr(UINT32 index, UINT64 value, std::function<void(UINT64)> writer = {});
  UINT64 MsrValue(UINT32 index) const;

  // Mapped registers: plain memory unless a device serves them.
  void AddMmio(UINTN base, UINTN size, RegisterDevice device = {});
  std::vector<UINT8> *MmioBytes(UINTN base);

  void SetCpuid(UINT32 leaf, UINT32 subleaf, CpuidResult result);
  void SetTscFrequency(UINT64 hertz) { tscHertz_ = hertz; }

  // Text written to the debug console port (0x402), byte by byte.
  const std::string &DebugConsole() const { return debugConsole_; }
  // Accesses nobody registered.
  const std::vector<HardwareAccess> &Unclaimed() const { return unclaimed_; }

  // The entry points of platform/hardware.h land here.
  UINT32 PortRead(UINT16 port, UINT8 width);
  void PortWrite(UINT16 port, UINT8 width, UINT32 value);
  UINT64 MsrRead(UINT32 index);
  void MsrWrite(UINT32 index, UINT64 value);
  UINT32 MmioRead(UINTN address, UINT8 width);
  void MmioWrite(UINTN address, UINT8 width, UINT32 value);
  CpuidResult CpuidRead(UINT32 leaf, UINT32 subleaf);
  UINT64 Tsc() const;
  void Pause();

 private:
  struct PortRange {
    UINT16 First = 0;
    UINT16 Count = 0;
    RegisterDevice Device;
  };
  struct Msr {
    UINT64 Value = 0;
    std::function<void(UINT64)> Writer;
  };
  struct MmioRange {
    UINTN Base = 0;
    UINTN Size = 0;
    RegisterDevice Device;
    std::vector<UINT8> Bytes;
  };

  const PortRange *FindPort(UINT16 port) const;
  MmioRange *FindMmio(UINTN address, UINT8 width);

  Machine &machine_;
  std::vector<PortRange> ports_;
  std::map<UINT16, UINT32> portRegisters_;
  std::map<UINT32, Msr> msrs_;
  std::vector<MmioRange> mmio_;
  std::map<std::pair<UINT32, UINT32>, CpuidResult> cpuid_;
  UINT64 tscHertz_ = 2'000'000'000;
  std::string debugConsole_;
  std::vector<HardwareAccess> unclaimed_;
};

}  // namespace sim
