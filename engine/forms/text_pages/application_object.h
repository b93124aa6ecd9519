// The text-mode setup: one page object per engine page, the hot keys and
// the hot-click areas of the screen, the page history and the loop that
// draws the current page and hands it each event. Nothing of the setup
// creates it on its own; the engine's parts that follow the current page
// ask gApplication and keep their own state while it is NULL.
#pragma once

#include "engine/forms/text/action_object.h"
#include "engine/forms/text/hot_objects.h"
#include "engine/forms/text_pages/page_object.h"

enum class NavigationAction : UINT32 {
  None = 0,
  MenuBar = 1,  // a page chosen in the menu bar
  Goto = 2,     // a page reached by a link
};

inline constexpr UINTN kApplicationHotKeys = 11;
inline constexpr UINTN kHotClickAreas = 7;

class ApplicationObject : public EngineObject {
 public:
  // A new application: gApplication, with its redraw request set.
  static EFI_STATUS Create(ApplicationObject **application);
  ~ApplicationObject() override;
  // Builds the pages of the page tables in force (source unused).
  EFI_STATUS Initialize(const void *source) override;
  EFI_STATUS Draw() override { return EFI_SUCCESS; }
  // Hot keys, then the hot-click areas of the screen, then the lock keys.
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS AddPage(const PageInfo *page);

  // Draws the current page, flushes, waits for one event and offers it to
  // the page and then to the application; then, while no input waits, the
  // forms packages that changed meanwhile are taken in and the pages built
  // again. The status of the handling.
  EFI_STATUS RunOnce();
  // Turns until the exit request is set.
  void Run();
  // Builds the page objects again from the tables in force, staying on the
  // current page when it still exists.
  EFI_STATUS RebuildPages();
  // Builds one page object again from its page record, which changed; not
  // the current page, whose controls may be running.
  EFI_STATUS RebuildPage(UINT32 index);

  ActionObject &Action() { return action_; }
  UINT32 CurrentPageIndex() const { return currentPage_; }
  PageObject *CurrentPage() const { return PageAt(currentPage_); }
  PageObject *PageAt(UINT32 index) const { return index < pageCount_ ? pages_[index] : nullptr; }
  UINT32 PageCount() const { return pageCount_; }
  void SetCurrentPage(UINT32 index);
  HotKeyObject *HotKey(UINTN index) const { return index < kApplicationHotKeys ? hotKeys_[index] : nullptr; }

  // The page history: pages left for another, most recent last. A move
  // to a page left earlier goes back to it and forgets the pages left
  // after it; any other move records the page left.
  void PushPageHistory(UINT32 from, UINT32 to);
  // The place of the page in the history; false when it is not there.
  bool FindPageInHistory(UINT32 page, UINT32 *index) const;
  bool PreviousPage(UINT32 *page);
  void ClearHistory() { historyCount_ = 0; }
  UINT32 HistoryCount() const { return historyCount_; }

  UINT8 RedrawRequest = 1;
  UINT8 ExitRequest = 0;
  NavigationAction LastNavigation = NavigationAction::None;

 private:
  static void RunHotKey(void *context, EngineObject *object, void *cookie);
  static void RunHotClick(void *context, EngineObject *object, void *cookie);
  void DestroyPages();

  ActionObject action_;
  UINT32 currentPage_ = 0;
  UINT32 pageCount_ = 0;
  PageObject **pages_ = nullptr;
  HotKeyObject *hotKeys_[kApplicationHotKeys] = {};
  HotClickObject *hotClicks_[kHotClickAreas] = {};
  UINT32 *history_ = nullptr;
  UINT32 historyCount_ = 0;
  UINT32 historyCapacity_ = 0;
};

extern ApplicationObject *gApplication;

// The current page: the application's, or the setup's own while there is
// no application.
UINT32 CurrentPageIndex();
// Whether a focused control of the current page holds uncommitted input.
bool CurrentPageHoldsInput();
// Whether the focused control of any frame of the page is being edited.
bool IsPageEditing(const PageObject &page);
// The control of that kind, package and question among the controls of
// the running application's current page; NULL when there is none.
PageControl *FindControlInCurrentPage(UINT16 type, EFI_HII_HANDLE handle, UINT16 questionId);
// Destroys the application when one exists.
void DestroyApplication();

// The handlers of the hot-click areas, by the click they get.
void ControlAreaClick(const ClickData &click);
void HelpAreaClick(const ClickData &click, UINT32 areaTop);
// "ESC: Exit": on a top page the exit question, else Esc.
void GoBackOnePage();
// Opens a page: by a link (recorded in the history, focusing the target
// question when one is given) or from the menu bar (history cleared).
void OpenPage(UINT32 page, UINT16 targetQuestion, NavigationAction how);
