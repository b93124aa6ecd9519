#include "board/front_page/front_page_order.h"

#include "platform/byte_reader.h"

std::optional<FrontPageOrder> ParseFrontPageOrder(std::span<const UINT8> bytes) {
  if (bytes.size() != kFrontPageButtons * sizeof(UINT16)) return std::nullopt;
  ByteReader in(bytes);
  FrontPageOrder order = {};
  std::array<bool, kFrontPageButtons> named = {};
  for (UINT16 &row : order) {
    row = in.U16();
    if (row < kFirstButtonRow || row >= kFirstButtonRow + kFrontPageButtons) return std::nullopt;
    bool &seen = named[row - kFirstButtonRow];
    if (seen) return std::nullopt;
    seen = true;
  }
  if (!in.Ok()) return std::nullopt;
  return order;
}
