// A UEFI application that shows a formset with a question of every kind
// through the form browser, for the machine test of the setup's questions.
// It owns the formset's buffer store, served by its Config Access protocol;
// its callback reports every CHANGING and CHANGED on the debug port and
// refuses one option of the 25, and its "Show Dialogs" button raises the
// post manager's menu, message box and progress pop-up while the page is
// up. A saved store is reported and kept as the variable "QuestCfg".
#include "engine/core/post_manager_protocol.h"
#include "engine/forms/text/post_box_records.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/hii.h"
#include "reference_board/common/buffer_store_access.h"
#include "reference_board/common/debug_report.h"
#include "tests/vm/question_app/question_forms.h"
#include "tests/vm/question_app/question_forms_package.h"

namespace {

using namespace question_app;

constexpr UINT8 kYesNoBox = 3;
// A menu string id that names no text: the menu comes without a legend.
constexpr UINT16 kNoLegend = 0xFFFF;
// Value types 0 to 3 are numbers of 1, 2, 4 and 8 bytes.
constexpr UINT8 kWidestNumberType = 3;
// DisplayPopup's actions.
constexpr UINT8 kPopupOpen = 1;
constexpr UINT8 kPopupUpdate = 2;
constexpr UINT8 kPopupClose = 3;
constexpr UINT64 kFullPercent = 100;
constexpr UINTN kMicrosecondsPerSecond = 1000 * 1000;
// The progress pop-up stands at this percentage long enough for a picture.
constexpr UINT64 kShownPercent = 40;
constexpr UINTN kShownSeconds = 4;

constexpr board::VendorDevicePath kDriverPath = board::VendorPathOf(kQuestionFormSetGuid);

// The store as the application starts: the single choice on its option,
// the stepped number at 50, the hex number at 0x1A2B, the wide one at 1.
UINT8 gStore[kStoreSize] = {};
EFI_HII_HANDLE gForms = nullptr;
bool gInDialogs = false;

void InitialStore() {
  gStore[offset::kSingle] = 7;
  gStore[offset::kStepped] = 50;
  gStore[offset::kHex] = 0x2B;
  gStore[offset::kHex + 1] = 0x1A;
  gStore[offset::kWide] = 1;
}

using board::Report;

constexpr board::BufferStore kStore = {
    gStore, sizeof gStore, &kQuestionStoreGuid, kQuestionStoreName, &kDriverPath.Vendor, sizeof kDriverPath};

EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *request, EFI_STRING *progress,
                                EFI_STRING *results) {
  return board::ExtractStoreConfig(kStore, request, progress, results);
}

EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *configuration,
                              EFI_STRING *progress) {
  const EFI_STATUS status = board::RouteStoreConfig(kStore, configuration, progress);
  if (EFI_ERROR(status)) return status;
  CHAR16 name[sizeof(kQuestionStoreName)] = {};
  for (UINTN i = 0; kQuestionStoreName[i] != 0; ++i) name[i] = static_cast<CHAR16>(kQuestionStoreName[i]);
  const EFI_STATUS kept = gRT->SetVariable(
      name, &kQuestionStoreGuid, EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof gStore, gStore);
  Report("question app: stored %r", kept);
  return EFI_SUCCESS;
}

UINT64 ValueOf(UINT8 type, const EFI_IFR_TYPE_VALUE *value) {
  UINT64 number = 0;
  const UINTN size = type <= kWidestNumberType ? UINTN{1} << type : 1;
  CopyMem(&number, value->Bytes, size);
  return number;
}

POST_MANAGER_PROTOCOL *PostManager() {
  void *protocol = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gPostManagerProtocolGuid, nullptr, &protocol))) return nullptr;
  return static_cast<POST_MANAGER_PROTOCOL *>(protocol);
}

