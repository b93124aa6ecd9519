// The input of the board records entry: variables to store before the
// setup's readers run, each a record of the variable's number in
// kVariables (taken modulo their count), its 16-bit little-endian length
// and its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "board/advanced_mode/default_pinlist.h"
#include "board/change_log/bios_event_log.h"
#include "board/favourites/pinlist_store.h"
#include "board/front_page/front_page_order.h"
#include "engine/core/boot/boot_option_list.h"
#include "platform/uefi/system_table.h"
#include "tests/fuzz/wire_fuzz_records.h"

namespace board_fuzz {

inline constexpr UINT32 kStoredAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

struct Variable {
  const CHAR16 *Name;
  const EFI_GUID *Guid;
};

inline constexpr Variable kVariables[] = {
    {kPinlistVariableName, &kBoardVariableGuid}, {kPinlistDeletedAllName, &kBoardVariableGuid},
    {kBiosEventLogName, &kBoardVariableGuid},    {kFrontPageOrderName, &kFrontPageOrderGuid},
    {u"BootOrder", &gEfiGlobalVariableGuid},     {u"Boot0000", &gEfiGlobalVariableGuid},
    {u"Boot0001", &gEfiGlobalVariableGuid},      {u"Boot0002", &gEfiGlobalVariableGuid},
    {u"DriverOrder", &gEfiGlobalVariableGuid},   {u"Driver0000", &gEfiGlobalVariableGuid},
    {u"BootFlow", &gBootFlowVariableGuid},       {u"LegacyDevOrder", &gLegacyDevOrderGuid},
};
inline constexpr size_t kVariableCount = sizeof(kVariables) / sizeof(kVariables[0]);

struct Record {
  size_t Variable = 0;
  std::vector<uint8_t> Bytes;
};

// The records of an input whose first byte picks one of count kinds (the
// variables of kVariables here).
inline std::vector<Record> Split(const uint8_t *data, size_t size, size_t count = kVariableCount) {
  std::vector<Record> records;
  size_t at = 0;
  while (at + 3 <= size) {
    const size_t variable = data[at] % count;
    const size_t length = data[at + 1] | size_t{data[at + 2]} << 8;
    at += 3;
    if (length > size - at) break;
    records.push_back({variable, std::vector<uint8_t>(data + at, data + at + length)});
    at += length;
  }
  return records;
}

inline void Append(std::vector<uint8_t> &out, size_t variable, const std::vector<uint8_t> &bytes) {
  out.push_back(static_cast<uint8_t>(variable));
  out.push_back(static_cast<uint8_t>(bytes.size()));
  out.push_back(static_cast<uint8_t>(bytes.size() >> 8));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

inline std::vector<uint8_t> U16s(std::initializer_list<uint16_t> values) {
  std::vector<uint8_t> out;
  for (uint16_t value : values) wire_fuzz::Put16Le(out, value);
  return out;
}

// A start of a board that has been set up before: favourites, a log of the
// last save, a moved front page, boot options of each kind and a driver.
inline std::vector<uint8_t> StoredBoard() {
  std::vector<uint8_t> out;
  Append(out, 0, U16s({3, 0x1001, 0x2000, 7, 0x1002, 0x2000, 1, 0x1100, 0x2001}));
  Append(out, 1, {0});
  wire_fuzz::Bytes log;
  wire_fuzz::PutUtf16(log, u"2026/12/29 10:15:00");
  wire_fuzz::PutUtf16(log, u"Fast Boot [Disabled]->[Enabled]");
  wire_fuzz::PutUtf16(log, u"Boot Option #1 [Disk A]->[USB]");
  Append(out, 2, log);
  Append(out, 3, U16s({9, 5, 6, 8, 7}));
  Append(out, 4, U16s({1, 0, 2}));
  Append(out, 5, wire_fuzz::ShortFormOption());
  Append(out, 6, wire_fuzz::FullPathOption());
  Append(out, 7, wire_fuzz::LegacyOption());
  Append(out, 8, U16s({0}));
  Append(out, 9, wire_fuzz::FullPathOption());
  return out;
}

// A board on its first start: only the firmware's own boot option.
inline std::vector<uint8_t> FreshBoard() {
  std::vector<uint8_t> out;
  Append(out, 4, U16s({0}));
  Append(out, 5, wire_fuzz::ShortFormOption());
  return out;
}

}  // namespace board_fuzz
