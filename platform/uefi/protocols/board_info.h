// Protocols of the board's platform firmware that report what the board
// is running with: sensor readings, the processor's clocks and name, the
// memory modules fitted, and the chipset that carries the storage
// controllers. The board's pages read them; only the members declared
// here are relied on.
#pragma once

#include "platform/uefi/types.h"

// Temperatures, voltages and fan speeds, each by a sensor code.
inline constexpr EFI_GUID gHardwareMonitorProtocolGuid = {
    0x4F52A445, 0x7682, 0x45AB, {0xCE, 0xB2, 0x15, 0x2E, 0x0C, 0x2D, 0xB4, 0xE6}};
struct HARDWARE_MONITOR_PROTOCOL {
  INT32(EFIAPI *ReadTemperature)(UINT16 Sensor);  // tenths of a degree Celsius
  INT32(EFIAPI *ReadVoltage)(UINT16 Sensor);      // millivolts
  INT32(EFIAPI *ReadFanSpeed)(UINT16 Sensor);     // RPM, or pulses of a flow sensor
};
static_assert(sizeof(HARDWARE_MONITOR_PROTOCOL) == 24);

// A data interface, not operations: the clocks and memory size that the
// platform set up at power-on.
inline constexpr EFI_GUID gCpuInfoDataProtocolGuid = {
    0xC95F8BD2, 0x6C07, 0x488D, {0x95, 0xD3, 0x60, 0x35, 0x97, 0xAC, 0xFA, 0xBF}};
#pragma pack(push, 1)
struct CPU_INFO_DATA_PROTOCOL {
  UINT32 Revision;
  UINT32 BaseClock;    // units of 100 Hz: 1000000 is 100 MHz
  UINT32 CoreRatio;    // times 100: 3600 is 36.00
  UINT32 MemoryClock;  // MHz
  UINT32 MemorySize;   // MB
};
#pragma pack(pop)
static_assert(sizeof(CPU_INFO_DATA_PROTOCOL) == 20);

// The memory voltage, read by one operation.
inline constexpr EFI_GUID gMemoryVoltageReadoutProtocolGuid = {
    0x6895BF48, 0x92A7, 0x4AAE, {0xBD, 0xC8, 0x7E, 0x8B, 0x12, 0x31, 0xC4, 0xFF}};
struct VOLTAGE_READOUT_PROTOCOL {
  EFI_STATUS(EFIAPI *Read)(UINT64 *MilliVolts);
};

// The processor's marketing name, in a record the platform keeps.
inline constexpr EFI_GUID gProcessorNameProtocolGuid = {
    0xF109F361, 0x370C, 0x4D9C, {0xB1, 0xAB, 0x7C, 0xA2, 0xD4, 0xC8, 0xB3, 0xFF}};
struct PROCESSOR_NAME_RECORD {
  UINT64 Reserved[2];
  const CHAR8 *Name;  // NUL-terminated
};
static_assert(offsetof(PROCESSOR_NAME_RECORD, Name) == 16);
struct PROCESSOR_NAME_PROTOCOL {
  // Index 0 is the processor fitted; *Record stays the platform's.
  EFI_STATUS(EFIAPI *GetRecord)(PROCESSOR_NAME_PROTOCOL *This, UINTN Index, const PROCESSOR_NAME_RECORD **Record);
};

// One record per memory slot.
inline constexpr EFI_GUID gMemoryInfoProtocolGuid = {
    0x2B1A35EE, 0xE799, 0x40B4, {0xA7, 0xBB, 0xB3, 0xEA, 0x35, 0x35, 0xD1, 0xC7}};
inline constexpr UINTN kMemoryModuleNameBytes = 104;
#pragma pack(push, 1)
struct MEMORY_MODULE_RECORD {
  CHAR16 Name[kMemoryModuleNameBytes / sizeof(CHAR16)];  // NUL-terminated when shorter
  UINT64 SizeMb;
  UINT64 SpeedMhz;
};
#pragma pack(pop)
static_assert(offsetof(MEMORY_MODULE_RECORD, SizeMb) == 104 && sizeof(MEMORY_MODULE_RECORD) == 120);
struct MEMORY_INFO_PROTOCOL {
  // An error for an empty or absent slot.
  EFI_STATUS(EFIAPI *GetModule)(UINT8 Dimm, MEMORY_MODULE_RECORD *Record);
};

// The chipset behind one of the processor's root-port bridges.
inline constexpr EFI_GUID gChipsetInfoProtocolGuid = {
    0xDB4A79AC, 0x5BBB, 0x4625, {0xA6, 0x9E, 0xFE, 0xBF, 0x9D, 0x6D, 0x95, 0xEB}};
#pragma pack(push, 1)
struct CHIPSET_INFO_RECORD {
  UINT8 Reserved[28];
  UINT8 BridgeIndex;  // into the board's root-port table; kNoChipsetBridge: none
  UINT8 Reserved2[8];
  UINT32 SataId;  // vendor in the low 16 bits, device in the high
};
#pragma pack(pop)
static_assert(offsetof(CHIPSET_INFO_RECORD, BridgeIndex) == 28 && offsetof(CHIPSET_INFO_RECORD, SataId) == 37);
inline constexpr UINT8 kNoChipsetBridge = 0xFF;
struct CHIPSET_INFO_PROTOCOL {
  UINT64 Reserved[3];
  const CHIPSET_INFO_RECORD *Record;
};
static_assert(offsetof(CHIPSET_INFO_PROTOCOL, Record) == 24);
