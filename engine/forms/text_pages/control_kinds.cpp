#include "engine/forms/text_pages/control_kinds.h"

#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/text_pages/action_button_control.h"
#include "engine/forms/text_pages/date_control.h"
#include "engine/forms/text_pages/frame_object.h"
#include "engine/forms/text_pages/label_control.h"
#include "engine/forms/text_pages/menu_control.h"
#include "engine/forms/text_pages/numeric_control.h"
#include "engine/forms/text_pages/one_of_control.h"
#include "engine/forms/text_pages/ordered_list_control.h"
#include "engine/forms/text_pages/password_control.h"
#include "engine/forms/text_pages/reset_button_control.h"
#include "engine/forms/text_pages/string_control.h"
#include "engine/forms/text_pages/submenu_control.h"
#include "engine/forms/text_pages/subtitle_control.h"
#include "engine/forms/text_pages/text_control.h"
#include "engine/forms/text_pages/time_control.h"

namespace {

using Factory = PageControl *(*)();
using FrameCallback = void (*)(void *frame, EngineObject *control, void *cookie);

template <typename Kind>
PageControl *Make() {
  Kind *control = nullptr;
  return EFI_ERROR(CreateObject(&control)) ? nullptr : control;
}

void DoNothing(void *, EngineObject *, void *) {}

// One shared record per record type, filled by the control before each call.
CallbackCookie gGotoCookie{CookieType::GotoPage};
CallbackCookie gSelectCookie{CookieType::SelectPage};
CallbackCookie gStoreCookie{CookieType::StoreValue};
CallbackCookie gPasswordCookie{CookieType::StorePassword};

struct ControlKindEntry {
  UINT16 Type;
  Factory Create;
  FrameCallback Callback;  // NULL: none
  CallbackCookie *Cookie;
};

const ControlKindEntry kControlKindTable[] = {
    {control_type::kDynamicPageLinks, Make<MenuControl>, SelectPageCallback, &gSelectCookie},
    {control_type::kLink, Make<SubmenuControl>, GotoPageCallback, &gGotoCookie},
    {control_type::kSpecialValue, Make<LabelControl>, DoNothing, nullptr},
    {control_type::kText, Make<TextControl>, nullptr, nullptr},
    {control_type::kString, Make<StringControl>, StoreValueCallback, &gStoreCookie},
    {control_type::kDate, Make<DateControl>, nullptr, nullptr},
    {control_type::kTime, Make<TimeControl>, nullptr, nullptr},
    {control_type::kOneOf, Make<OneOfControl>, StoreValueCallback, &gStoreCookie},
    {control_type::kCheckBox, Make<OneOfControl>, StoreValueCallback, &gStoreCookie},
    {control_type::kSwitch, Make<OneOfControl>, StoreValueCallback, &gStoreCookie},
    {control_type::kSubtitle, Make<SubtitleControl>, nullptr, nullptr},
    {control_type::kNumeric, Make<NumericControl>, StoreValueCallback, &gStoreCookie},
    {control_type::kOrderedList, Make<OrderedListControl>, StoreValueCallback, &gStoreCookie},
    {control_type::kPassword, Make<PasswordControl>, StorePasswordCallback, &gPasswordCookie},
    {control_type::kAction, Make<ActionButtonControl>, DoNothing, nullptr},
    {control_type::kResetButton, Make<ResetButtonControl>, DoNothing, nullptr},
};

}  // namespace

PageControl *CreatePageControl(UINT16 controlType, FrameObject *frame) {
  for (const ControlKindEntry &entry : kControlKindTable) {
    if (entry.Type != controlType) continue;
    PageControl *control = entry.Create();
    if (control != nullptr && entry.Callback != nullptr) control->SetCallback(frame, entry.Callback, entry.Cookie);
    return control;
  }
  return nullptr;
}
