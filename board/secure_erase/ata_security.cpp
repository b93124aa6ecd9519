#include "board/secure_erase/ata_security.h"

#include <span>

#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "resources/build_settings.h"

namespace {

enum class AtaCommand : UINT8 {
  IdentifyDevice = 0xEC,
  SecuritySetPassword = 0xF1,
  SecurityErasePrepare = 0xF3,
  SecurityEraseUnit = 0xF4,
  SecurityDisablePassword = 0xF6,
};

constexpr UINT32 kBlockBytes = 512;
// The password field of the block starts at byte 2, after control word 0
// (0: user password, normal erase, high security level).
constexpr UINTN kPasswordOffset = 2;
constexpr UINTN kPasswordChars = sizeof(build_settings::kSecureErasePassword) - 1;
static_assert(kPasswordChars == 7);

// Time-outs in units of 100 ns.
constexpr UINT64 kOneSecond = 10000000;
constexpr UINT64 kCommandTimeout = 3 * kOneSecond;
constexpr UINT64 kOneMinute = 60 * kOneSecond;
// Word 89 counts the erase time in two-minute steps; 0 says nothing and
// 255 more than 508 minutes.
constexpr UINT16 kEraseTimeUnknown = 0;
constexpr UINT16 kEraseTimeLongest = 255;
constexpr UINT64 kUnknownEraseTimeout = 600 * kOneMinute;

SataAtaCommand Command(AtaCommand code) { return SataAtaCommand{.Command = static_cast<UINT8>(code)}; }

UINT64 EraseTimeout(UINT16 eraseTime) {
  if (eraseTime == kEraseTimeUnknown || eraseTime >= kEraseTimeLongest) return kUnknownEraseTimeout;
  // Twice what the drive says, at least a few minutes.
  return (UINT64{eraseTime} * 4 + 5) * kOneMinute;
}

// A block that is wiped before it goes back to the pool.
class PasswordBlock {
 public:
  PasswordBlock() : block_(PoolPtr<UINT8>::AllocateZero(kBlockBytes)) {
    if (block_) CopyMem(block_.get() + kPasswordOffset, build_settings::kSecureErasePassword, kPasswordChars);
  }
  ~PasswordBlock() {
    if (block_) ZeroMem(block_.get(), kBlockBytes);
  }
  PasswordBlock(const PasswordBlock &) = delete;
  PasswordBlock &operator=(const PasswordBlock &) = delete;

  bool Ok() const { return static_cast<bool>(block_); }
  const UINT8 *get() const { return block_.get(); }

 private:
  PoolPtr<UINT8> block_;
};

class SataEraseRun {
 public:
  SataEraseRun(BoardSataDevice *device, UINT16 eraseTime) : device_(device), eraseTime_(eraseTime) {}

  EraseResult Run() {
    if (!block_.Ok()) return EraseResult::NotErased;
    std::optional<AtaIdentity> identity = ReadSataIdentity(device_);
    if (!identity) return EraseResult::IdentifyFailed;
    if (identity->Security.Frozen) return EraseResult::Frozen;
    if (!identity->Security.Enabled) {
      if (EFI_ERROR(Send(AtaCommand::SecuritySetPassword))) return EraseResult::PasswordNotSet;
      passwordSet_ = true;
      identity = ReadSataIdentity(device_);
      if (!identity) return Undo(EraseResult::IdentifyFailed);
      if (!identity->Security.Enabled) return Undo(EraseResult::PasswordNotSet);
    }
    if (EFI_ERROR(SendNonData(AtaCommand::SecurityErasePrepare))) return Undo(EraseResult::ErasePrepareFailed);
    const EFI_STATUS erase = Send(AtaCommand::SecurityEraseUnit, EraseTimeout(eraseTime_));
    if (erase == EFI_DEVICE_ERROR) return Undo(EraseResult::NotErased);
    if (EFI_ERROR(erase)) return Undo(EraseResult::EraseUnitFailed);
    // The erase itself cleared the password.
    passwordSet_ = false;
    if (!ReadSataIdentity(device_)) return EraseResult::IdentifyFailed;
    return EraseResult::Done;
  }

 private:
  EFI_STATUS Send(AtaCommand code, UINT64 timeout = kCommandTimeout) {
    const SataAtaCommand command = Command(code);
    return device_->DataOut(device_, &command, block_.get(), kBlockBytes, timeout);
  }
  EFI_STATUS SendNonData(AtaCommand code) {
    const SataAtaCommand command = Command(code);
    return device_->NonData(device_, &command, kCommandTimeout);
  }
  // A failure after the temporary password was set takes it off again.
  EraseResult Undo(EraseResult result) {
    if (passwordSet_) {
      const EFI_STATUS status = Send(AtaCommand::SecurityDisablePassword);
      DebugTrace(0, "Foyer: secure erase stopped (%d), temporary password disabled: %r\n", static_cast<UINT32>(result),
                 status);
      passwordSet_ = false;
    }
    return result;
  }

  BoardSataDevice *device_ = nullptr;
  UINT16 eraseTime_ = 0;
  PasswordBlock block_;
  bool passwordSet_ = false;
};

}  // namespace

EFI_STATUS IdentifySataDevice(BoardSataDevice *device, void *buffer) {
  const SataAtaCommand command = Command(AtaCommand::IdentifyDevice);
  return device->DataIn(device, &command, buffer, kBlockBytes, kCommandTimeout);
}

std::optional<AtaIdentity> ReadSataIdentity(BoardSataDevice *device) {
  PoolPtr<UINT8> buffer = PoolPtr<UINT8>::AllocateZero(kBlockBytes);
  if (!buffer || EFI_ERROR(IdentifySataDevice(device, buffer.get()))) return std::nullopt;
  return ParseAtaIdentify(std::span<const UINT8>(buffer.get(), kBlockBytes));
}

EraseResult SecureEraseSataDrive(const ErasableDrive &drive) {
  if (drive.Sata == nullptr) return EraseResult::NotErased;
  SataEraseRun run(drive.Sata, drive.EraseTime);
  return run.Run();
}
