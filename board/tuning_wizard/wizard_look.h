// The looks both parts of the tuning wizard give their rows: the OC
// part's steps and the RAID part's share buttons, choices and texts.
#pragma once

#include "resources/theme/theme.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/widget_property.h"

namespace wizard_look {

inline constexpr UINT32 kCentred = 1;
inline constexpr UINT32 kOn = 1;
using style::Fill;
inline constexpr auto kButton = style::Button + layout::Props(layout::Set(WidgetProperty::TextAlign, kCentred),
                                                              layout::Set(WidgetProperty::SecondAlign, kCentred));
inline constexpr auto kChoice = style::Button + layout::Props(layout::Set(WidgetProperty::SecondAlign, kCentred));
inline constexpr auto kWrapped = layout::Props(layout::Set(WidgetProperty::WrapMargin, kOn));
inline constexpr auto kLit =
    layout::Props(layout::Set(layout::Id::TextColor, theme::Accent), layout::Set(layout::Id::TextSize, theme::RowText));
inline constexpr auto kUnlit = layout::Props(layout::Set(layout::Id::TextColor, theme::SecondaryText),
                                             layout::Set(layout::Id::TextSize, theme::RowText));

}  // namespace wizard_look