// The three boxes in turn, each answered by the person at the keyboard.
void ShowDialogs() {
  POST_MANAGER_PROTOCOL *post = PostManager();
  if (post == nullptr) {
    Report("question app: no post manager");
    return;
  }
  PostMenuItem items[kFruitCount] = {};
  for (UINT16 i = 0; i < kFruitCount; ++i) items[i].Text = static_cast<UINT16>(text::kFirstFruit + i);
  UINT16 fruit = 0;
  EFI_STATUS status = post->DisplayPostMenu(gForms, text::kMenuTitle, text::kMenuLegend, items, kFruitCount, &fruit);
  Report("question app: post menu %r %x", status, static_cast<UINT32>(fruit));

  CHAR16 title[] = u"Question Test";
  CHAR16 question[] = u"Keep the fruit you picked?";
  UINT8 answer = 0xFF;
  status = post->DisplayMessageBox(title, question, kYesNoBox, &answer);
  Report("question app: message box %r %x", status, static_cast<UINT32>(answer));

  CHAR16 copying[] = u"Copying";
  CHAR16 file[] = u"Copying the test file";
  void *popup = nullptr;
  status = post->DisplayPopup(kPopupOpen, copying, file, nullptr, 0, &popup, nullptr);
  Report("question app: popup open %r", status);
  status = post->DisplayPopup(kPopupUpdate, copying, file, nullptr, kShownPercent, &popup, nullptr);
  Report("question app: popup at %lx %r", kShownPercent, status);
  gBS->Stall(kShownSeconds * kMicrosecondsPerSecond);
  status = post->DisplayPopup(kPopupClose, copying, file, nullptr, kFullPercent, &popup, nullptr);
  Report("question app: popup closed %r", status);
}

// The link's own menu, without a legend of its own.
void PickIntoBasket() {
  POST_MANAGER_PROTOCOL *post = PostManager();
  if (post == nullptr) return;
  PostMenuItem items[kFruitCount] = {};
  for (UINT16 i = 0; i < kFruitCount; ++i) items[i].Text = static_cast<UINT16>(text::kFirstFruit + i);
  UINT16 fruit = 0;
  Report("question app: basket");
  const EFI_STATUS status = post->DisplayPostMenu(gForms, text::kMenuTitle, kNoLegend, items, kFruitCount, &fruit);
  Report("question app: basket %r %x", status, static_cast<UINT32>(fruit));
}

EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           UINT8 type, EFI_IFR_TYPE_VALUE *value, EFI_BROWSER_ACTION_REQUEST *) {
  if (action != EFI_BROWSER_ACTION_CHANGING && action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  const bool changing = action == EFI_BROWSER_ACTION_CHANGING;
  if (question == question::kBasket) {
    if (!changing) return EFI_SUCCESS;
    PickIntoBasket();
    return EFI_SUCCESS;
  }
  if (question == question::kDialogs) {
    if (!changing || gInDialogs) return EFI_SUCCESS;
    gInDialogs = true;
    Report("question app: dialogs");
    ShowDialogs();
    gInDialogs = false;
    return EFI_SUCCESS;
  }
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  const UINT64 number = ValueOf(type, value);
  Report("question app: %a %x %lx", changing ? "changing" : "changed", static_cast<UINT32>(question), number);
  if (changing && question == question::kTwentyFive && number == kRefusedChoice) {
    Report("question app: refused %x %lx", static_cast<UINT32>(question), number);
    return EFI_ACCESS_DENIED;
  }
  return EFI_SUCCESS;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess = {ExtractConfig, RouteConfig, Callback};

}  // namespace

EFI_STATUS EFIAPI QuestionAppEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  InitialStore();
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = gBS->InstallMultipleProtocolInterfaces(&driver, &gEfiDevicePathProtocolGuid,
                                                             const_cast<board::VendorDevicePath *>(&kDriverPath),
                                                             &gEfiHiiConfigAccessProtocolGuid, &gConfigAccess, nullptr);
  if (EFI_ERROR(status)) {
    Report("question app: no driver handle: %r", status);
    return status;
  }
  void *database = nullptr;
  status = gBS->LocateProtocol(&gEfiHiiDatabaseProtocolGuid, nullptr, &database);
  auto *hii = static_cast<EFI_HII_DATABASE_PROTOCOL *>(database);
  if (!EFI_ERROR(status))
    status = hii->NewPackageList(hii, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(kQuestionPackageList),
                                 driver, &gForms);
  void *browser = nullptr;
  if (!EFI_ERROR(status)) status = gBS->LocateProtocol(&gEfiFormBrowser2ProtocolGuid, nullptr, &browser);
  if (EFI_ERROR(status)) {
    Report("question app: no forms or no browser: %r", status);
    return EFI_NOT_FOUND;
  }
  auto *forms = static_cast<const EFI_FORM_BROWSER2_PROTOCOL *>(browser);
  Report("question app: calling SendForm");
  status = forms->SendForm(forms, &gForms, 1, &kQuestionFormSetGuid, 0, nullptr, nullptr);
  Report("question app: SendForm returned %r", status);
  hii->RemovePackageList(hii, gForms);
  gBS->UninstallMultipleProtocolInterfaces(driver, &gEfiDevicePathProtocolGuid,
                                           const_cast<board::VendorDevicePath *>(&kDriverPath),
                                           &gEfiHiiConfigAccessProtocolGuid, &gConfigAccess, nullptr);
  return status;
}
