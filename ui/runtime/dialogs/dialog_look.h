// The look the setup's dialogs share: a centred card with its title at the
// top and its buttons at the bottom right, entry fields, and the places of
// one or two buttons. Sizes are at 1024x768; the layout scales them.
#pragma once

#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/widget_property.h"

namespace dialog {

inline constexpr INT32 kInset = theme::CardPadding;

// A card of width and height: the places of its parts.
struct Card {
  INT32 Width = 0;
  INT32 Height = 0;

  constexpr INT32 InnerWidth() const { return Width - 2 * kInset; }
  constexpr INT32 ButtonTop() const { return Height - kInset - theme::ButtonHeight; }
  // Buttons from the right: 0 is the last one.
  constexpr INT32 ButtonLeft(INT32 fromRight) const {
    return Width - kInset - theme::ButtonWidth - fromRight * (theme::ButtonWidth + theme::Gap);
  }
  constexpr auto Frame() const { return layout::Centred(Width, Height); }
  constexpr auto TitleRect() const { return layout::Rect(kInset, kInset, InnerWidth(), theme::RowHeight); }
  // A line of the body, y from the card's top.
  constexpr auto Line(INT32 y, INT32 height) const { return layout::Rect(kInset, y, InnerWidth(), height); }
  constexpr auto Button(INT32 fromRight) const {
    return layout::Rect(ButtonLeft(fromRight), ButtonTop(), theme::ButtonWidth, theme::ButtonHeight);
  }
  constexpr auto CentredButton() const {
    return layout::Rect((Width - theme::ButtonWidth) / 2, ButtonTop(), theme::ButtonWidth, theme::ButtonHeight);
  }
};

// The top of a card's body, under its title.
inline constexpr INT32 kBodyTop = kInset + theme::RowHeight + theme::Gap;

}  // namespace dialog

namespace style {

// An entry field: the field colour, a frame that takes the accent with the
// focus, and a typed value kept when the field is left.
inline constexpr auto Field =
    Props(Set(Id::TextColor, theme::Text), Set(Id::TextSize, theme::RowText), Set(Id::BackgroundColor, theme::Field),
          Set(Id::Border, 1), Set(Id::BorderNormal, theme::Divider), Set(Id::BorderHover, theme::Divider),
          Set(Id::BorderFocus, theme::FocusBorder), Set(Id::BorderHoverFocus, theme::FocusBorder),
          Set(Id::CommitOnChange, 1));
// A button with its text in the middle, as dialogs and the tools' own
// pages have them.
inline constexpr auto DialogButton = Button + Props(Set(Id::TextAlign, 1), Set(Id::SecondAlign, 1));
// A dialog's body text.
inline constexpr auto Body = Props(Set(Id::TextColor, theme::Text), Set(Id::TextSize, theme::RowText));

}  // namespace style
