// The board's debug console: QEMU's debug port, a byte-wide I/O port whose
// output the host keeps in a log. Every board module writes its lines here.
#pragma once

#include <string_view>

#include "platform/hardware.h"

namespace board {

inline constexpr UINT16 kDebugPort = 0x402;

// Writes the text and ends the line when the text does not end it itself.
inline void WriteDebugLine(std::string_view text) {
  for (char c : text) IoWrite8(kDebugPort, static_cast<UINT8>(c));
  if (text.empty() || text.back() != '\n') IoWrite8(kDebugPort, '\n');
}

}  // namespace board
