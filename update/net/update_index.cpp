// Parsing the update index.
#include "update/net/update_index.h"

#include <new>
#include <string_view>

#include "engine/core/util/debug.h"
#include "platform/pool.h"
#include "update/net/net_types.h"

namespace {

constexpr std::string_view kVersionTag = "<version>";
constexpr std::string_view kDateTag = "<release-date>";
constexpr std::string_view kPathTag = "<path>";
constexpr UINT8 kPathMissing = 0xFF;

std::string_view View(std::span<const CHAR8> text) { return std::string_view(text.data(), text.size()); }

// The value after a tag: blanks and tabs skipped, up to the line's LF (or
// the end of the text), without a final CR.
std::string_view TagValue(std::string_view fromTag, std::string_view tag) {
  std::string_view rest = fromTag.substr(tag.size());
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  const size_t end = rest.find('\n');
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
  return rest;
}

// A decimal number at the start of text (leading blanks and zeros allowed);
// stops at the first non-digit. Saturates rather than wrapping.
UINT64 Decimal(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  UINT64 value = 0;
  for (CHAR8 c : text) {
    if (c < '0' || c > '9') break;
    const UINT64 digit = static_cast<UINT64>(c - '0');
    if (value > (~0ULL - digit) / 10) return ~0ULL;
    value = value * 10 + digit;
  }
  return value;
}

CHAR16 *Widen(std::string_view text) {
  CHAR16 *wide = static_cast<CHAR16 *>(AllocateZeroPool((text.size() + 1) * sizeof(CHAR16)));
  if (wide == nullptr) return nullptr;
  for (size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<UINT8>(text[i]);
  return wide;
}

void FreeNames(IdxRecord &record) {
  FreePoolAndNull(record.Name);
  FreePoolAndNull(record.ROMPath);
}

}  // namespace

void GetReleaseDate(std::span<const CHAR8> value, IdxRecord *record) {
  std::string_view date = TagValue(View(value), kDateTag);
  const size_t first = date.find('/');
  if (first == std::string_view::npos) return;
  const size_t second = date.find('/', first + 1);
  if (second == std::string_view::npos) return;
  record->Day = static_cast<UINT8>(Decimal(date.substr(0, first)));
  record->Month = static_cast<UINT8>(Decimal(date.substr(first + 1, second - first - 1)));
  record->Year = static_cast<UINT16>(Decimal(date.substr(second + 1)));
}

UINT8 GetPath(std::span<const CHAR8> value, IdxRecord *record) {
  std::string_view path = TagValue(View(value), kPathTag);
  CHAR8 separator = '\\';
  size_t start = path.find(separator);
  if (start == std::string_view::npos) {
    separator = '/';
    start = path.find(separator);
  }
  if (start == std::string_view::npos) {
    DebugTrace(kNetTraceLevel, "GetPath: can't find symbol\n");
    return kPathMissing;
  }
  path.remove_prefix(start);
  const size_t last = path.rfind(separator);
  const std::string_view name = path.substr(last + 1);
  if (name.empty()) return kPathMissing;
  CHAR16 *directory = Widen(path.substr(0, last));
  CHAR16 *file = Widen(name);
  if (directory == nullptr || file == nullptr) {
    FreePoolAndNull(directory);
    FreePoolAndNull(file);
    return kPathMissing;
  }
  FreeNames(*record);
  record->ROMPath = directory;
  record->Name = file;
  return 0;
}

EFI_STATUS AnalyzeIdx(std::span<const CHAR8> text, IdxRecord **records, UINT64 *count) {
  if (records == nullptr || count == nullptr) return EFI_INVALID_PARAMETER;
  IdxRecord *table = static_cast<IdxRecord *>(AllocateZeroPool(kIndexRecordLimit * sizeof(IdxRecord)));
  if (table == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINTN i = 0; i < kIndexRecordLimit; ++i) new (&table[i]) IdxRecord();
  table[0].Version = kNoIndexVersion;

  const std::string_view all = View(text);
  UINTN complete = 0;
  size_t from = 0;
  while (complete < kIndexRecordLimit) {
    const size_t version = all.find(kVersionTag, from);
    if (version == std::string_view::npos) {
      DebugTrace(kNetTraceLevel, "can't find <version>\n");
      break;
    }
    const size_t date = all.find(kDateTag, version + kVersionTag.size());
    if (date == std::string_view::npos) {
      DebugTrace(kNetTraceLevel, "can't find <release-date>\n");
      break;
    }
    const size_t path = all.find(kPathTag, date + kDateTag.size());
    if (path == std::string_view::npos) {
      DebugTrace(kNetTraceLevel, "can't find <path>\n");
      break;
    }
    from = path + kPathTag.size();
    // An entry whose tags are interleaved with the next entry's is not one.
    const size_t nextVersion = all.find(kVersionTag, version + kVersionTag.size());
    if (nextVersion < path) {
      from = nextVersion;
      continue;
    }
    IdxRecord entry;
    entry.Version = Decimal(TagValue(all.substr(version), kVersionTag));
    GetReleaseDate(text.subspan(date), &entry);
    if (GetPath(text.subspan(path), &entry) != 0) continue;
    table[complete++] = entry;
  }

  // The newest release goes first; the others keep their order.
  UINTN newest = 0;
  for (UINTN i = 1; i < complete; ++i)
    if (table[i].Version > table[newest].Version) newest = i;
  const IdxRecord best = table[newest];
  for (UINTN i = newest; i > 0; --i) table[i] = table[i - 1];
  table[0] = best;

  *records = table;
  *count = complete;
  return EFI_SUCCESS;
}

void FreeIdxRecords(IdxRecord *&records) {
  if (records == nullptr) return;
  for (UINTN i = 0; i < kIndexRecordLimit; ++i) FreeNames(records[i]);
  FreePoolAndNull(records);
}
