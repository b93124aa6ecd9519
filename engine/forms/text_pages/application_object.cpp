#include "engine/forms/text_pages/application_object.h"

#include "engine/core/hook_table.h"
#include "engine/core/save/previous_values.h"
#include "engine/core/save/save_changes.h"
#include "engine/core/save/save_prompts.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/formsets/package_notifications.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/memory.h"
#include "platform/pool.h"

ApplicationObject *gApplication = nullptr;

namespace {

enum class HotClickHandler : UINT8 { None, ControlArea, Nothing, HelpArea };

struct HotClickAreaRecord {
  HotClickSource Area;
  HotClickHandler Handler;
};

// Rows 0-2 serve the 100x31 screen, rows 3-5 the 80x24 one.
constexpr HotClickAreaRecord kHotClickAreaTable[kHotClickAreas] = {
    {{1, 3, 65, 29, 0}, HotClickHandler::ControlArea}, {{67, 3, 99, 14, 1}, HotClickHandler::Nothing},
    {{67, 16, 99, 29, 1}, HotClickHandler::HelpArea},  {{1, 3, 52, 21, 0}, HotClickHandler::ControlArea},
    {{54, 3, 78, 11, 1}, HotClickHandler::Nothing},    {{54, 13, 78, 21, 1}, HotClickHandler::HelpArea},
    {{0, 0, 0, 0, 0}, HotClickHandler::None},
};
constexpr UINTN kWideAreas = 0;
constexpr UINTN kNarrowAreas = 3;
constexpr UINTN kAreasPerScreen = 3;

// The physical keys of the lock keys, as the key's EFI_KEY code.
constexpr UINT32 kEfiKeyCapsLock = 31;
constexpr UINT32 kEfiKeyScrollLock = 103;
constexpr UINT32 kEfiKeyNumLock = 85;
constexpr UINTN kEfiKeyOffset = 3;  // in the pass-through bytes of the key record

// Lines of the key help text that a click in the help area acts on.
enum class HelpLine : UINT32 {
  GeneralHelp = 4,
  PreviousValues = 5,
  OptimizedDefaults = 6,
  SaveAndExit = 7,
  Exit = 8,
};
constexpr UINT8 kGeneralHelpBoxType = 0x11;  // Ok, lines left-aligned
constexpr UINT32 kExitClickKind = 1;

// The page's object, given to slot only once it is built: a failure
// leaves slot as it was.
EFI_STATUS CreatePageObject(const PageInfo *page, PageObject *&slot) {
  PageObject *object = nullptr;
  EFI_STATUS status = CreateObject(&object);
  if (EFI_ERROR(status)) return status;
  status = object->Initialize(page);
  if (EFI_ERROR(status)) {
    DestroyObject(object);
    return status;
  }
  slot = object;
  return EFI_SUCCESS;
}

bool IsLockKey(const KeyRecord &key) {
  UINT32 code = 0;
  CopyMem(&code, &key.PassThrough[kEfiKeyOffset], sizeof(code));
  if (code == kEfiKeyCapsLock || code == kEfiKeyScrollLock || code == kEfiKeyNumLock) return true;
  return key.ScanCode == 0 && key.UnicodeChar == 0;
}

}  // namespace

