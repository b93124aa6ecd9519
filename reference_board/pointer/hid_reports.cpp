#include "reference_board/pointer/hid_reports.h"

#include "platform/byte_reader.h"

namespace board {
namespace {

inline constexpr UINT8 kHidClass = 0x03;
inline constexpr UINT8 kBootSubclass = 0x01;
inline constexpr UINT8 kKeyboardProtocol = 0x01;
inline constexpr UINT8 kMouseProtocol = 0x02;

}  // namespace

std::optional<PointerKind> ClassifyInterface(const EFI_USB_INTERFACE_DESCRIPTOR &interface) {
  if (interface.InterfaceClass != kHidClass) return std::nullopt;
  if (interface.InterfaceProtocol == kKeyboardProtocol) return std::nullopt;
  if (interface.InterfaceSubClass == kBootSubclass && interface.InterfaceProtocol == kMouseProtocol)
    return PointerKind::BootMouse;
  return PointerKind::Tablet;
}

void ApplyReport(PointerKind kind, std::span<const UINT8> report, PointerState &state) {
  ByteReader in(report);
  const UINT8 buttons = in.U8();
  if (kind == PointerKind::BootMouse) {
    const auto dx = static_cast<INT8>(in.U8());
    const auto dy = static_cast<INT8>(in.U8());
    if (!in.Ok()) return;
    const auto wheel = static_cast<INT8>(in.Remaining() > 0 ? in.U8() : 0);
    state.Relative(buttons, dx, dy, wheel);
    return;
  }
  const UINT16 x = in.U16();
  const UINT16 y = in.U16();
  if (!in.Ok()) return;
  const auto wheel = static_cast<INT8>(in.Remaining() > 0 ? in.U8() : 0);
  state.Absolute(buttons, x, y, wheel);
}

}  // namespace board
