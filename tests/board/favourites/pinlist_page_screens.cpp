// Shots of the favourites page for `make screenshots`: the board's own
// forms and setup data loaded as the setup's start loads them, the stored
// list empty, and the page with the Main form's tree and two of its
// settings pinned at 1024 x 768 in English, German and Russian and at the
// other sizes.
#include <string>
#include <vector>

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_mode.h"
#include "board/favourites/pinlist_page.h"
#include "board/favourites/pinlist_store.h"
#include "engine/core/setup_data.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/hii.h"
#include "platform/uefi/system_table.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup/setup_node.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/root_controller.h"

namespace {

struct Shot {
  INT32 Width;
  INT32 Height;
  const char *Language;
};
constexpr Shot kShots[] = {
    {1024, 768, "en-US"}, {1024, 768, "de-DE"}, {1024, 768, "ru-RU"}, {800, 600, "en-US"}, {1920, 1080, "en-US"},
};

constexpr UINT32 kStored = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// The board's forms as this rig registered them (null when another
// page's shots had).
EFI_HII_HANDLE gOwnForms = nullptr;

// After the picture: the page, the frame, the list and the forms go again
// before the next shot and the machine's end.
void ReleaseShot() {
  ReleasePinlistPage();
  if (gRefreshPageNode != nullptr) FreeNodeTree(gRefreshPageNode);
  gRefreshPageNode = nullptr;
  FreePinlist();
  FreeHiiFormData();
  ReleaseSetupDataBlob();
  for (VariableCache *cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) FreeVariableCache(*cache);
  FreeNvramSnapshot();
  ReleaseOpcodeBlocks();
  // Other pages' shots register the forms themselves.
  if (gOwnForms != nullptr) gHiiDatabase->RemovePackageList(gHiiDatabase, gOwnForms);
  gOwnForms = nullptr;
}

bool FormsRegistered() {
  UINTN size = 0;
  EFI_HII_HANDLE handle = nullptr;
  return gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, &size, &handle) ==
         EFI_BUFFER_TOO_SMALL;
}

// The board's forms in HII for this shot only (another page's shots may
// have left them there already), loaded into the engine's tables.
void LoadBoardForms() {
  const std::vector<UINT8> section = hii_packages::ReadFile(FOYER_SETUP_DATA_BIN);
  if (section.size() <= sizeof(EFI_GUID)) return;
  gSetupDataSectionSize = section.size();
  gSetupDataSection = static_cast<UINT8 *>(AllocateCopyPool(section.size(), section.data()));
  gSetupDataBlob = gSetupDataSection + sizeof(EFI_GUID);
  if (EFI_ERROR(ParseSetupDataHeader())) return;
  if (!FormsRegistered()) gOwnForms = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_BOARD_FORMS_HPK));
  if (!EFI_ERROR(LoadAllHiiFormSets())) InitVariableCache(gVariableCache, nullptr);
}

void ShowFavourites(ScreenStage &stage, const Shot &shot) {
  if (gEngineHiiHandle == nullptr && !EFI_ERROR(LocateHiiProtocols()))
    gEngineHiiHandle = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_ENGINE_HPK));
  const std::string language = shot.Language;
  gRT->SetVariable(const_cast<CHAR16 *>(u"PlatformLang"), &gEfiGlobalVariableGuid, kStored, language.size() + 1,
                   const_cast<char *>(language.c_str()));
  ResetShownPages();
  gScaleX = static_cast<float>(shot.Width) / 1024.0f;
  gScaleY = static_cast<float>(shot.Height) / 768.0f;
  CView *layer = stage.Panel(0, 0, shot.Width, shot.Height);
  CRootController *controller = GetRootController();
  controller->AddRef();
  layer->SetController(controller);
  controller->RootView = nullptr;
  gCurrentFormPageNode = nullptr;
  gLastShownPageNode = nullptr;
  LoadBoardForms();
  OpenAdvancedModeSetup();
  BuildAdvancedModePages();
  OpenPinlistPage();
  // Two of the Main form's settings pinned, as Enter on them pins them.
  int pinned = 0;
  ForEachNode(gPinlistPage, [&pinned](SetupNode *node) {
    SetupNodeItem *item = node->Item;
    if (pinned == 2 || item == nullptr || item->Kind != item_kind::kPinlistEntry ||
        ReadPinlistEntry(*item).Role != PinlistEntryRole::TreeItem ||
        ReadPinlistEntry(*item).Record.FormId != advanced_form::kMain)
      return;
    ++pinned;
    item->Handler(item, nullptr, item->Kind, nullptr);
  });
}

std::string Name(const Shot &shot) {
  return "favourites_" + std::to_string(shot.Width) + "x" + std::to_string(shot.Height) + "_" + shot.Language;
}

struct PageShots {
  PageShots() {
    for (const Shot &shot : kShots)
      ScreenShots().push_back({"favourites", Name(shot), [shot](ScreenStage &stage) { ShowFavourites(stage, shot); },
                               shot.Width, shot.Height, ReleaseShot});
  }
};
const PageShots kPageShots;

}  // namespace