EFI_STATUS ApplicationObject::Create(ApplicationObject **application) {
  if (application == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = CreateObject(application);
  if (EFI_ERROR(status)) return status;
  (*application)->RedrawRequest = 1;
  gApplication = *application;
  return EFI_SUCCESS;
}

ApplicationObject::~ApplicationObject() {
  if (gActionObject == &action_) gActionObject = nullptr;
  DestroyPages();
  for (HotKeyObject *&key : hotKeys_) {
    DestroyObject(key);
    key = nullptr;
  }
  for (HotClickObject *&area : hotClicks_) {
    DestroyObject(area);
    area = nullptr;
  }
  FreePoolAndNull(history_);
  if (gApplication == this) gApplication = nullptr;
}

void ApplicationObject::DestroyPages() {
  for (UINT32 i = 0; i < pageCount_; ++i) DestroyObject(pages_[i]);
  FreePoolAndNull(pages_);
  pageCount_ = 0;
}

EFI_STATUS ApplicationObject::RebuildPages() {
  const UINT32 current = currentPage_;
  DestroyPages();
  const UINT32 count = GetPageCount();
  if (count == 0) return EFI_OUT_OF_RESOURCES;
  for (UINT32 index = 0; index < count; ++index) {
    PageInfo *page = nullptr;
    currentPage_ = index;
    if (EFI_ERROR(GetPageInfo(index, &page))) page = nullptr;
    if (AddPage(page) == EFI_OUT_OF_RESOURCES) return EFI_OUT_OF_RESOURCES;
  }
  SetCurrentPage(current < count && pages_[current] != nullptr ? current : 0);
  return EFI_SUCCESS;
}

EFI_STATUS ApplicationObject::RebuildPage(UINT32 index) {
  if (index >= pageCount_ || index == currentPage_) return EFI_INVALID_PARAMETER;
  PageInfo *page = nullptr;
  if (EFI_ERROR(GetPageInfo(index, &page)) || page == nullptr) return EFI_NOT_FOUND;
  DestroyObject(pages_[index]);
  pages_[index] = nullptr;
  return CreatePageObject(page, pages_[index]);
}

EFI_STATUS ApplicationObject::Initialize(const void *) {
  action_.Start();
  gActionObject = &action_;
  const UINT32 count = GetPageCount();
  if (count == 0) return EFI_OUT_OF_RESOURCES;
  for (UINT32 index = 0; index < count; ++index) {
    PageInfo *page = nullptr;
    currentPage_ = index;
    EFI_STATUS status = GetPageInfo(index, &page);
    if (EFI_ERROR(status)) page = nullptr;
    status = AddPage(page);
    if (status == EFI_OUT_OF_RESOURCES) return status;
  }
  currentPage_ = 0;
  for (UINTN i = 0; i < kApplicationHotKeys; ++i) {
    HotKeyActionRecord &row = gHotKeyActionTable[i];
    const HotKeySource source{{row.ScanCode, row.Character}, row.ShiftState, row.Legend ? 1U : 0U};
    if (EFI_ERROR(CreateObject(&hotKeys_[i]))) return EFI_OUT_OF_RESOURCES;
    hotKeys_[i]->Initialize(&source);
    hotKeys_[i]->SetCallback(this, RunHotKey, &row);
  }
  for (UINTN i = 0; i < kHotClickAreas; ++i) {
    if (EFI_ERROR(CreateObject(&hotClicks_[i]))) return EFI_OUT_OF_RESOURCES;
    hotClicks_[i]->Initialize(&kHotClickAreaTable[i].Area);
    hotClicks_[i]->SetCallback(this, RunHotClick, const_cast<HotClickAreaRecord *>(&kHotClickAreaTable[i]));
  }
  return EFI_SUCCESS;
}

EFI_STATUS ApplicationObject::AddPage(const PageInfo *page) {
  auto *grown = static_cast<PageObject **>(
      ReallocatePoolCopy(pages_, pageCount_ * sizeof(void *), (pageCount_ + 1) * sizeof(void *)));
  if (grown == nullptr) return EFI_OUT_OF_RESOURCES;
  pages_ = grown;
  pages_[pageCount_] = nullptr;
  ++pageCount_;
  // The root page has no handle of its own; it shows the exit entries.
  const bool root = page != nullptr && page->PageIndex == 0 && pageCount_ == 1;
  if (page == nullptr || (page->HiiHandle == 0 && !root)) return EFI_SUCCESS;
  return CreatePageObject(page, pages_[pageCount_ - 1]);
}

void ApplicationObject::SetCurrentPage(UINT32 index) {
  currentPage_ = index;
  gCurrentPageId = static_cast<UINT16>(index);
  RedrawRequest = 1;
}

void ApplicationObject::PushPageHistory(UINT32 from, UINT32 to) {
  UINT32 earlier = 0;
  if (FindPageInHistory(to, &earlier)) {
    historyCount_ = earlier;
    return;
  }
  if (historyCount_ > 0 && history_[historyCount_ - 1] == from) return;
  if (historyCount_ == historyCapacity_) {
    const UINT32 capacity = historyCapacity_ * 2 + 8;
    auto *grown = static_cast<UINT32 *>(
        ReallocatePoolCopy(history_, historyCapacity_ * sizeof(UINT32), capacity * sizeof(UINT32)));
    if (grown == nullptr) return;
    history_ = grown;
    historyCapacity_ = capacity;
  }
  history_[historyCount_++] = from;
}

bool ApplicationObject::FindPageInHistory(UINT32 page, UINT32 *index) const {
  for (UINT32 i = historyCount_; i-- > 0;) {
    if (history_[i] != page) continue;
    *index = i;
    return true;
  }
  return false;
}

bool ApplicationObject::PreviousPage(UINT32 *page) {
  if (historyCount_ == 0) return false;
  *page = history_[--historyCount_];
  return true;
}

void ApplicationObject::RunHotKey(void *context, EngineObject *object, void *cookie) {
  const auto *row = static_cast<const HotKeyActionRecord *>(cookie);
  if (row != nullptr && row->Handler != nullptr) row->Handler(context, object, nullptr);
}

void ApplicationObject::RunHotClick(void *context, EngineObject *, void *cookie) {
  const auto *row = static_cast<const HotClickAreaRecord *>(cookie);
  const ClickData &click = static_cast<ApplicationObject *>(context)->action_.Click;
  if (row->Handler == HotClickHandler::ControlArea) ControlAreaClick(click);
  if (row->Handler == HotClickHandler::HelpArea) HelpAreaClick(click, row->Area.Top);
}

EFI_STATUS ApplicationObject::HandleAction(ActionObject &action) {
  for (HotKeyObject *key : hotKeys_) {
    if (key != nullptr && !EFI_ERROR(key->HandleAction(action))) return EFI_SUCCESS;
  }
  UINTN first = kHotClickAreas;
  if (gScreenRows == kTextScreenMaxRows && gScreenColumns == kTextScreenMaxColumns) first = kWideAreas;
  if (gScreenRows == 24 && gScreenColumns == 80) first = kNarrowAreas;
  // The screen's click areas are not the modal page's.
  if (action.EventType == ActionEventType::Click && IsPageModal(currentPage_)) first = kHotClickAreas;
  for (UINTN i = first; i < first + kAreasPerScreen && i < kHotClickAreas; ++i) {
    if (hotClicks_[i] != nullptr && !EFI_ERROR(hotClicks_[i]->HandleAction(action))) return EFI_SUCCESS;
  }
  if (action.EventType == ActionEventType::Key && IsLockKey(action.Key)) return EFI_SUCCESS;
  return EFI_UNSUPPORTED;
}

EFI_STATUS ApplicationObject::RunOnce() {
  PageObject *page = CurrentPage();
  if (page == nullptr) return EFI_NOT_FOUND;
  page->Draw();
  FlushScreenBuffer();
  if (EFI_ERROR(action_.GetAction())) return EFI_NOT_READY;
  EFI_STATUS status = page->HandleAction(action_);
  if (EFI_ERROR(status) && action_.EventType != ActionEventType::None) status = HandleAction(action_);
  action_.ClearAction();
  if (gPackagesChanged != 0 && !CurrentPageHoldsInput()) {
    RunPackageReplayStep();
    RebuildPages();
  }
  return status;
}

void ApplicationObject::Run() {
  while (ExitRequest == 0) {
    if (RunOnce() == EFI_NOT_FOUND) return;
  }
}

UINT32 CurrentPageIndex() { return gApplication != nullptr ? gApplication->CurrentPageIndex() : gCurrentPageId; }

bool CurrentPageHoldsInput() {
  if (gApplication == nullptr || gApplication->CurrentPage() == nullptr) return false;
  const PageObject &page = *gApplication->CurrentPage();
  return page.HoldsInput() || IsPageEditing(page);
}

bool IsPageEditing(const PageObject &page) {
  for (UINTN i = 0; i < kFrameCount; ++i) {
    const FrameObject *frame = page.Frame(static_cast<FrameType>(i));
    if (frame != nullptr && frame->Focused() != nullptr && frame->Focused()->Editing()) return true;
  }
  return false;
}

PageControl *FindControlInCurrentPage(UINT16 type, EFI_HII_HANDLE handle, UINT16 questionId) {
  if (gApplication == nullptr || gApplication->CurrentPage() == nullptr) return nullptr;
  const FrameObject *controls = gApplication->CurrentPage()->Frame(FrameType::Controls);
  if (controls == nullptr) return nullptr;
  for (UINT32 i = 0; i < controls->ControlCount(); ++i) {
    PageControl *control = controls->Control(i);
    if (control == nullptr) continue;
    const ControlInfo &info = control->Info();
    if (info.Type() == type && info.Handle() == handle && info.QuestionId == questionId) return control;
  }
  return nullptr;
}

void DestroyApplication() {
  if (gApplication != nullptr) DestroyObject(gApplication);
  gApplication = nullptr;
}

void ControlAreaClick(const ClickData &click) {
  if (click.Kind != kExitClickKind || gApplication == nullptr) return;
  gApplication->ExitRequest = ExitWithoutSaving() ? 1 : 0;
}

void HelpAreaClick(const ClickData &click, UINT32 areaTop) {
  const auto mapped = static_cast<KeyAction>(HookTranslateClick(&click));
  if (gApplication == nullptr || (mapped != KeyAction::Enter && mapped != KeyAction::ClickSecondary)) return;
  if (click.Row < areaTop) return;
  const bool topPage = CurrentPageIndex() == 0;
  switch (static_cast<HelpLine>(click.Row - areaTop)) {
    case HelpLine::GeneralHelp: {
      if (topPage) return;
      const MessageBoxRecord help = EngineQuestion(EngineString::GeneralHelp, EngineString::GeneralHelpText);
      ShowMessageBoxRecord(help, kGeneralHelpBoxType);
      return;
    }
    case HelpLine::PreviousValues:
      if (!topPage) LoadPreviousValues(TRUE, 0);
      return;
    case HelpLine::OptimizedDefaults:
      if (!topPage) HookLoadDefaults(&gStdDefaultsCache, &kLoadOptimizedDefaultsBox);
      return;
    case HelpLine::SaveAndExit:
      // A page whose values contradict each other is not saved.
      if (!CheckInconsistentIf(CurrentPageIndex()) && SaveChanges(&kSaveAndExitBox)) {
        gChangesSaved = 1;
        gApplication->ExitRequest = 1;
      } else {
        gApplication->ExitRequest = 0;
      }
      return;
    case HelpLine::Exit:
      GoBackOnePage();
      return;
  }
}

void GoBackOnePage() {
  if (gApplication == nullptr || gApplication->CurrentPage() == nullptr) return;
  PageObject *page = gApplication->CurrentPage();
  if (page->Info().ParentPage == 0) {
    gApplication->ExitRequest = ExitWithoutSaving() ? 1 : 0;
    return;
  }
  page->GoBack();
}

void OpenPage(UINT32 page, UINT16 targetQuestion, NavigationAction how) {
  if (gApplication == nullptr) return;
  // A link back to a page left earlier goes back to it instead of piling up.
  if (how == NavigationAction::Goto) gApplication->PushPageHistory(gApplication->CurrentPageIndex(), page);
  if (how == NavigationAction::MenuBar) gApplication->ClearHistory();
  gApplication->SetCurrentPage(page);
  gApplication->LastNavigation = how;
  PageObject *target = gApplication->CurrentPage();
  if (target == nullptr || targetQuestion == 0) return;
  if (FrameObject *controls = target->Frame(FrameType::Controls)) controls->FocusQuestion(targetQuestion);
}
