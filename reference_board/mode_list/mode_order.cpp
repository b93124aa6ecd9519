#include "reference_board/mode_list/mode_order.h"

namespace board {

UINT32 ModeOrder::Listed(UINT32 displayMode) const {
  for (UINT32 i = 0; i < Count; ++i)
    if (DisplayMode[i] == displayMode) return i;
  return displayMode;
}

std::optional<ModeOrder> ReorderModes(std::span<const Resolution> modes, Resolution first) {
  if (modes.size() > kMaxListedModes) return std::nullopt;
  std::optional<UINT32> preferred;
  for (UINT32 i = 0; i < modes.size() && !preferred; ++i)
    if (modes[i].Width == first.Width && modes[i].Height == first.Height) preferred = i;
  if (!preferred || *preferred == 0) return std::nullopt;

  ModeOrder order;
  order.DisplayMode[order.Count++] = *preferred;
  for (UINT32 i = 0; i < modes.size(); ++i)
    if (i != *preferred) order.DisplayMode[order.Count++] = i;
  return order;
}

}  // namespace board
