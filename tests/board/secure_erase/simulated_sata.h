// A SATA controller of the simulated board with drives that keep the ATA
// security states: a user password that is set, locks the drive at the
// next power-on and is cleared by a finished erase; the frozen state the
// platform leaves a drive in; erase prepare before erase unit. Every
// command is logged, and any one can be made to fail.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/uefi/protocols/sata_controller.h"

namespace sim {

class Machine;

namespace ata {
inline constexpr UINT8 kIdentify = 0xEC;
inline constexpr UINT8 kSetPassword = 0xF1;
inline constexpr UINT8 kErasePrepare = 0xF3;
inline constexpr UINT8 kEraseUnit = 0xF4;
inline constexpr UINT8 kDisablePassword = 0xF6;
}  // namespace ata

struct SataDriveShape {
  std::string Model = "FOYER SATA SSD";
  bool Rotating = false;
  bool SecuritySupported = true;
  bool FrozenAtPowerOn = false;
  UINT16 Port = 0;
  UINT64 Sectors = 976773168;     // 500.1 GB in 512-byte sectors
  std::vector<UINT8> DevicePath;  // empty: a PCI node of device 0x17 function 0
};

class SimulatedSataDrive {
 public:
  explicit SimulatedSataDrive(const SataDriveShape &shape);
  ~SimulatedSataDrive();
  SimulatedSataDrive(const SimulatedSataDrive &) = delete;
  SimulatedSataDrive &operator=(const SimulatedSataDrive &) = delete;

  // The command's next sending (from 1) fails with status and does nothing.
  void FailCommand(UINT8 command, int sending, EFI_STATUS status);
  // A password command that reports success but leaves the drive as it was.
  void IgnoreCommand(UINT8 command);
  // Power off and on: an enabled password locks the drive.
  void PowerCycle(bool frozen);
  void Freeze() { frozen_ = true; }

  BoardSataDevice *Device() { return &device_; }
  const std::vector<UINT8> &Commands() const { return commands_; }
  void ClearCommands() { commands_.clear(); }
  bool PasswordEnabled() const { return enabled_; }
  bool Locked() const { return locked_; }
  bool Erased() const { return erased_; }
  // The 32-byte password field of each SET PASSWORD that took effect.
  const std::vector<std::vector<UINT8>> &PasswordsSet() const { return passwordsSet_; }

  EFI_STATUS Run(UINT8 command, const UINT8 *in, UINT8 *out, UINT32 size);

 private:
  std::vector<UINT8> IdentifyData() const;
  bool PasswordMatches(const UINT8 *block) const;

  SataDriveShape shape_;
  BoardSataDevice device_{};
  std::vector<UINT8> path_;
  std::vector<UINT8> commands_;
  std::map<UINT8, int> sent_;
  std::map<UINT8, std::pair<int, EFI_STATUS>> faults_;
  std::vector<UINT8> ignored_;
  std::vector<UINT8> password_;
  std::vector<std::vector<UINT8>> passwordsSet_;
  bool enabled_ = false;
  bool locked_ = false;
  bool frozen_ = false;
  bool prepared_ = false;
  bool erased_ = false;
};

// The controller protocol on a handle of its own, over the drives given.
class SimulatedSataController {
 public:
  SimulatedSataController(Machine &machine, std::vector<SimulatedSataDrive *> drives);
  ~SimulatedSataController();
  SimulatedSataController(const SimulatedSataController &) = delete;
  SimulatedSataController &operator=(const SimulatedSataController &) = delete;

 private:
  Machine &machine_;
  BoardSataControllerProtocol protocol_{};
  EFI_HANDLE handle_ = nullptr;
};

}  // namespace sim
