/*
 * Plays SATA drives that remember their ATA security state, so that erase code can run its command
 * sequence against them. The protocol callbacks are handed just a device record, find the drive
 * behind it in a map that the drive's constructor fills, and pass the command to Run. Run logs and
 * counts it, applies a planned fault or an ignore, and otherwise changes the flags from which
 * IDENTIFY data is rebuilt on request. The controller links the records into a list it does not
 * own, so the drives must live as long as the protocol is used.
 */
#include "tests/board/secure_erase/simulated_sata.h"

#include <algorithm>

#include "tests/firmware/machine.h"

namespace sim {
namespace {

constexpr UINT32 kBlock = 512;
constexpr UINTN kPasswordOffset = 2;
constexpr UINTN kPasswordBytes = 32;

// Keys are the addresses of the records inside the drive objects, valid until the destructor
// erases them. A record that is not here makes at() throw.
std::map<const BoardSataDevice *, SimulatedSataDrive *> &Drives() {
  static std::map<const BoardSataDevice *, SimulatedSataDrive *> drives;
  return drives;
}

// The buffer that a direction lacks is passed as null. SET PASSWORD sent through DataIn thus
// reaches Run with a null in and is refused.
EFI_STATUS EFIAPI DataIn(BoardSataDevice *This, const SataAtaCommand *command, void *buffer, UINT32 size, UINT64) {
  return Drives().at(This)->Run(command->Command, nullptr, static_cast<UINT8 *>(buffer), size);
}
EFI_STATUS EFIAPI DataOut(BoardSataDevice *This, const SataAtaCommand *command, const void *buffer, UINT32 size,
                          UINT64) {
  return Drives().at(This)->Run(command->Command, static_cast<const UINT8 *>(buffer), nullptr, size);
}
EFI_STATUS EFIAPI NonData(BoardSataDevice *This, const SataAtaCommand *command, UINT64) {
  return Drives().at(This)->Run(command->Command, nullptr, nullptr, 0);
}

void PutWord(std::vector<UINT8> &data, UINTN word, UINT16 value) {
  data[2 * word] = static_cast<UINT8>(value);
  data[2 * word + 1] = static_cast<UINT8>(value >> 8);
}

}  // namespace

SimulatedSataDrive::SimulatedSataDrive(const SataDriveShape &shape) : shape_(shape), frozen_(shape.FrozenAtPowerOn) {
  path_ = shape.DevicePath;
  // A PCI node, function byte before device byte, then the four-byte end node. The record points
  // into path_, so path_ must not change size afterwards.
  if (path_.empty()) path_ = {0x01, 0x01, 6, 0, 0x00, 0x17, 0x7F, 0xFF, 4, 0};
  device_.Kind = SataDeviceKind::AtaDisk;
  device_.State = SataDeviceState::Ready;
  device_.PortNumber = shape.Port;
  device_.DevicePath = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(path_.data());
  device_.DataIn = DataIn;
  device_.DataOut = DataOut;
  device_.NonData = NonData;
  Drives()[&device_] = this;
}

SimulatedSataDrive::~SimulatedSataDrive() { Drives().erase(&device_); }

// The number is matched against the count since construction, which ClearCommands leaves alone:
// after two sendings, the next one is 3. A later call for the same command replaces the plan.
void SimulatedSataDrive::FailCommand(UINT8 command, int sending, EFI_STATUS status) {
  faults_[command] = {sending, status};
}

void SimulatedSataDrive::IgnoreCommand(UINT8 command) { ignored_.push_back(command); }

void SimulatedSataDrive::PowerCycle(bool frozen) {
  locked_ = enabled_;
  frozen_ = frozen;
  prepared_ = false;
}

std::vector<UINT8> SimulatedSataDrive::IdentifyData() const {
  std::vector<UINT8> data(kBlock, 0);
  std::string model = shape_.Model;
  model.resize(40, ' ');
  // The first letter of a pair goes in the high byte, so "FO" becomes word 0x464F and lies in
  // memory as O, F.
  for (UINTN i = 0; i < 20; ++i)
    PutWord(data, 27 + i,
            static_cast<UINT16>((static_cast<UINT8>(model[2 * i]) << 8) | static_cast<UINT8>(model[2 * i + 1])));
  // The 28-bit count stops at 0x0FFFFFFF; the default 976773168 sectors exceed it and appear in
  // full in words 100 to 103.
  PutWord(data, 60, static_cast<UINT16>(std::min<UINT64>(shape_.Sectors, 0x0FFFFFFF)));
  PutWord(data, 61, static_cast<UINT16>(std::min<UINT64>(shape_.Sectors, 0x0FFFFFFF) >> 16));
  PutWord(data, 83, 1u << 10);
  PutWord(data, 89, 2);
  for (UINTN i = 0; i < 4; ++i) PutWord(data, 100 + i, static_cast<UINT16>(shape_.Sectors >> (16 * i)));
  // An enabled drive after PowerCycle(false) reports 0x7: supported, enabled, locked.
  UINT16 security = 0;
  if (shape_.SecuritySupported) security |= 1u << 0;
  if (enabled_) security |= 1u << 1;
  if (locked_) security |= 1u << 2;
  if (frozen_) security |= 1u << 3;
  PutWord(data, 128, security);
  PutWord(data, 217, shape_.Rotating ? 7200 : 1);
  return data;
}

// Compares as many bytes as are stored, so an empty password would match anything; callers check
// enabled_ first. They also check the block size, because nothing here does.
bool SimulatedSataDrive::PasswordMatches(const UINT8 *block) const {
  return std::equal(password_.begin(), password_.end(), block + kPasswordOffset);
}

EFI_STATUS SimulatedSataDrive::Run(UINT8 command, const UINT8 *in, UINT8 *out, UINT32 size) {
  commands_.push_back(command);
  const int sending = ++sent_[command];
  if (auto fault = faults_.find(command); fault != faults_.end() && fault->second.first == sending)
    return fault->second.second;
  if (std::find(ignored_.begin(), ignored_.end(), command) != ignored_.end()) return EFI_SUCCESS;
  const bool security = shape_.SecuritySupported;
  switch (command) {
    case ata::kIdentify: {
      if (out == nullptr || size != kBlock) return EFI_INVALID_PARAMETER;
      const std::vector<UINT8> data = IdentifyData();
      std::copy(data.begin(), data.end(), out);
      return EFI_SUCCESS;
    }
    case ata::kSetPassword:
      if (!security || in == nullptr || size != kBlock || frozen_ || locked_) return EFI_DEVICE_ERROR;
      password_.assign(in + kPasswordOffset, in + kPasswordOffset + kPasswordBytes);
      passwordsSet_.push_back(password_);
      enabled_ = true;
      return EFI_SUCCESS;
    case ata::kErasePrepare:
      if (!security || frozen_) return EFI_DEVICE_ERROR;
      prepared_ = true;
      return EFI_SUCCESS;
    case ata::kEraseUnit: {
      // The prepare is used up before the checks, so a refused erase needs a new one. A locked
      // drive is accepted here if the password matches, and comes out unlocked.
      const bool ready = prepared_;
      prepared_ = false;
      if (!security || !ready || frozen_ || in == nullptr || size != kBlock) return EFI_DEVICE_ERROR;
      if (enabled_ && !PasswordMatches(in)) return EFI_DEVICE_ERROR;
      erased_ = true;
      enabled_ = false;
      locked_ = false;
      password_.clear();
      return EFI_SUCCESS;
    }
    case ata::kDisablePassword:
      if (!security || frozen_ || locked_ || in == nullptr || size != kBlock) return EFI_DEVICE_ERROR;
      if (!enabled_ || !PasswordMatches(in)) return EFI_DEVICE_ERROR;
      enabled_ = false;
      password_.clear();
      return EFI_SUCCESS;
    default:
      return EFI_DEVICE_ERROR;
  }
}

SimulatedSataController::SimulatedSataController(Machine &machine, std::vector<SimulatedSataDrive *> drives)
    : machine_(machine) {
  for (size_t i = 0; i + 1 < drives.size(); ++i) drives[i]->Device()->Next = drives[i + 1]->Device();
  if (!drives.empty()) drives.back()->Device()->Next = nullptr;
  protocol_.PortCount = 4;
  protocol_.FirstDevice = drives.empty() ? nullptr : drives.front()->Device();
  // A null handle_ makes the firmware create a new one, which the destructor needs for the
  // uninstall.
  machine.BootServices()->InstallProtocolInterface(&handle_, &gBoardSataControllerProtocolGuid, EFI_NATIVE_INTERFACE,
                                                   &protocol_);
}

SimulatedSataController::~SimulatedSataController() {
  if (handle_ != nullptr)
    machine_.BootServices()->UninstallProtocolInterface(handle_, &gBoardSataControllerProtocolGuid, &protocol_);
}

}  // namespace sim
