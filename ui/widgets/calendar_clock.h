// A small live clock: today's date, the time in hours and minutes in large
// text, and the weekday's name, read from the real-time clock every
// 100 ms. Enter, a click or its small button activate it; the pages open
// the date and time settings then.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/timing/timer_service.h"
#include "ui/widgets/widget.h"

class CTextButton;

class CCalendar : public CWidget {
 public:
  explicit CCalendar(CView *parentView);
  ~CCalendar() override;

  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnFocus() override;
  void OnBlur() override;
  void Activate() override;
  void ApplyProperties(const PropertyRecord *list) override;
  void SetState(ControlState state) override;
  CView *GetContentView() override { return dateLabel_ != nullptr ? dateLabel_->GetView() : nullptr; }
  void UpdateVisuals() override;

  // Reads the clock and shows it; a failed read keeps the texts shown.
  void OnClockTick();

  const CHAR16 *DateText() const { return dateLabel_->Text(); }
  const CHAR16 *TimeText() const { return timeLabel_->Text(); }
  const CHAR16 *WeekdayText() const { return weekdayLabel_->Text(); }
  CTextButton *Button() const { return button_; }
  UINT32 TimerId() const { return timerId_; }

 private:
  class TickTarget : public CTimerCallback {
   public:
    explicit TickTarget(CCalendar *calendar) : calendar_(calendar) {}
    void OnTimer() override { calendar_->OnClockTick(); }

   private:
    CCalendar *calendar_ = nullptr;
  };

  static void OnButtonEvent(void *context, void *event, void *value);
  // The clock's reading into the three texts; false when it fails.
  bool ReadClock();
  void PlaceLabels();

  TickTarget tickTarget_{this};
  CTextButton *button_ = nullptr;
  CTextLabel *dateLabel_ = nullptr;
  CTextLabel *timeLabel_ = nullptr;
  CTextLabel *weekdayLabel_ = nullptr;
  PoolPtr<CHAR16> dateText_;
  PoolPtr<CHAR16> timeText_;
  PoolPtr<CHAR16> weekdayText_;
  UINT32 timerId_ = CTimerService::kNoTimer;
  INT64 weekday_ = 0;
};
