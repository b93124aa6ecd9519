// Fuzz entry for the configuration strings the engine reads: any input is a
// UTF-16 text, taken as a browser callback's results, as a request and a
// configuration for the variable-backed Config Access, and as the value
// texts the routing's results carry. A read outside the text is the address
// sanitizer's to catch; a refused text that still changed the cached
// block, a progress pointer outside the text, or a pool block kept stops
// the run here.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/util/config.h"
#include "engine/forms/browser_config.h"
#include "engine/forms/config_routing.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "tests/fuzz/fuzz_machine.h"
#include "tests/fuzz/wire_fuzz_records.h"

namespace {

constexpr UINT64 kCachedBlockSize = 64;
constexpr UINT64 kValueWidths[] = {1, 2, 4, 8, 9, 16, 33};

// The variable and the driver handle the seeds' headers name.
sim::Machine &ConfigMachine() {
  sim::Machine &machine = fuzz::Machine();
  static bool installed = false;
  if (!installed) {
    static const wire_fuzz::Bytes path = wire_fuzz::DriverPath();
    EFI_HANDLE handle = nullptr;
    gBS->InstallProtocolInterface(&handle, const_cast<EFI_GUID *>(&gEfiDevicePathProtocolGuid), EFI_NATIVE_INTERFACE,
                                  const_cast<UINT8 *>(path.data()));
    installed = true;
  }
  EFI_GUID guid;
  CopyMem(&guid, wire_fuzz::kSetupGuid, sizeof(guid));
  const wire_fuzz::Bytes bytes = wire_fuzz::ConfigStoreBytes();
  gRT->SetVariable(const_cast<CHAR16 *>(wire_fuzz::kConfigStoreName), &guid,
                   EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS, bytes.size(),
                   const_cast<UINT8 *>(bytes.data()));
  return machine;
}

bool WithinText(const CHAR16 *progress, const CHAR16 *text, UINTN length) {
  return progress >= text && progress <= text + length;
}

void ReadAsResults(const CHAR16 *text) {
  UINT8 block[kCachedBlockSize];
  UINT8 before[kCachedBlockSize];
  for (UINT64 i = 0; i < kCachedBlockSize; ++i) block[i] = before[i] = static_cast<UINT8>(i * 7 + 3);
  if (ConfigToCachedBlock(block, kCachedBlockSize, text) != EFI_SUCCESS) {
    fuzz::Require(std::memcmp(block, before, sizeof(block)) == 0);
  }
  ValidateConfigResults(text, false);
  ValidateConfigResults(text, true);
  const CHAR16 *value = FindConfigElement(text, u"VALUE=");
  if (value == nullptr) value = text;
  for (UINT64 width : kValueWidths) {
    UINT8 *bytes = nullptr;
    if (HexStringToBufAlloc(&bytes, value, width) == EFI_SUCCESS) fuzz::Touch(bytes, width);
    FreePoolAndNull(bytes);
    if (ConfigStringToBufAlloc(&bytes, value, width) == EFI_SUCCESS) fuzz::Touch(bytes, width);
    FreePoolAndNull(bytes);
  }
}

void ReadAsRequest(const CHAR16 *text, UINTN length) {
  EFI_STRING progress = nullptr;
  EFI_STRING results = nullptr;
  if (VariableExtractConfig(&gVariableConfigAccess, text, &progress, &results) == EFI_SUCCESS) {
    fuzz::Require(results != nullptr);
    fuzz::Touch(results, StrSize(results));
  }
  FreePoolAndNull(results);
  fuzz::Require(WithinText(progress, text, length));
  progress = nullptr;
  VariableRouteConfig(&gVariableConfigAccess, text, &progress);
  fuzz::Require(WithinText(progress, text, length));

  UINTN size = 0;
  UINT8 *path = ConfigHexToBytes(FindConfigElement(text, u"PATH="), &size);
  if (path != nullptr) {
    EFI_HANDLE handle = nullptr;
    ConfigPathToHandle(path, size, &handle);
  }
  FreePoolAndNull(path);
  PoolPtr<CHAR16> request(StrDuplicate(text));
  if (request) {
    StripConfigValues(request.get());
    fuzz::Require(StrLen(request.get()) <= length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = ConfigMachine();
  const std::vector<sim::StoredVariable> variables = machine.GetStore()->Variables;
  const size_t blocksBefore = machine.LivePoolBlocks();
  {
    // The text ends where the input does, in a block of exactly its size.
    const UINTN length = size / sizeof(CHAR16);
    PoolPtr<CHAR16> text(static_cast<CHAR16 *>(AllocateZeroPool((length + 1) * sizeof(CHAR16))));
    fuzz::Require(static_cast<bool>(text));
    CopyMem(text.get(), data, length * sizeof(CHAR16));
    for (UINTN i = 0; i < length; ++i) {
      // A character 0 inside would only end the text early.
      if (text.get()[i] == 0) text.get()[i] = u'&';
    }
    ReadAsResults(text.get());
    ReadAsRequest(text.get(), length);
  }
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);
  fuzz::Require(machine.Violations().empty());
  // What a configuration wrote does not carry over into the next input.
  machine.GetStore()->Variables = variables;
  return 0;
}
