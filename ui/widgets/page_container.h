// The container of one screen page or pop-up: its widgets are children of
// its own view. It moves the focus among them by its navigation mode,
// hands keys nobody used to its owner, slides in from the right (or fades
// out) when pages change, and can tick its owner every n x 100 ms.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/timing/timer_service.h"
#include "ui/runtime/timing/value_animation.h"
#include "ui/widgets/page_navigation.h"
#include "ui/widgets/widget.h"

// Cleared while a page transition runs; the setup-node code waits for it.
extern bool gPageTransitionDone;

// The event codes a page container sends its owner. Keys it did not use
// go out under their key action with a pointer to a result byte.
enum class PageEvent : UINT32 {
  Timer = 23,
  NestedFocus = 30,
};

class CPageContainer : public CWidget, private CValueReceiver {
 public:
  explicit CPageContainer(CView *parentView);
  ~CPageContainer() override;

  void ApplyProperties(const PropertyRecord *list) override;
  CView *GetContentView() override { return GetView(); }
  bool OnKey(UINT32 action) override;
  void OnCommand(UINT32 code) override;
  // A view timer of the page: the owner's tick.
  void OnTimer(UINT32 id) override;

  // Slides the page in from the right by its width, back to where its
  // first transition found it; with fadeOut set it fades out and hides.
  void StartTransition();
  bool fadeOut = false;

  UINT8 NavigationMode() const { return navigationMode_; }
  // The callback timer of property 354, or kNoTimer.
  UINT32 TimerId() const { return timerId_; }

 protected:
  // The first controlled ancestor's view from the parent up, or NULL.
  CView *ControlledAncestorView() const;
  // 0x10001: remember the focused descendant, claim the focus for the
  // page, pass the news on.
  void TakeFocusNews(bool selectLinked);
  // Moves the focus from the current item; false when the children ran
  // out (after one restart when wrap is set) or there is no current item.
  bool MoveFocus(bool forward, bool wrap);
  // The owner hears every page event whatever the context or the view's
  // enabled flag.
  void NotifyOwner(UINT32 event, void *extra);
  // Runs a movement decision; true when the command was used up.
  void ApplyNavigation(const NavigationDecision &decision, UINT32 code);

 private:
  class TickTarget : public CTimerCallback {
   public:
    explicit TickTarget(CPageContainer *page) : page_(page) {}
    void OnTimer() override { page_->NotifyOwner(static_cast<UINT32>(PageEvent::Timer), nullptr); }

   private:
    CPageContainer *page_ = nullptr;
  };

  void OnValueFinish(UINT32 id) override;
  void OnValue(UINT32 id, double value) override;
  void StopTimer();

  TickTarget tickTarget_{this};
  CValueAnimation slide_;
  INT32 startX_ = 0;
  INT32 startY_ = 0;
  INT32 endX_ = 0;
  INT32 endY_ = 0;
  INT32 finalX_ = 0;
  INT32 finalY_ = 0;
  INT32 homeX_ = -1;
  INT32 homeY_ = -1;
  UINT8 navigationMode_ = static_cast<UINT8>(PageNavigationMode::Default);
  UINT32 timerId_ = CTimerService::kNoTimer;
};

// A pop-up page: movement always wraps and never leaves it.
class CPopupPageContainer : public CPageContainer {
 public:
  explicit CPopupPageContainer(CView *parentView) : CPageContainer(parentView) {}
  void OnCommand(UINT32 code) override;
};

// The class-name record of page containers; pop-ups share it.
extern const CHAR16 kPageContainerClassName[];
inline UINTN PageContainerClass() { return reinterpret_cast<UINTN>(kPageContainerClassName); }
