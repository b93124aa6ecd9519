// The special-variable records of the setup data. A question whose
// suppress-if or gray-out-if compares a variable named by one of these
// records is not an ordinary question: it stands for entry n of a list
// that exists only at run time (boot entries, languages, legacy groups,
// other drivers' formsets, Driver Health entries), or it carries an
// action. The record says which list and which action.
//
// The setup data's special-variable list (header offset 60): u32 count,
// then count u32 offsets from the start of the list, each to a record:
//
//   0  16  GUID of the variable the conditions compare
//  16   2  kind (SpecialKind): the list the entries come from
//  18   2  flags (special_flags)
//  20   2  action (SpecialAction), used with special_flags::kAction
//  22   2  size in bytes of the file-path text at 40
//  24  16  GUID of a firmware file, booted with special_flags::kBootFile
//  40      file-path text (UTF-16): paths separated by '|', booted in turn
//          with special_flags::kBootFilePaths; a NUL or its size ends it
//
// A template question (compare value 0xFFFF) is expanded into one copy per
// entry; copy n compares with n.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/types.h"

#pragma pack(push, 1)
struct SpecialVariableRecord {
  EFI_GUID VariableGuid;
  UINT16 Kind;
  UINT16 Flags;
  UINT16 Action;
  UINT16 FilePathsSize;
  EFI_GUID FileGuid;
};
#pragma pack(pop)
static_assert(sizeof(SpecialVariableRecord) == 40);

enum class SpecialKind : UINT16 {
  None = 0,
  BootEntries = 1,        // boot-now entries in "BootOrder" order; with variable 7 the boot priorities
  MenuEntries = 3,        // entries of setup variable 4
  Languages = 5,          // the language table
  LegacyGroups = 7,       // legacy groups and the devices of the current one
  DynamicPageLinks = 14,  // top pages of formsets the setup data does not cover
  DriverHealthDrivers = 16,
  DriverHealthControllers = 17,
  DriverOrder = 18,  // with variable 23: the driver priorities
};

namespace special_flags {
inline constexpr UINT16 kAction = 0x0001;             // choosing an entry runs Action
inline constexpr UINT16 kBootFile = 0x0002;           // choosing boots FileGuid from a firmware volume
inline constexpr UINT16 kBootFilePaths = 0x0004;      // choosing boots the first path that starts
inline constexpr UINT16 kAnnounceExpansion = 0x0008;  // the formset hears of each expansion (question 0xFFFE)
}  // namespace special_flags

enum class SpecialAction : UINT16 {
  None = 0,
  BootEntry = 1,            // boot entry n
  MenuAction = 2,           // the menu action numbered n
  FormCallback = 3,         // the formset's callback, CHANGED with n
  SelectLegacyGroup = 7,    // show the devices of legacy group n
  RewriteVariable6 = 8,     // write setup variable 6 again with its cached value
  DriverHealthList = 16,    // rebuild the controller list of driver n
  DriverHealthRepair = 17,  // process controller n
};

// The compare value of a template question and of no entry at all.
inline constexpr UINT16 kTemplateCompareValue = 0xFFFF;
inline constexpr UINT16 kNoCompareValue = 0xFFFE;
// The question id a formset's callback hears of an expansion with.
inline constexpr UINT16 kExpansionQuestionId = 0xFFFE;

// A record as read from the setup data, every field checked against it.
struct SpecialVariable {
  const SpecialVariableRecord *Record = nullptr;  // in the setup data
  EFI_GUID VariableGuid{};
  SpecialKind Kind = SpecialKind::None;
  UINT16 Flags = 0;
  SpecialAction Action = SpecialAction::None;
  EFI_GUID FileGuid{};
  std::span<const UINT8> FilePaths;  // UTF-16 bytes

  bool Has(UINT16 flag) const { return (Flags & flag) != 0; }
  // Copies path n of the '|'-separated list, NUL-terminated, cut to
  // capacity characters; false when there is no such path.
  bool FilePath(UINTN n, CHAR16 *out, UINTN capacity) const;
};

// The records of the list, bounded by the setup data.
UINT32 SpecialVariableCount();
std::optional<SpecialVariable> GetSpecialVariable(UINT32 n);
// The record whose variable GUID is guid; nothing when none is.
std::optional<SpecialVariable> FindSpecialVariable(const EFI_GUID &guid);
// Reads a record from bytes (a record of the list, or a copy of one).
std::optional<SpecialVariable> ParseSpecialVariable(std::span<const UINT8> bytes);
