// The board's rail voltages beside the overclocking questions: one
// readout protocol per rail, each drifting a little around its nominal
// value like a live sensor. The memory rail's readout comes with the
// hardware monitor.
#include "platform/uefi/protocols/voltage_readouts.h"
#include "platform/print.h"
#include "platform/services.h"
#include "reference_board/common/debug_port.h"
#include "reference_board/common/drifting_reading.h"

namespace board {
namespace {

// Millivolts.
DriftingReading gCore = {1250, 30, 5, 0x2AE8};
DriftingReading gSoc = {1100, 20, 4, 0xD9E3};
DriftingReading gChipset = {1050, 10, 2, 0xCE12};
DriftingReading gTermination = {600, 6, 1, 0x7A82};
DriftingReading gStandby = {3300, 24, 4, 0x6AFC};

EFI_STATUS Read(DriftingReading &reading, UINT64 *millivolts) {
  if (millivolts == nullptr) return EFI_INVALID_PARAMETER;
  *millivolts = static_cast<UINT64>(reading.Next());
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadCore(UINT64 *millivolts) { return Read(gCore, millivolts); }
EFI_STATUS EFIAPI ReadSoc(UINT64 *millivolts) { return Read(gSoc, millivolts); }
EFI_STATUS EFIAPI ReadChipset(UINT64 *millivolts) { return Read(gChipset, millivolts); }
EFI_STATUS EFIAPI ReadTermination(UINT64 *millivolts) { return Read(gTermination, millivolts); }
EFI_STATUS EFIAPI ReadStandby(UINT64 *millivolts) { return Read(gStandby, millivolts); }

VOLTAGE_READOUT_PROTOCOL gCoreReadout = {ReadCore};
VOLTAGE_READOUT_PROTOCOL gSocReadout = {ReadSoc};
VOLTAGE_READOUT_PROTOCOL gChipsetReadout = {ReadChipset};
VOLTAGE_READOUT_PROTOCOL gTerminationReadout = {ReadTermination};
VOLTAGE_READOUT_PROTOCOL gStandbyReadout = {ReadStandby};

}  // namespace
}  // namespace board

// Image entry: installs the five rail readouts on a new handle.
EFI_STATUS EFIAPI VoltageReadoutsEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status = gBS->InstallMultipleProtocolInterfaces(
      &handle, &gCoreVoltageReadoutProtocolGuid, &board::gCoreReadout, &gSocVoltageReadoutProtocolGuid,
      &board::gSocReadout, &gChipsetVoltageReadoutProtocolGuid, &board::gChipsetReadout,
      &gMemoryTerminationVoltageReadoutProtocolGuid, &board::gTerminationReadout, &gStandbyVoltageReadoutProtocolGuid,
      &board::gStandbyReadout, nullptr);
  CHAR8 line[64];
  AsciiSPrint(line, sizeof(line), "Board: voltage readouts installed: %r", status);
  board::WriteDebugLine(line);
  return status;
}
