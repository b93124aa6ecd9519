/*
 * Builds the simulated board, starts its software and turns its variables into bytes and back. The
 * constructor reads the firmware files and fills in a boot timeout, PowerOn attaches the devices
 * and starts the modules and then the driver, and Handshake hands over control and waits until the
 * firmware resets or returns. PowerOn must come before Handshake, which looks up a protocol that
 * is there only once a started image has installed it. SaveStore and LoadStore share one byte
 * layout, so a change to one needs the same change in the other.
 */
#include "tests/robust/powered_board.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/post_manager_protocol.h"
#include "engine/core/setup_engine_entry.h"
#include "platform/uefi/protocols/console.h"

// These stand outside namespace robust because a declaration inside it would name a different
// function and fail to link.
EFI_STATUS EFIAPI StatusListenerEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI VariableOverlayEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI SetupStoreEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI BoardRegistersEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI BoardHashEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI SecurityStateEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI TpmInformationEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI ProcessorInfoEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI HardwareMonitorEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI VoltageReadoutsEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI FanControllerEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI ModeListEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI ConsoleControlEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI KeyCodeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI NvmeControllerEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI DriverHealthEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI RaidDriverEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI TuningModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI ProfileDriverEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI SecureBootKeysEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI ImageProviderEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI PostSummaryEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI FlashDriverEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI SetupFormsEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);

