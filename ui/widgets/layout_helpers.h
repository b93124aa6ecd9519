// Layout tables written as pages read: a group per node of a place and a
// style, in theme names, compiled at build time into the rows that
// ApplyLayoutTable reads. Sizes are at 1024x768; the table scales them.
//
//   constexpr auto kBoxLayout = Layout(
//       Group(BoxNode::Panel, Centred(520, 240), style::Card),
//       Group(BoxNode::Title, Rect(24, 16, 472, 32), style::Title));
#pragma once

#include <array>

#include "resources/theme/theme.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/views/property_id.h"

namespace layout {

using Id = WidgetProperty;

struct Property {
  UINT32 Id = 0;
  UINT32 Value = 0;
};

// A run of properties: a place, a style, or both joined.
template <UINTN N>
struct Properties {
  std::array<Property, N> Items = {};
};

template <typename... Values>
constexpr Properties<sizeof...(Values)> Props(Values... values) {
  return {{Property{values.Id, values.Value}...}};
}
constexpr Property Set(Id id, UINT32 value) { return {static_cast<UINT32>(id), value}; }

template <UINTN A, UINTN B>
constexpr Properties<A + B> operator+(const Properties<A> &a, const Properties<B> &b) {
  Properties<A + B> joined;
  for (UINTN i = 0; i < A; ++i) joined.Items[i] = a.Items[i];
  for (UINTN i = 0; i < B; ++i) joined.Items[A + i] = b.Items[i];
  return joined;
}

constexpr Properties<4> Rect(INT32 x, INT32 y, INT32 width, INT32 height) {
  return Props(Set(Id::X, static_cast<UINT32>(x)), Set(Id::Y, static_cast<UINT32>(y)),
               Set(Id::Width, static_cast<UINT32>(width)), Set(Id::Height, static_cast<UINT32>(height)));
}
// In the middle of the screen.
constexpr Properties<4> Centred(INT32 width, INT32 height) {
  return Rect((theme::ScreenWidth - width) / 2, (theme::ScreenHeight - height) / 2, width, height);
}

// A node's group: its properties, then the row that ends the group.
template <UINTN N>
struct GroupRows {
  std::array<LayoutRow, N + 1> Rows = {};
};

template <typename Node, UINTN... N>
constexpr auto Group(Node node, const Properties<N> &...parts) {
  constexpr UINTN total = (N + ... + 0);
  GroupRows<total> group;
  const INT32 id = static_cast<INT32>(node);
  UINTN at = 0;
  auto add = [&](const auto &part) {
    for (const Property &p : part.Items) group.Rows[at++] = LayoutRow{id, p.Id, LayoutValue(p.Value)};
  };
  (add(parts), ...);
  group.Rows[at] = LayoutRow{id, 0, {}};
  return group;
}

// The table: the groups in order, ended by a row of node 0.
template <UINTN... N>
constexpr auto Layout(const GroupRows<N> &...groups) {
  constexpr UINTN total = ((N + 1) + ... + 0);
  std::array<LayoutRow, total + 1> table = {};
  UINTN at = 0;
  auto add = [&](const auto &group) {
    for (const LayoutRow &row : group.Rows) table[at++] = row;
  };
  (add(groups), ...);
  table[at] = LayoutRow{};
  return table;
}

}  // namespace layout

// The styles of the look, each a run of properties.
namespace style {

using layout::Id;
using layout::Props;
using layout::Set;

// A centred card: a dialog or a panel of its own.
inline constexpr auto Card = Props(Set(Id::Fill, 1), Set(Id::FillNormal, theme::Card), Set(Id::FillFocus, theme::Card),
                                   Set(Id::FillHover, theme::Card), Set(Id::FillHoverFocus, theme::Card),
                                   Set(Id::Border, 1), Set(Id::BorderNormal, theme::Divider),
                                   Set(Id::BorderFocus, theme::Divider), Set(Id::BorderHover, theme::Divider));
// A plain background of the colour.
constexpr auto Fill(UINT32 colour) { return Props(Set(Id::BackgroundColor, colour)); }
inline constexpr auto Title = Props(Set(Id::TextColor, theme::Text), Set(Id::TextSize, theme::TitleText));
inline constexpr auto Help = Props(Set(Id::TextColor, theme::SecondaryText), Set(Id::TextSize, theme::HelpText),
                                   Set(Id::GreyedTextColor, theme::Greyed));
// A row or a button: the field colour on hover, the focused-row colour
// with accent text on focus (never the same look), the greyed text.
inline constexpr auto Row =
    Props(Set(Id::TextColor, theme::Text), Set(Id::TextSize, theme::RowText), Set(Id::GreyedTextColor, theme::Greyed),
          Set(Id::HoverTextColor, theme::Text), Set(Id::HoverBackgroundColor, theme::Field),
          Set(Id::FocusTextColor, theme::Accent), Set(Id::FocusBackgroundColor, theme::FocusedRow),
          Set(Id::HoverFocusTextColor, theme::Accent), Set(Id::HoverFocusBackgroundColor, theme::FocusedRow));
inline constexpr auto Button = Row + Props(Set(Id::BackgroundColor, theme::Field));
inline constexpr auto Separator = Props(Set(Id::TextColor, theme::Divider));
// A switch: a field in a divider frame, the accent frame on focus.
inline constexpr auto Switch =
    Row + Props(Set(Id::Fill, 1), Set(Id::FillNormal, theme::Field), Set(Id::FillFocus, theme::Field),
                Set(Id::FillHover, theme::Field), Set(Id::FillHoverFocus, theme::Field),
                Set(Id::FillGreyed, theme::Bar), Set(Id::Border, 1), Set(Id::BorderNormal, theme::Divider),
                Set(Id::BorderHover, theme::Divider), Set(Id::BorderGreyed, theme::Divider),
                Set(Id::BorderFocus, theme::FocusBorder), Set(Id::BorderHoverFocus, theme::FocusBorder));
inline constexpr INT32 SwitchWidth = 112;  // room for the long languages' two words

}  // namespace style
