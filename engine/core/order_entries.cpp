#include "engine/core/order_entries.h"

#include <span>

#include "engine/core/boot/boot_option_list.h"
#include "platform/byte_reader.h"

namespace {

constexpr UINT16 kFirstDisabledDevice = 0x0100;
constexpr UINTN kGroupTypeSize = 4;
constexpr UINTN kGroupLengthSize = 2;

OrderOptionState ListedOptionState(const BootOption *option) {
  if (option == nullptr) return OrderOptionState::Missing;
  return !option->IsActive() && !option->IsHidden() ? OrderOptionState::Disabled : OrderOptionState::Enabled;
}

void PutU16(UINT8 *at, UINT16 value) {
  at[0] = static_cast<UINT8>(value);
  at[1] = static_cast<UINT8>(value >> 8);
}

}  // namespace

OrderOptionState BootOptionState(UINT16 number) { return ListedOptionState(FindBootOption(number)); }
OrderOptionState DriverOptionState(UINT16 number) { return ListedOptionState(FindDriverOption(number)); }

void MarkDisabledOrderEntries(VariableCacheEntry &order, UINT16 marker, OrderOptionLookup lookup) {
  if (order.Buffer == nullptr || order.Size == 0) return;
  ByteReader reader(std::span<const UINT8>(order.Buffer, order.Size));
  for (UINTN offset = 0; offset + sizeof(UINT16) <= order.Size; offset += sizeof(UINT16)) {
    reader.Seek(offset);
    const UINT16 number = reader.U16();
    if (lookup(number) == OrderOptionState::Disabled) PutU16(order.Buffer + offset, marker);
  }
}

void MarkDisabledLegacyEntries(VariableCacheEntry &order, UINT16 marker) {
  if (order.Buffer == nullptr || order.Size == 0) return;
  ByteReader reader(std::span<const UINT8>(order.Buffer, order.Size));
  UINTN group = 0;
  while (group < order.Size) {
    reader.Seek(group + kGroupTypeSize);
    const UINT16 length = reader.U16();
    if (!reader.Ok() || length == 0 || length >= order.Size) return;
    const UINTN entries = group + kGroupTypeSize + kGroupLengthSize;
    const UINTN end = group + kGroupTypeSize + length;
    for (UINTN offset = entries; offset + sizeof(UINT16) <= end && offset + sizeof(UINT16) <= order.Size;
         offset += sizeof(UINT16)) {
      reader.Seek(offset);
      if (reader.U16() >= kFirstDisabledDevice) PutU16(order.Buffer + offset, marker);
    }
    group = end;
  }
}
