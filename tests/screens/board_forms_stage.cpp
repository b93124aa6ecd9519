/*
 * Loads setup data and forms into the engine's globals for a shot and empties them again
 * afterwards. Loading parses the setup data before it builds the form tables and the variable
 * cache, and stops at the first failure. The handle kept in between tells the release whether the
 * forms are its own to remove.
 */
#include "tests/screens/board_forms_stage.h"

#include <vector>

#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/hii.h"
#include "tests/engine_util/hii_packages.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"

namespace {

// The board's forms as this file registered them (null when another
// shot's pages had).
EFI_HII_HANDLE gOwnForms = nullptr;

bool FormsRegistered() {
  // With a zero-sized buffer, EFI_BUFFER_TOO_SMALL means at least one list holds forms; with none
  // the call gives EFI_NOT_FOUND.
  UINTN size = 0;
  EFI_HII_HANDLE handle = nullptr;
  return gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, &size, &handle) ==
         EFI_BUFFER_TOO_SMALL;
}

}  // namespace

bool LoadBoardFormsForShot() {
  const std::vector<UINT8> section = hii_packages::ReadFile(FOYER_SETUP_DATA_BIN);
  // The blob starts behind a leading GUID, so a section of 16 bytes or fewer has no data to parse.
  if (section.size() <= sizeof(EFI_GUID)) return false;
  gSetupDataSectionSize = section.size();
  gSetupDataSection = static_cast<UINT8 *>(AllocateCopyPool(section.size(), section.data()));
  gSetupDataBlob = gSetupDataSection + sizeof(EFI_GUID);
  if (EFI_ERROR(ParseSetupDataHeader())) return false;
  if (!FormsRegistered()) gOwnForms = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_BOARD_FORMS_HPK));
  return !EFI_ERROR(LoadAllHiiFormSets()) && !EFI_ERROR(InitVariableCache(gVariableCache, nullptr));
}

void ReleaseBoardFormsShot() {
  if (gRefreshPageNode != nullptr) FreeNodeTree(gRefreshPageNode);
  // Cleared so that a second release does not free the tree twice.
  gRefreshPageNode = nullptr;
  FreeHiiFormData();
  ReleaseSetupDataBlob();
  for (VariableCache *cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) FreeVariableCache(*cache);
  FreeNvramSnapshot();
  ReleaseOpcodeBlocks();
  if (gOwnForms != nullptr) gHiiDatabase->RemovePackageList(gHiiDatabase, gOwnForms);
  gOwnForms = nullptr;
}
