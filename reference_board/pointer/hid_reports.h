// HID pointer devices as the board reads them without a report-descriptor
// parser: a boot-protocol mouse (buttons, dx, dy, wheel: one byte each) and
// a tablet in report mode (buttons byte, x and y as little-endian 16-bit
// values in 0..0x7FFF, wheel byte).
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/protocols/usb_io.h"
#include "reference_board/pointer/pointer_state.h"

namespace board {

enum class PointerKind : UINT8 { BootMouse, Tablet };

// The kind of pointer a USB interface is, or nothing when it is not one.
std::optional<PointerKind> ClassifyInterface(const EFI_USB_INTERFACE_DESCRIPTOR &interface);

// Applies one interrupt report; a report too short for its kind is ignored.
void ApplyReport(PointerKind kind, std::span<const UINT8> report, PointerState &state);

}  // namespace board
