// A simulated board for the boot tests: the driver started with its setup
// data and consoles, boot options whose images the test provides, and a
// stand-in compatibility module with a small BBS table. Every power-on
// runs in a child process, since the engine's globals live for one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uefi/protocols/legacy_bios.h"
#include "tests/firmware/machine.h"

namespace boot_test {

// Runs body in a child; its result is the list of problems it found.
std::vector<std::string> InFreshProcess(const std::function<std::vector<std::string>()> &body);

// The file GUID of test image n; a Boot#### option of image n names it.
EFI_GUID ImageFile(UINT16 n);
std::vector<UINT8> FilePath(UINT16 n);
std::vector<UINT8> LegacyPath(UINT16 bbsType);
std::vector<UINT8> LoadOption(UINT32 attributes, const std::u16string &description, const std::vector<UINT8> &path);
std::vector<UINT8> U16s(std::initializer_list<UINT16> values);

struct LegacyBiosStandIn {
  EFI_LEGACY_BIOS_PROTOCOL Protocol{};
  std::vector<BBS_TABLE> Table;
  std::vector<std::vector<UINT8>> Boots;  // device paths LegacyBoot was given
  std::vector<bool> LogoTableAtBoot;      // whether a boot-logo table was still listed
};
extern LegacyBiosStandIn *gLegacy;

class BootBoard {
 public:
  // A board whose variables live in store: a later power-on of the same machine.
  explicit BootBoard(std::shared_ptr<sim::Store> store = std::make_shared<sim::Store>());
  sim::Machine &Machine() { return machine_; }
  void SetVariable(const std::u16string &name, const EFI_GUID &guid, std::vector<UINT8> data, UINT32 attributes = 7);
  const sim::StoredVariable *Variable(const std::u16string &name, const EFI_GUID &guid) const;
  void AddBootOption(UINT16 number, UINT32 attributes = 1);
  // Starts the driver and attaches the console; without the keyboard when
  // a test attaches it later.
  EFI_STATUS Start(bool withKeyboard = true);
  void InstallLegacyBios(const std::vector<UINT16> &deviceTypes);
  EFI_STATUS Handshake();

 private:
  sim::Machine machine_;
  std::vector<UINT8> volume_;
  std::vector<UINT8> hii_;
  EFI_HANDLE image_ = nullptr;
};

// Images started, in order, with what each saw of the variables.
struct StartedImage {
  UINT16 Number = 0;
  bool BootCurrentWasSet = false;
  UINT16 BootCurrent = 0;
  bool BootNextPresent = false;
  size_t FontCalls = 0;
  size_t FormReads = 0;
  UINT32 ScreenWidth = 0;  // the screen mode the image started in
  UINT32 ScreenHeight = 0;
};
extern std::vector<StartedImage> gStarted;
// The image that resets the machine and so ends the handshake.
inline constexpr UINT16 kResettingImage = 0x0F;

}  // namespace boot_test
