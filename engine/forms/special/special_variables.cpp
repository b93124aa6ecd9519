#include "engine/forms/special/special_variables.h"

#include "engine/core/setup_data.h"
#include "platform/byte_reader.h"

namespace {

constexpr CHAR16 kPathSeparator = u'|';

// The list and everything after it up to the end of the setup data.
std::span<const UINT8> ListBytes() {
  if (gSetupDataSection == nullptr || gSetupDataGuidRecords == nullptr) return {};
  const UINT8 *end = gSetupDataSection + gSetupDataSectionSize;
  if (gSetupDataGuidRecords < gSetupDataSection || gSetupDataGuidRecords >= end) return {};
  return {gSetupDataGuidRecords, static_cast<UINTN>(end - gSetupDataGuidRecords)};
}

CHAR16 CharAt(std::span<const UINT8> text, UINTN i) { return static_cast<CHAR16>(text[2 * i] | text[2 * i + 1] << 8); }

}  // namespace

bool SpecialVariable::FilePath(UINTN n, CHAR16 *out, UINTN capacity) const {
  if (out == nullptr || capacity == 0) return false;
  const UINTN length = FilePaths.size() / sizeof(CHAR16);
  UINTN i = 0;
  for (UINTN skipped = 0; skipped < n; ++i) {
    if (i >= length || CharAt(FilePaths, i) == 0) return false;
    if (CharAt(FilePaths, i) == kPathSeparator) ++skipped;
  }
  UINTN written = 0;
  for (; i < length; ++i) {
    const CHAR16 c = CharAt(FilePaths, i);
    if (c == 0 || c == kPathSeparator) break;
    if (written + 1 < capacity) out[written++] = c;
  }
  out[written] = 0;
  return written != 0;
}

std::optional<SpecialVariable> ParseSpecialVariable(std::span<const UINT8> bytes) {
  ByteReader in(bytes);
  SpecialVariable special;
  special.VariableGuid = in.Guid();
  special.Kind = static_cast<SpecialKind>(in.U16());
  special.Flags = in.U16();
  special.Action = static_cast<SpecialAction>(in.U16());
  const UINT16 pathsSize = in.U16();
  special.FileGuid = in.Guid();
  special.FilePaths = in.Take(pathsSize);
  if (!in.Ok()) return std::nullopt;
  special.Record = reinterpret_cast<const SpecialVariableRecord *>(bytes.data());
  return special;
}

UINT32 SpecialVariableCount() {
  ByteReader in(ListBytes());
  const UINT32 count = in.U32();
  if (!in.Ok() || count > in.Remaining() / sizeof(UINT32)) return 0;
  return count;
}

std::optional<SpecialVariable> GetSpecialVariable(UINT32 n) {
  if (n >= SpecialVariableCount()) return std::nullopt;
  const std::span<const UINT8> list = ListBytes();
  ByteReader in(list);
  in.Seek(sizeof(UINT32) + n * sizeof(UINT32));
  const UINT32 offset = in.U32();
  if (!in.Ok() || offset >= list.size()) return std::nullopt;
  return ParseSpecialVariable(list.subspan(offset));
}

std::optional<SpecialVariable> FindSpecialVariable(const EFI_GUID &guid) {
  const UINT32 count = SpecialVariableCount();
  for (UINT32 n = 0; n < count; ++n) {
    std::optional<SpecialVariable> special = GetSpecialVariable(n);
    if (special && special->VariableGuid == guid) return special;
  }
  return std::nullopt;
}
