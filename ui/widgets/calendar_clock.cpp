/*
 * Shows the real-time clock in three labels beside a small button. The timer and ApplyProperties
 * both go through ReadClock, which turns one reading into three pool texts; members own these
 * texts, and the labels are handed bare pointers to them. A click on the clock and an event of the
 * button both end in Activate, which notifies the page. Hover and focus are kept as flags, from
 * which UpdateVisuals derives one text colour for all three labels.
 */
#include "ui/widgets/calendar_clock.h"

#include <span>

#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/calendar.h"
#include "engine/forms/hii_strings.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"
#include "ui/runtime/setup/value_format.h"
#include "ui/runtime/setup/value_text.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/text_button.h"
#include "ui/widgets/widget_event.h"

namespace {

// The engine's weekday names in the language in force, else these.
constexpr EngineString kWeekdayStrings[kDaysPerWeek] = {EngineString::WeekdaySunday,   EngineString::WeekdayMonday,
                                                        EngineString::WeekdayTuesday,  EngineString::WeekdayWednesday,
                                                        EngineString::WeekdayThursday, EngineString::WeekdayFriday,
                                                        EngineString::WeekdaySaturday};
constexpr const CHAR16 *kWeekdayNames[kDaysPerWeek] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                       u"Thursday", u"Friday", u"Saturday"};
// Sizes at the 1024 x 768 design screen.
constexpr INT32 kTimeTextSize = 32;
constexpr INT32 kSmallTextSize = 12;
constexpr INT32 kButtonSize = 18;
constexpr INT32 kButtonX = 152;
constexpr INT32 kSideLabelWidth = 70;
constexpr INT32 kSideLabelHeight = 15;
constexpr INT32 kTimeLabelWidth = 82;
constexpr INT32 kTimeLabelHeight = 36;
constexpr UINT32 kWhite = 0xFFFFFFFF;
constexpr UINT32 kOneTick = 1;
// The date label's text while the clock cannot be read.
constexpr const CHAR16 *kSampleDate = u"20130101";

// Image-source properties of the button: (package, id) pairs of the
// control's first, second and third image.
bool IsButtonImageProperty(UINT32 id, int *index) {
  switch (id) {
    // Either half of a pair names the slot: 378 and 383 both give index 1.
    case 377:
    case 382:
      *index = 0;
      return true;
    case 378:
    case 383:
      *index = 1;
      return true;
    case 381:
    case 386:
      *index = 2;
      return true;
    // For any other id the caller's index keeps its value.
    default:
      return false;
  }
}

// The cast cuts the fraction off: 15 at a scale of 1.25 is 18.75 and becomes 18.
INT32 ScaledX(INT32 value) { return static_cast<INT32>(value * gScaleX); }
INT32 ScaledY(INT32 value) { return static_cast<INT32>(value * gScaleY); }

}  // namespace

CCalendar::CCalendar(CView *parentView) : CWidget(parentView) {
  for (CTextLabel **label : {&timeLabel_, &dateLabel_, &weekdayLabel_}) {
    *label = new CTextLabel(contentView_);
    (*label)->Release();
    (*label)->textSize = ScaledY(*label == timeLabel_ ? kTimeTextSize : kSmallTextSize);
    (*label)->hAlign = LabelHAlign::Centre;
    (*label)->GetView()->SetForegroundColor(kWhite);
  }
  GetView()->SetEnabled(true);
  button_ = new CTextButton(contentView_);
  button_->Release();
  CView *buttonView = button_->GetView();
  buttonView->SetWidth(ScaledX(kButtonSize));
  buttonView->SetHeight(ScaledY(kButtonSize));
  buttonView->SetX(ScaledX(kButtonX));
  buttonView->SetY(0);
  button_->SetContext(this);
  button_->SetCallback(&CCalendar::OnButtonEvent);
  // The timer is added last, because a tick writes to the labels created above.
  timerId_ = GetTimerService()->AddCallbackTimer(&tickTarget_, kOneTick);
}

// The timer calls tickTarget_, a member, so it must stop before the members are destroyed.
CCalendar::~CCalendar() { GetTimerService()->StopCallbackTimer(timerId_); }

void CCalendar::OnButtonEvent(void *context, void *event, void *value) {
  auto *calendar = static_cast<CCalendar *>(context);
  // A null event counts as an activation; only the pointer's coming and going is filtered out.
  if (event != nullptr) {
    const WidgetEvent code = static_cast<WidgetEventRecord *>(event)->Code;
    if (code == WidgetEvent::PointerEntered || code == WidgetEvent::PointerLeft) return;
  }
  calendar->Activate();
}

void CCalendar::Activate() { Notify(WidgetEvent::Activate, nullptr); }

void CCalendar::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (!IsInactive()) Activate();
}

void CCalendar::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  // Further hover reports while hover_ is set end here, so the colours are worked out once per
  // entry.
  if (IsInactive() || hover_) return;
  CControl::OnHover(x, y, state, target);
  hover_ = true;
  UpdateVisuals();
}

void CCalendar::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  CControl::OnLeave(x, y, state, target);
  hover_ = false;
  UpdateVisuals();
}

