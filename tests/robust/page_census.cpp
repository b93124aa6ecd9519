/*
 * Names the page on the screen by comparing the setup's own global nodes with the last one shown,
 * and counts the answers. ShownPage goes through its tests in order: no graphical setup, an open
 * dialog, the named nodes, then a form page, which FormPageName names by its id and English title.
 * Look adds one to the count of the name it gets, so the names serve as keys and a changed word
 * starts a new count.
 */
#include "tests/robust/page_census.h"

#include <utility>

#include "board/advanced_mode/advanced_state.h"
#include "board/boot_popup/boot_menu_popup.h"
#include "board/change_log/change_log_page.h"
#include "board/change_log/save_summary_page.h"
#include "board/date_time/date_time_page.h"
#include "board/easy_mode/easy_mode.h"
#include "board/fan_control/fan_page.h"
#include "board/favourites/pinlist_page.h"
#include "board/profiles/profile_page.h"
#include "board/tuning_wizard/tuning_wizard_page.h"
#include "engine/core/graphical_setup.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/form_tables.h"
#include "platform/pool.h"
#include "ui/runtime/dialogs/info_popup.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "update/flash/flash_state.h"
#include "update/internet/internet_state.h"

namespace robust {
namespace {

// A null text gives an empty string, and each unit from 0x80 up becomes one question mark.
std::string Narrow(const CHAR16 *text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

std::string FormPageName() {
  PageInfo *page = nullptr;
  if (EFI_ERROR(GetPageInfo(gCurrentPageId, &page)) || page == nullptr) return "form page ?";
  // In English whatever language the run chose, so that a form has one name.
  PoolPtr<CHAR16> title(page->HasHandle() ? GetHiiStringCopy(page->Handle(), page->Title, u"en-US") : nullptr);
  // Form 10003 with the title Main becomes "form 10003 Main"; without a handle the title is null
  // and the name ends after the id and a space.
  return "form " + std::to_string(page->FormId) + " " + Narrow(title.get());
}

}  // namespace

std::string ShownPage() {
  if (gInGraphicalSetup == 0) return {};
  if (gModalDialogActive) return "dialog";
  // Built on every call, so that it holds the nodes as the globals have them at this moment.
  const std::pair<SetupNode *, const char *> named[] = {
      {gLumoModePageNode, "easy mode"},
      {gFrontPageNode, "front page"},
      {gBootPriorityPageNode, "boot priority"},
      {gBootPopupNode, "boot menu"},
      {gBootMenuPopupNode, "boot menu pop-up"},
      {gDateTimePageNode, "date and time"},
      {gPinlistPage, "favourites"},
      {gFanPageNode, "fan control"},
      {gChassisGroupPopupNode, "fan chassis group"},
      {gTuningWizardPage, "tuning wizard"},
      {gChangeLogPageNode, "change log"},
      {gSaveSummaryPageNode, "save summary"},
      {gSecureErasePageNode, "secure erase"},
      {gNetworkPageNode, "network"},
      {gFaqPopupNode, "faq"},
      {gLanguagePopupNode, "language"},
      {gInfoPopupNode, "info pop-up"},
      {gMessagePopupNode, "message pop-up"},
      {OcProfilePageNode(), "profiles"},
      {gFlashTool.FlashPage, "flash tool"},
      {gFlashTool.MethodPage, "flash update method"},
  };
  for (const auto &[node, name] : named) {
    // Without the null test a page whose node is null would match while gLastShownPageNode is null
    // too.
    if (node != nullptr && node == gLastShownPageNode) return name;
  }
  if (gCurrentFormPageNode != nullptr) return FormPageName();
  return "other";
}

void PageCensus::Look() {
  const std::string page = ShownPage();
  if (!page.empty()) ++seen_[page];
}

}  // namespace robust
