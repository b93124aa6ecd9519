// The row makers both parts of the tuning wizard write their page tables
// with: containers, labels, buttons and the leaves under them, and the
// joining of runs of rows into one table.
#pragma once

#include <algorithm>
#include <array>

#include "resources/engine_strings.h"
#include "ui/widgets/page_table.h"

namespace wizard_rows {

// The own id of every row that no other row names as its parent.
inline constexpr UINT32 kLeafRow = 0xD0FF;

constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }

constexpr PageTableRow Container(WidgetType type, UINT32 parent, UINT32 own, INT32 key) {
  return {nullptr, 0, ValueFormat::None, type, parent, own, key};
}
constexpr PageTableRow Label(EngineString text, UINT32 parent, INT32 key) {
  return {nullptr, Text(text), ValueFormat::Text, WidgetType::StaticText, parent, kLeafRow, key};
}
constexpr PageTableRow Button(ItemHandler handler, EngineString text, UINT32 parent, INT32 key) {
  return {handler, Text(text), ValueFormat::Text, WidgetType::TextButton, parent, kLeafRow, key};
}
constexpr PageTableRow Leaf(WidgetType type, UINT32 parent, INT32 key) {
  return {nullptr, 0, ValueFormat::None, type, parent, kLeafRow, key};
}

// The runs of rows, one after the other, as one table.
template <UINTN... N>
constexpr auto Join(const std::array<PageTableRow, N> &...parts) {
  std::array<PageTableRow, (N + ... + 0)> all = {};
  UINTN at = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
  return all;
}
template <typename... Row>
constexpr auto Rows(Row... rows) {
  return std::array<PageTableRow, sizeof...(Row)>{rows...};
}

}  // namespace wizard_rows
