#include "reference_board/setup_forms/setup_forms.h"

#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/hii.h"
#include "reference_board/common/debug_port.h"
#include "reference_board/common/vendor_device_path.h"
#include "reference_board/setup_forms/board_forms_package.h"
#include "reference_board/setup_forms/config_header.h"
#include "reference_board/setup_forms/detected_values.h"
#include "reference_board/setup_forms/setup_layout.h"

namespace board::setup_forms {
namespace {

constexpr UINT32 kStoreAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

board::VendorDevicePath gDevicePath = board::VendorPathOf(kDevicePathGuid);

// An entry of "MenuActions".
#pragma pack(push, 1)
struct MenuActionEntry {
  UINT64 Code;
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};
#pragma pack(pop)
static_assert(sizeof(MenuActionEntry) == 12);

constexpr UINT16 MenuActionSlots() {
  UINT16 last = 0;
  for (const MenuActionRow &row : kMenuActionRows) last = row.Code > last ? row.Code : last;
  return static_cast<UINT16>(last + 1);
}

struct MenuActionTable {
  UINT16 Count = MenuActionSlots();
  MenuActionEntry Entries[MenuActionSlots()] = {};
} __attribute__((packed));

struct StoreInfo {
  const EFI_GUID *Guid = nullptr;
  const CHAR16 *Name = nullptr;
  UINT16 Size = 0;
};

constexpr StoreInfo kStores[] = {
    {&kSetupGuid, kSetupName, kSetupSize},
    {&kSetupGuid, kFansName, kFansSize},
    {&kSetupGuid, kFanCurvesName, kFanCurvesSize},
    {&kOverclockGuid, kOverclockName, kOverclockSize},
};
constexpr UINTN kStoreCount = sizeof(kStores) / sizeof(kStores[0]);

EFI_HANDLE gDriverHandle = nullptr;
EFI_HII_HANDLE gHiiHandle = nullptr;
EFI_HII_CONFIG_ROUTING_PROTOCOL *gRouting = nullptr;
CHAR16 *gHeaders[kStoreCount] = {};

// The variable's bytes, zero-filled where it is short or missing.
UINT8 *ReadStore(const StoreInfo &store) {
  auto *block = static_cast<UINT8 *>(AllocateZeroPool(store.Size));
  if (block == nullptr) return nullptr;
  UINTN size = store.Size;
  UINT32 attributes = 0;
  gRT->GetVariable(store.Name, store.Guid, &attributes, &size, block);
  return block;
}

// The store a request names, or kStoreCount; *rest points after its header.
UINTN FindStore(const CHAR16 *config, const CHAR16 **rest) {
  for (UINTN i = 0; i < kStoreCount; ++i)
    if (gHeaders[i] != nullptr && MatchConfigHeader(config, gHeaders[i], rest)) return i;
  return kStoreCount;
}

EFI_STATUS ExtractStore(UINTN index, const CHAR16 *request, EFI_STRING *progress, EFI_STRING *results) {
  const StoreInfo &store = kStores[index];
  CHAR16 *whole = nullptr;
  if (request == nullptr) {
    whole = BuildBlockRequest(gHeaders[index], store.Size);
    if (whole == nullptr) return EFI_OUT_OF_RESOURCES;
    request = whole;
  }
  UINT8 *block = ReadStore(store);
  EFI_STATUS status = EFI_OUT_OF_RESOURCES;
  if (block != nullptr) {
    EFI_STRING localProgress = nullptr;
    status = gRouting->BlockToConfig(gRouting, request, block, store.Size, results, &localProgress);
    if (progress != nullptr && whole == nullptr) *progress = localProgress;
    FreePool(block);
  }
  if (whole != nullptr) FreePool(whole);
  return status;
}

// Every store's results, joined by '&'.
EFI_STATUS ExtractAll(EFI_STRING *results) {
  CHAR16 *joined = nullptr;
  UINTN joinedChars = 0;
  for (UINTN i = 0; i < kStoreCount; ++i) {
    EFI_STRING one = nullptr;
    const EFI_STATUS status = ExtractStore(i, nullptr, nullptr, &one);
    if (EFI_ERROR(status)) {
      if (joined != nullptr) FreePool(joined);
      return status;
    }
    const UINTN oneChars = StrLen(one);
    const UINTN newChars = joinedChars + (joinedChars ? 1 : 0) + oneChars;
    const UINTN oldSize = joined != nullptr ? (joinedChars + 1) * sizeof(CHAR16) : 0;
    auto *grown = static_cast<CHAR16 *>(ReallocatePoolCopy(joined, oldSize, (newChars + 1) * sizeof(CHAR16)));
    if (grown == nullptr) {
      FreePool(one);
      if (joined != nullptr) FreePool(joined);
      return EFI_OUT_OF_RESOURCES;
    }
    if (joinedChars) grown[joinedChars] = u'&';
    StrCpyS(grown + newChars - oneChars, oneChars + 1, one);
    FreePool(one);
    joined = grown;
    joinedChars = newChars;
  }
  *results = joined;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *request, EFI_STRING *progress,
                                EFI_STRING *results) {
  if (progress == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  *progress = const_cast<EFI_STRING>(request);
  if (request == nullptr) return ExtractAll(results);
  const CHAR16 *rest = nullptr;
  const UINTN index = FindStore(request, &rest);
  if (index == kStoreCount) return EFI_NOT_FOUND;
  // A bare header asks for the whole store.
  return ExtractStore(index, *rest == 0 ? nullptr : request, progress, results);
}

EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *configuration,
                              EFI_STRING *progress) {
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = const_cast<EFI_STRING>(configuration);
  const UINTN index = FindStore(configuration, nullptr);
  if (index == kStoreCount) return EFI_NOT_FOUND;
  const StoreInfo &store = kStores[index];
  // Start from the stored bytes, so that a partial response changes only
  // the bytes it names.
  UINT8 *block = ReadStore(store);
  if (block == nullptr) return EFI_OUT_OF_RESOURCES;
  UINTN size = store.Size;
  EFI_STATUS status = gRouting->ConfigToBlock(gRouting, configuration, block, &size, progress);
  if (!EFI_ERROR(status)) status = gRT->SetVariable(store.Name, store.Guid, kStoreAttributes, store.Size, block);
  FreePool(block);
  return status;
}

// Every edit is accepted; the board's questions need no work of their own.
EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, EFI_BROWSER_ACTION action, EFI_QUESTION_ID, UINT8,
                           EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *request) {
  if (action != EFI_BROWSER_ACTION_CHANGING && action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  if (request != nullptr) *request = EFI_BROWSER_ACTION_REQUEST_NONE;
  return EFI_SUCCESS;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess = {ExtractConfig, RouteConfig, Callback};

// "Board: setup forms registered: <status>" on the debug port.
void TraceRegistration(EFI_STATUS status) {
  CHAR8 line[80];
  const CHAR8 *name = StatusToName(status);
  const UINTN length = name != nullptr
                           ? AsciiSPrint(line, sizeof(line), "Board: setup forms registered: %a", name)
                           : AsciiSPrint(line, sizeof(line), "Board: setup forms registered: 0x%lx", status);
  WriteDebugLine(std::string_view(line, length < sizeof(line) ? length : AsciiStrLen(line)));
}

// Lists the board's menu actions for the setup, which takes the texts of
// the Tool page's action rows from it.
EFI_STATUS WriteMenuActions() {
  MenuActionTable table;
  for (const MenuActionRow &row : kMenuActionRows) table.Entries[row.Code] = {row.Code, row.Prompt, row.Help};
  return gRT->SetVariable(const_cast<CHAR16 *>(kMenuActionsName), const_cast<EFI_GUID *>(&kMenuActionsGuid),
                          EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(table), &table);
}

EFI_STATUS Register() {
  EFI_HII_DATABASE_PROTOCOL *database = nullptr;
  EFI_STATUS status = gBS->LocateProtocol(&gEfiHiiDatabaseProtocolGuid, nullptr, reinterpret_cast<void **>(&database));
  if (EFI_ERROR(status)) return status;
  status = gBS->LocateProtocol(&gEfiHiiConfigRoutingProtocolGuid, nullptr, reinterpret_cast<void **>(&gRouting));
  if (EFI_ERROR(status)) return status;
  for (UINTN i = 0; i < kStoreCount; ++i) {
    gHeaders[i] = BuildConfigHeader(*kStores[i].Guid, kStores[i].Name, &gDevicePath.Vendor);
    if (gHeaders[i] == nullptr) return EFI_OUT_OF_RESOURCES;
  }
  status = WriteMenuActions();
  if (EFI_ERROR(status)) return status;
  status = gBS->InstallMultipleProtocolInterfaces(&gDriverHandle, &gEfiDevicePathProtocolGuid, &gDevicePath,
                                                  &gEfiHiiConfigAccessProtocolGuid, &gConfigAccess, nullptr);
  if (EFI_ERROR(status)) return status;
  status = database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(kPackageList),
                                    gDriverHandle, &gHiiHandle);
  if (EFI_ERROR(status)) {
    gBS->UninstallMultipleProtocolInterfaces(gDriverHandle, &gEfiDevicePathProtocolGuid, &gDevicePath,
                                             &gEfiHiiConfigAccessProtocolGuid, &gConfigAccess, nullptr);
    return status;
  }
  FillDetectedValues(gHiiHandle);
  return status;
}

}  // namespace
}  // namespace board::setup_forms

EFI_STATUS EFIAPI SetupFormsEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  using namespace board::setup_forms;
  RecordImageServices(imageHandle, systemTable);
  const EFI_STATUS status = Register();
  TraceRegistration(status);
  return status;
}