namespace robust {
namespace {

constexpr EFI_GUID kDriverFile = {0x0187151E, 0xBBE5, 0x4CD7, {0xA0, 0x54, 0x5E, 0x45, 0x52, 0xFA, 0x8C, 0x96}};
constexpr UINT32 kStoredAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

struct Module {
  const char *Name;
  sim::ImageMain Entry;
};
// The dispatch order of the board's volume: the services the others use
// first, the setup's forms last.
constexpr Module kModules[] = {
    {"status_listener", StatusListenerEntry},
    {"variable_overlay", VariableOverlayEntry},
    {"setup_store", SetupStoreEntry},
    {"board_registers", BoardRegistersEntry},
    {"board_hash", BoardHashEntry},
    {"security_state", SecurityStateEntry},
    {"tpm_information", TpmInformationEntry},
    {"processor_info", ProcessorInfoEntry},
    {"hardware_monitor", HardwareMonitorEntry},
    {"voltage", VoltageReadoutsEntry},
    {"fan_controller", FanControllerEntry},
    {"mode_list", ModeListEntry},
    {"console_control", ConsoleControlEntry},
    {"key_code", KeyCodeEntry},
    {"nvme_controller", NvmeControllerEntry},
    {"driver_health", DriverHealthEntry},
    {"raid_driver", RaidDriverEntry},
    {"tuning", TuningModuleEntry},
    {"profile_driver", ProfileDriverEntry},
    {"image_provider", ImageProviderEntry},
    {"post_summary", PostSummaryEntry},
    {"flash_driver", FlashDriverEntry},
    {"setup_forms", SetupFormsEntry},
};

// The file name of module n in the board's volume (the host runs its
// entry directly, so the file need not be there).
EFI_GUID ModuleFile(size_t n) {
  // The index goes into the first field, so each module has its own name: module 1 gets
  // 0x52B0B571. Moving a row of kModules therefore changes the names of the modules it passes.
  return {0x52B0B570u + static_cast<UINT32>(n), 0x31D4, 0x4E2A, {0x9C, 0x17, 0x60, 0x0D, 0x8A, 0x3E, 0x51, 0x24}};
}

// A file that cannot be opened gives an empty vector and no error.
std::vector<UINT8> ReadFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(std::vector<UINT8> &out, const void *data, size_t size) {
  const auto *bytes = static_cast<const UINT8 *>(data);
  out.insert(out.end(), bytes, bytes + size);
}

// Copies the next value out and moves at past it, or returns false and leaves both untouched when
// too few bytes are left. T must be trivially copyable, and at must not lie beyond the end, or the
// subtraction wraps round.
template <typename T>
bool Take(const std::vector<UINT8> &in, size_t &at, T &value) {
  if (in.size() - at < sizeof(T)) return false;
  std::memcpy(&value, in.data() + at, sizeof(T));
  at += sizeof(T);
  return true;
}

}  // namespace

PoweredBoard::PoweredBoard(std::shared_ptr<sim::Store> store) : machine_(std::move(store)) {
  volume_ = ReadFile(FOYER_TEST_DRIVER_FV);
  hii_ = ReadFile(FOYER_ENGINE_HPK);
  // Nothing waits at POST: no boot option, so the setup opens at once.
  const UINT16 noTimeout = 0;
  // Written only when the store has none, so a timeout kept from an earlier power-on or staged by
  // the caller stands.
  const sim::StoredVariable *timeout = machine_.GetStore()->Find(u"Timeout", gEfiGlobalVariableGuid);
  if (timeout == nullptr)
    machine_.GetStore()->Set(u"Timeout", gEfiGlobalVariableGuid, kStoredAttributes,
                             {static_cast<UINT8>(noTimeout), static_cast<UINT8>(noTimeout >> 8)});
}

std::vector<std::string> PoweredBoard::PowerOn() {
  std::vector<std::string> failed;
  machine_.AttachTextOutput();
  machine_.AttachTextInput();
  machine_.AttachGraphicsOutput(kScreenWidth, kScreenHeight);
  machine_.AttachCorePointer();
  machine_.SetPointer(kScreenWidth / 2, kScreenHeight / 2);
  // Held in a member because the setup uses the stick during Handshake, after PowerOn has
  // returned.
  stick_ = std::make_unique<sim::FileVolume>(machine_, sim::UsbVolumePath());
  EFI_HANDLE volume = machine_.AddFirmwareVolume(volume_);
  for (size_t i = 0; i < std::size(kModules); ++i) {
    EFI_HANDLE image = machine_.CreateImageHandle(volume, ModuleFile(i));
    // A module that fails is noted and the rest still start, so the caller gets the full list.
    if (EFI_ERROR(machine_.StartImage(image, kModules[i].Entry))) failed.push_back(kModules[i].Name);
  }
  EFI_HANDLE driver = machine_.CreateImageHandle(volume, kDriverFile, hii_);
  if (EFI_ERROR(machine_.StartImage(driver, SetupEngineEntry))) failed.push_back("driver");
  return failed;
}

// False also covers a board where no handle carries the protocol; PowerOnChild tells the cases
// apart by whether the setup was seen.
bool PoweredBoard::Handshake() {
  const std::vector<EFI_HANDLE> handles = machine_.HandlesWith(gPostManagerProtocolGuid);
  if (handles.empty()) return false;
  auto *manager = static_cast<POST_MANAGER_PROTOCOL *>(machine_.Interface(handles.front(), gPostManagerProtocolGuid));
  // The setup key, pressed while POST runs.
  machine_.TypeKey(SCAN_DELETE, 0);
  // The call runs POST and the setup, so the key had to be queued before it. The simulated machine
  // signals a reset by throwing, which unwinds the firmware's frames; other exceptions pass on to
  // the caller.
  try {
    manager->Handshake();
  } catch (const sim::ResetRequest &) {
    return true;
  }
  return false;
}

// Writes each variable as name length, name, GUID, attributes, data size and data, with no count
// or header in front. Name lengths are in 16-bit units, so Timeout takes 4 bytes for the number 7
// and 14 for its text. Numbers keep the host's byte order.
std::vector<UINT8> SaveStore(const sim::Store &store) {
  std::vector<UINT8> out;
  for (const sim::StoredVariable &variable : store.Variables) {
    const UINT32 nameLength = static_cast<UINT32>(variable.Name.size());
    const UINT32 dataSize = static_cast<UINT32>(variable.Data.size());
    Put(out, &nameLength, sizeof nameLength);
    Put(out, variable.Name.data(), nameLength * sizeof(char16_t));
    Put(out, &variable.Guid, sizeof variable.Guid);
    Put(out, &variable.Attributes, sizeof variable.Attributes);
    Put(out, &dataSize, sizeof dataSize);
    Put(out, variable.Data.data(), dataSize);
  }
  return out;
}

// Replaces what the store held. Empty input leaves it empty, and input that breaks off inside a
// variable keeps the ones before it and drops the rest without an error.
void LoadStore(const std::vector<UINT8> &bytes, sim::Store &store) {
  store.Variables.clear();
  size_t at = 0;
  while (at < bytes.size()) {
    sim::StoredVariable variable;
    UINT32 nameLength = 0;
    UINT32 dataSize = 0;
    // The length is checked against the bytes left before resize and memcpy use it; at never
    // passes the end, so the subtraction cannot wrap.
    if (!Take(bytes, at, nameLength) || bytes.size() - at < nameLength * sizeof(char16_t)) return;
    variable.Name.resize(nameLength);
    std::memcpy(variable.Name.data(), bytes.data() + at, nameLength * sizeof(char16_t));
    at += nameLength * sizeof(char16_t);
    if (!Take(bytes, at, variable.Guid) || !Take(bytes, at, variable.Attributes) || !Take(bytes, at, dataSize) ||
        bytes.size() - at < dataSize)
      return;
    variable.Data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + dataSize));
    at += dataSize;
    store.Variables.push_back(std::move(variable));
  }
}

}  // namespace robust
