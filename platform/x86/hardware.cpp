// The processor's own instructions for port, register and counter access.
#include "platform/hardware.h"

UINT8 IoRead8(UINT16 port) {
  UINT8 value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

UINT16 IoRead16(UINT16 port) {
  UINT16 value;
  asm volatile("inw %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

UINT32 IoRead32(UINT16 port) {
  UINT32 value;
  asm volatile("inl %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void IoWrite8(UINT16 port, UINT8 value) { asm volatile("outb %0, %1" : : "a"(value), "Nd"(port)); }
void IoWrite16(UINT16 port, UINT16 value) { asm volatile("outw %0, %1" : : "a"(value), "Nd"(port)); }
void IoWrite32(UINT16 port, UINT32 value) { asm volatile("outl %0, %1" : : "a"(value), "Nd"(port)); }

UINT64 ReadMsr(UINT32 index) {
  UINT32 low;
  UINT32 high;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return (static_cast<UINT64>(high) << 32) | low;
}

void WriteMsr(UINT32 index, UINT64 value) {
  asm volatile("wrmsr"
               :
               : "c"(index), "a"(static_cast<UINT32>(value)), "d"(static_cast<UINT32>(value >> 32))
               : "memory");
}

UINT8 MmioRead8(UINTN address) { return *reinterpret_cast<volatile const UINT8 *>(address); }
UINT16 MmioRead16(UINTN address) { return *reinterpret_cast<volatile const UINT16 *>(address); }
UINT32 MmioRead32(UINTN address) { return *reinterpret_cast<volatile const UINT32 *>(address); }
void MmioWrite8(UINTN address, UINT8 value) { *reinterpret_cast<volatile UINT8 *>(address) = value; }
void MmioWrite16(UINTN address, UINT16 value) { *reinterpret_cast<volatile UINT16 *>(address) = value; }
void MmioWrite32(UINTN address, UINT32 value) { *reinterpret_cast<volatile UINT32 *>(address) = value; }

CpuidResult Cpuid(UINT32 leaf, UINT32 subleaf) {
  CpuidResult result;
  asm volatile("cpuid"
               : "=a"(result.Eax), "=b"(result.Ebx), "=c"(result.Ecx), "=d"(result.Edx)
               : "a"(leaf), "c"(subleaf));
  return result;
}

UINT64 ReadTimeStampCounter() {
  UINT32 low;
  UINT32 high;
  asm volatile("rdtsc" : "=a"(low), "=d"(high));
  return (static_cast<UINT64>(high) << 32) | low;
}

void CpuPause() { asm volatile("pause"); }