void CCalendar::OnFocus() {
  CControl::OnFocus();
  UpdateVisuals();
}

void CCalendar::OnBlur() {
  CControl::OnBlur();
  UpdateVisuals();
}

void CCalendar::SetState(ControlState state) {
  CControl::SetState(state);
  button_->SetState(state);
  if (state == ControlState::Hidden) GetView()->SetVisible(false);
}

bool CCalendar::ReadClock() {
  EFI_TIME now{};
  // Leaving here, before any text is touched, keeps the last good reading on the labels.
  if (gRT == nullptr || EFI_ERROR(gRT->GetTime(&now, nullptr))) return false;
  PoolPtr<CHAR16> date(ValueToDisplayString(std::span<const UINT8>(reinterpret_cast<const UINT8 *>(&now), sizeof(now)),
                                            ValueFormat::Date, NumericDisplay::SignedDecimal));
  PoolPtr<CHAR16> time(TimeToDisplayString(now, ValueFormat::Time, true));
  PoolPtr<CHAR16> weekday;
  // The result indexes both weekday tables, so it must lie between 0 for Sunday and 6 for
  // Saturday.
  weekday_ = DayOfWeek(&now);
  weekday.reset(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(kWeekdayStrings[weekday_]), nullptr));
  // The fallback name is duplicated because PoolPtr frees what it holds and must not be given a
  // constant.
  if (!weekday) weekday.reset(StrDuplicate(kWeekdayNames[weekday_]));
  // Texts that could not be made keep the label's old one.
  if (date) {
    // The member takes over the text, which has to live as long as the label shows it.
    dateText_ = static_cast<PoolPtr<CHAR16> &&>(date);
    dateLabel_->SetText(dateText_.get());
  }
  if (time) {
    timeText_ = static_cast<PoolPtr<CHAR16> &&>(time);
    timeLabel_->SetText(timeText_.get());
  }
  if (weekday) {
    weekdayText_ = static_cast<PoolPtr<CHAR16> &&>(weekday);
    weekdayLabel_->SetText(weekdayText_.get());
  }
  return true;
}

void CCalendar::OnClockTick() { ReadClock(); }

void CCalendar::ApplyProperties(const PropertyRecord *list) {
  CWidget::ApplyProperties(list);
  int chosen = -1;
  // The last matching record decides: 377 followed by 381 leaves chosen at 2. With no match it
  // stays -1 and the button's picture is not touched.
  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    int index = 0;
    if (IsButtonImageProperty(record->Id, &index)) chosen = index;
  }
  if (chosen >= 0 && images[chosen].ImageId != 0 && images[chosen].Package != nullptr) {
    button_->GetView()->SetShowImage(true);
    button_->GetView()->SetImageById(images[chosen].Package, images[chosen].ImageId);
  }
  if (fontGuid != nullptr) {
    for (CTextLabel *label : {dateLabel_, timeLabel_, weekdayLabel_})
      label->fontGuid = reinterpret_cast<const EFI_GUID *>(fontGuid);
  }
  // The sample stands only where the clock cannot be read.
  dateLabel_->SetText(kSampleDate);
  ReadClock();
  PlaceLabels();
}

// The labels' heights are already on the screen's scale; only the design
// constants are scaled.
void CCalendar::PlaceLabels() {
  const INT32 height = GetView()->GetHeight();
  CView *date = dateLabel_->GetView();
  date->SetWidth(ScaledX(kSideLabelWidth));
  date->SetHeight(ScaledY(kSideLabelHeight));
  date->SetX(0);
  // Centred on the upper quarter line, then moved down 4: at scale 1 and height 40 this is 10 - 7
  // + 4 = 7.
  date->SetY(height / 4 - date->GetHeight() / 2 + ScaledY(4));
  CView *time = timeLabel_->GetView();
  time->SetWidth(ScaledX(kTimeLabelWidth));
  time->SetHeight(ScaledY(kTimeLabelHeight));
  time->SetX(ScaledX(kSideLabelWidth));
  // Centred on the middle, then moved up 2: the same height gives 20 - 18 - 2 = 0.
  time->SetY(height / 2 - time->GetHeight() / 2 - ScaledY(2));
  CView *weekday = weekdayLabel_->GetView();
  weekday->SetWidth(ScaledX(kSideLabelWidth));
  weekday->SetHeight(ScaledY(kSideLabelHeight));
  weekday->SetX(0);
  // Centred on the lower quarter line: 10 + 20 - 7 = 23. The quarter and the half are each rounded
  // down before they are added.
  weekday->SetY(height / 4 + height / 2 - weekday->GetHeight() / 2);
}

void CCalendar::UpdateVisuals() {
  UINT32 colour = textColor;
  // Hover outranks focus. If the colour picked is 0 the labels keep the one they have; there is no
  // step back to textColor.
  if (hover_) {
    colour = hoverTextColor;
  } else if (focus_) {
    colour = focusTextColor;
  }
  if (colour != 0) {
    for (CTextLabel *label : {dateLabel_, timeLabel_, weekdayLabel_}) {
      if (label->GetView()->GetForegroundColor() != colour) label->GetView()->SetForegroundColor(colour);
    }
  }
  GetView()->MarkDirty();
}
