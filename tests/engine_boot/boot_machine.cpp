#include "tests/engine_boot/boot_machine.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/post_manager_protocol.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/boot_logo_table.h"
#include "platform/services.h"

namespace boot_test {

LegacyBiosStandIn *gLegacy = nullptr;
std::vector<StartedImage> gStarted;

namespace {

constexpr EFI_GUID kDriverFile = {0x0187151E, 0xBBE5, 0x4CD7, {0xA0, 0x54, 0x5E, 0x45, 0x52, 0xFA, 0x8C, 0x96}};

std::vector<UINT8> ReadFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <UINT16 N>
EFI_STATUS EFIAPI TestImage(EFI_HANDLE, EFI_SYSTEM_TABLE *systemTable) {
  sim::Machine &m = *sim::Machine::Current();
  StartedImage seen;
  seen.Number = N;
  const sim::StoredVariable *current = m.GetStore()->Find(u"BootCurrent", gEfiGlobalVariableGuid);
  seen.BootCurrentWasSet = current != nullptr && current->Data.size() == 2;
  if (seen.BootCurrentWasSet) seen.BootCurrent = static_cast<UINT16>(current->Data[0] | current->Data[1] << 8);
  seen.BootNextPresent = m.GetStore()->Find(u"BootNext", gEfiGlobalVariableGuid) != nullptr;
  seen.FontCalls = m.Calls("GetGlyph") + m.Calls("StringToImage");
  seen.FormReads = m.Calls("ExportPackageLists");
  seen.ScreenWidth = m.ScreenWidth();
  seen.ScreenHeight = m.ScreenHeight();
  gStarted.push_back(seen);
  if (N == kResettingImage) systemTable->RuntimeServices->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

template <UINT16... N>
void RegisterImages(sim::Machine &m, std::integer_sequence<UINT16, N...>) {
  (m.RegisterImageEntry(ImageFile(N), TestImage<N>), ...);
}

EFI_STATUS EFIAPI StandInLegacyBoot(EFI_LEGACY_BIOS_PROTOCOL *, EFI_DEVICE_PATH_PROTOCOL *path, UINT32, void *) {
  std::vector<UINT8> bytes;
  if (path != nullptr) {
    const auto *p = reinterpret_cast<const UINT8 *>(path);
    bytes.assign(p, p + 8);
  }
  gLegacy->Boots.push_back(bytes);
  gLegacy->LogoTableAtBoot.push_back(gBootLogoTable != nullptr);
  return EFI_DEVICE_ERROR;  // the legacy device did not start
}

EFI_STATUS EFIAPI StandInGetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL *, UINT16 *hddCount, void **hddInfo, UINT16 *bbsCount,
                                    BBS_TABLE **table) {
  *hddCount = 0;
  *hddInfo = nullptr;
  *bbsCount = static_cast<UINT16>(gLegacy->Table.size());
  *table = gLegacy->Table.data();
  return EFI_SUCCESS;
}

void Append(std::vector<UINT8> &out, const void *data, size_t size) {
  const auto *bytes = static_cast<const UINT8 *>(data);
  out.insert(out.end(), bytes, bytes + size);
}

const std::vector<UINT8> kEndNode = {0x7F, 0xFF, 4, 0};

}  // namespace

std::vector<std::string> InFreshProcess(const std::function<std::vector<std::string>()> &body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {"no pipe"};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string report;
    for (const std::string &problem : body()) report += problem + "\n";
    if (write(pipeEnds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string report;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::vector<std::string> problems;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) problems.push_back("child died");
  for (size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos; start = end + 1)
    problems.push_back(report.substr(start, end - start));
  return problems;
}

EFI_GUID ImageFile(UINT16 n) {
  return {0x6B0C7E10u + n, 0x2F4A, 0x4C31, {0x9E, 0x55, 0x1D, 0x70, 0x3A, 0x82, 0x44, 0x10}};
}

std::vector<UINT8> FilePath(UINT16 n) {
  std::vector<UINT8> path = {0x04, 0x06, 20, 0};
  const EFI_GUID file = ImageFile(n);
  Append(path, &file, sizeof file);
  path.insert(path.end(), kEndNode.begin(), kEndNode.end());
  return path;
}

std::vector<UINT8> LegacyPath(UINT16 bbsType) {
  std::vector<UINT8> path = {0x05, 0x01, 9, 0};
  Append(path, &bbsType, 2);
  path.insert(path.end(), {0, 0, 0});  // status flag, empty description
  path.insert(path.end(), kEndNode.begin(), kEndNode.end());
  return path;
}

std::vector<UINT8> LoadOption(UINT32 attributes, const std::u16string &description, const std::vector<UINT8> &path) {
  std::vector<UINT8> out;
  Append(out, &attributes, 4);
  const auto pathSize = static_cast<UINT16>(path.size());
  Append(out, &pathSize, 2);
  Append(out, description.c_str(), (description.size() + 1) * 2);
  out.insert(out.end(), path.begin(), path.end());
  return out;
}

std::vector<UINT8> U16s(std::initializer_list<UINT16> values) {
  std::vector<UINT8> out;
  for (UINT16 v : values) Append(out, &v, 2);
  return out;
}

BootBoard::BootBoard(std::shared_ptr<sim::Store> store) : machine_(std::move(store)) {
  volume_ = ReadFile(FOYER_TEST_DRIVER_FV);
  hii_ = ReadFile(FOYER_ENGINE_HPK);
  EFI_HANDLE volume = machine_.AddFirmwareVolume(volume_);
  image_ = machine_.CreateImageHandle(volume, kDriverFile, hii_);
  RegisterImages(machine_, std::make_integer_sequence<UINT16, 16>{});
  // Nothing that boots is the test's own end of the handshake.
  SetVariable(u"Timeout", gEfiGlobalVariableGuid, U16s({0}));
}

void BootBoard::SetVariable(const std::u16string &name, const EFI_GUID &guid, std::vector<UINT8> data,
                            UINT32 attributes) {
  machine_.GetStore()->Set(name, guid, attributes, std::move(data));
}

const sim::StoredVariable *BootBoard::Variable(const std::u16string &name, const EFI_GUID &guid) const {
  return machine_.GetStore()->Find(name, guid);
}

void BootBoard::AddBootOption(UINT16 number, UINT32 attributes) {
  char16_t name[9];
  const char16_t hex[] = u"0123456789ABCDEF";
  std::u16string text = u"Boot";
  for (int shift = 12; shift >= 0; shift -= 4) text += hex[(number >> shift) & 0xF];
  (void)name;
  SetVariable(text, gEfiGlobalVariableGuid, LoadOption(attributes, u"Test image", FilePath(number)));
}

EFI_STATUS BootBoard::Start(bool withKeyboard) {
  const EFI_STATUS status = machine_.StartImage(image_, SetupEngineEntry);
  machine_.AttachGraphicsOutput();
  machine_.AttachTextOutput();
  if (withKeyboard) machine_.AttachTextInput();
  return status;
}

void BootBoard::InstallLegacyBios(const std::vector<UINT16> &deviceTypes) {
  gLegacy = new LegacyBiosStandIn;
  for (UINT16 type : deviceTypes) {
    BBS_TABLE entry{};
    entry.DeviceType = type;
    entry.BootPriority = kBbsDoNotBoot;
    gLegacy->Table.push_back(entry);
  }
  gLegacy->Protocol.LegacyBoot = StandInLegacyBoot;
  gLegacy->Protocol.GetBbsInfo = StandInGetBbsInfo;
  EFI_HANDLE handle = nullptr;
  machine_.BootServices()->InstallProtocolInterface(&handle, &gEfiLegacyBiosProtocolGuid, EFI_NATIVE_INTERFACE,
                                                    &gLegacy->Protocol);
}

EFI_STATUS BootBoard::Handshake() {
  auto *manager = static_cast<POST_MANAGER_PROTOCOL *>(
      machine_.Interface(machine_.HandlesWith(gPostManagerProtocolGuid).at(0), gPostManagerProtocolGuid));
  try {
    return manager->Handshake();
  } catch (const sim::ResetRequest &) {
    return EFI_ABORTED;
  }
}

}  // namespace boot_test
