// The board's SATA controller protocol: the devices attached to one of the
// board's SATA controllers, each with its port, its device path and the
// three kinds of ATA command (data in, data out, no data) that reach it.
#pragma once

#include <cstddef>

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

inline constexpr EFI_GUID gBoardSataControllerProtocolGuid = {
    0xB2FA4764, 0x3B6E, 0x43D3, {0x91, 0xDF, 0x87, 0xD1, 0x5A, 0x3E, 0x56, 0x68}};

inline constexpr UINT32 kBoardSataControllerRevision = 1;

// What is attached to a port.
enum class SataDeviceKind : UINT32 {
  None = 0,
  Atapi = 1,
  PortMultiplier = 2,
  Unknown = 3,
  AtaDisk = 4,
};

// The device's state as the controller last saw it.
enum class SataDeviceState : UINT32 {
  Ready = 0,
  NotResponding = 1,
  Removed = 2,
};

// The task-file registers of an ATA command.
#pragma pack(push, 1)
struct SataAtaCommand {
  UINT8 Command = 0;
  UINT8 Features = 0;
  UINT16 SectorCount = 0;
  UINT32 Reserved = 0;
  UINT64 Lba = 0;
};
#pragma pack(pop)
static_assert(sizeof(SataAtaCommand) == 16);

// Results: EFI_SUCCESS; EFI_DEVICE_ERROR when the drive aborted the command
// (its error register reported it); EFI_TIMEOUT, or another error of the
// controller, when the command did not complete.
struct BoardSataDevice {
  BoardSataDevice *Next = nullptr;
  SataDeviceKind Kind = SataDeviceKind::None;
  SataDeviceState State = SataDeviceState::Ready;
  UINT16 PortNumber = 0;  // from 0
  UINT16 PortMultiplierPort = 0;
  UINT32 Reserved = 0;
  EFI_DEVICE_PATH_PROTOCOL *DevicePath = nullptr;
  EFI_STATUS(EFIAPI *DataIn)
  (BoardSataDevice *This, const SataAtaCommand *Command, void *Buffer, UINT32 Size, UINT64 Timeout) = nullptr;
  EFI_STATUS(EFIAPI *DataOut)
  (BoardSataDevice *This, const SataAtaCommand *Command, const void *Buffer, UINT32 Size, UINT64 Timeout) = nullptr;
  EFI_STATUS(EFIAPI *NonData)(BoardSataDevice *This, const SataAtaCommand *Command, UINT64 Timeout) = nullptr;
};
static_assert(offsetof(BoardSataDevice, State) == 12);
static_assert(offsetof(BoardSataDevice, DevicePath) == 24);
static_assert(sizeof(BoardSataDevice) == 56);

struct BoardSataControllerProtocol {
  UINT32 Revision = kBoardSataControllerRevision;
  UINT32 PortCount = 0;
  BoardSataDevice *FirstDevice = nullptr;  // the attached devices, in port order
};
static_assert(sizeof(BoardSataControllerProtocol) == 16);
