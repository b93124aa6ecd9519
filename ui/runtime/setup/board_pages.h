// What the graphical setup's runtime asks of the board's pages: the pages
// and tools are built above the runtime, so each one the board has fills
// its field of gBoardPages when the board starts. A null field means
// the board has no such page, and its call is skipped.
#pragma once

#include "platform/uefi/types.h"

class CControl;
struct SetupNode;
struct SetupNodeItem;
struct MessageBoxRecord;

struct BoardPages {
  // The first entry of a run of the setup.
  void (*InitFanData)() = nullptr;
  void (*CollectStorageDeviceInfo)() = nullptr;
  EFI_STATUS (*GetHardwareMonitorValue)(UINT32 item, UINT64 *value) = nullptr;
  void (*BuildSecureErasePage)() = nullptr;
  void (*BuildTuningWizardPage)() = nullptr;
  void (*FillLumoModeSystemInfo)() = nullptr;
  void (*BuildAdvancedModePages)() = nullptr;
  void (*AddDefaultPinlistItems)() = nullptr;
  void (*BuildPinlistPage)() = nullptr;
  // Once per run, with the static pages: the front page, the boot priority
  // page and the BBS menu.
  void (*BuildFrontPages)() = nullptr;

  // The form pages of the advanced mode.
  void (*BuildFormItemList)(UINT32 firstPageId, UINT32 endPageId) = nullptr;
  SetupNode *(*FindFormPageByFormId)(UINT16 formId) = nullptr;
  SetupNode *(*FindFormPageByPageId)(UINT16 pageIndex) = nullptr;
  CControl *(*OpenAdvancedFormPage)(UINT16 pageId) = nullptr;
  void (*HideAllFormPages)() = nullptr;
  void (*FocusTopMenuEntry)(UINT16 formId) = nullptr;
  // Esc on the frame of the form pages: back to the page before, else the
  // board's leave-setup question (false: nothing to go back to).
  bool (*GoBackFromFormPage)() = nullptr;
  // The text of an item whose record only its page reads (the tabs' form
  // titles, the parent link's page path, a question's live readout): a
  // pool string, or null.
  CHAR16 *(*GetBoardItemText)(const SetupNodeItem *item) = nullptr;

  // The easy mode and the tuning wizard.
  UINTN (*RefreshLumoModePage)(void *ignored) = nullptr;
  void (*TuningWizardButtonHandler)(SetupNodeItem *item, UINT16 *event) = nullptr;

  // The message pop-up of the board's confirmations, and the action a
  // formset's callback asked the browser for. FillMessagePopup fills gMessagePopupNode (BuildMessagePopup,
  // ui/runtime/dialogs/message_popup.h); without it the runtime fills the
  // record's texts with "Ok" and "Cancel" itself. The buttons' handlers
  // get the action code the pop-up was filled with; the setup's own boxes
  // (kMessageBoxAnswerAction) never reach them. Without a second-button
  // handler the current form page is shown again.
  void (*FillMessagePopup)(const MessageBoxRecord *record, UINT32 actionCode) = nullptr;
  void (*MessagePopupFirstButton)(UINT32 actionCode) = nullptr;
  void (*MessagePopupSecondButton)(UINT32 actionCode) = nullptr;
  EFI_STATUS (*HandleFormActionRequest)(UINTN actionRequest) = nullptr;

  // The flash tool, in place of the setup pages or over them.
  void (*EnterFlashTool)() = nullptr;
};

// The board's pages; every field null until the board registers them.
extern BoardPages gBoardPages;
