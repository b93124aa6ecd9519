#include "engine/core/defaults/nvar_store.h"

#include <span>

#include "platform/byte_reader.h"
#include "platform/memory.h"

namespace {

constexpr UINTN kExtendedTrailerSize = 2;  // the extended header's own length

// One accepted record, with every part checked to lie inside it.
struct NvarRecord {
  UINTN Offset = 0;
  UINTN Size = 0;
  UINTN NextVersion = 0;  // 0: none
  UINT8 Attributes = 0;
  EFI_GUID Guid{};
  std::span<const UINT8> Name;  // without its terminator
  std::span<const UINT8> Data;
};

std::span<const UINT8> StoreBytes(const NvarStoreInfo &store) { return {store.Base, store.Size}; }

bool ChecksumHolds(std::span<const UINT8> record) {
  // The sum leaves out the signature and the next-version field, which a
  // later version's write changes.
  UINT8 sum = static_cast<UINT8>(record[4] + record[5] + record[9]);
  for (UINTN i = nvar::kHeaderSize; i < record.size(); ++i) sum = static_cast<UINT8>(sum + record[i]);
  return sum == 0;
}

bool GuidByNumber(const NvarStoreInfo &store, UINT8 number, EFI_GUID *guid) {
  const UINTN end = UINTN{number} * sizeof(EFI_GUID);
  if (store.Size < end + sizeof(EFI_GUID)) return false;
  ByteReader table(StoreBytes(store));
  table.Seek(store.Size - end - sizeof(EFI_GUID));
  *guid = table.Guid();
  return table.Ok();
}

// Parses the record at offset; false when it is not an accepted record.
bool ReadRecord(const NvarStoreInfo &store, UINTN offset, NvarRecord *record) {
  ByteReader header(StoreBytes(store));
  header.Seek(offset);
  const UINT32 signature = header.U32();
  const UINT16 size = header.U16();
  const UINT8 next0 = header.U8();
  const UINT8 next1 = header.U8();
  const UINT8 next2 = header.U8();
  const UINT8 attributes = header.U8();
  if (!header.Ok() || signature != nvar::kSignature || attributes == nvar::kErasedAttributes) return false;
  if (size == nvar::kErasedSize || size <= nvar::kHeaderSize || size > store.Size - offset) return false;
  const UINT32 next = next0 | (UINT32{next1} << 8) | (UINT32{next2} << 16);
  if (next != nvar::kNoNextVersion && (next < size || next >= store.Size - offset)) return false;

  const std::span<const UINT8> bytes = StoreBytes(store).subspan(offset, size);
  UINTN end = size;
  if ((attributes & nvar::attribute::kExtendedHeader) != 0) {
    ByteReader trailer(bytes);
    trailer.Seek(size - kExtendedTrailerSize);
    const UINT16 extended = trailer.U16();
    if (!trailer.Ok() || extended < kExtendedTrailerSize + 1 || extended > size - nvar::kHeaderSize) return false;
    end = size - extended;
    const UINT8 extendedAttributes = bytes[end];
    if ((attributes & nvar::attribute::kValid) != 0 && (extendedAttributes & nvar::kExtendedChecksum) != 0 &&
        !ChecksumHolds(bytes))
      return false;
  }

  ByteReader body(bytes.first(end));
  body.Seek(nvar::kHeaderSize);
  record->Offset = offset;
  record->Size = size;
  record->NextVersion = next == nvar::kNoNextVersion ? 0 : next;
  record->Attributes = attributes;
  record->Name = {};
  if ((attributes & nvar::attribute::kDataOnly) == 0) {
    if ((attributes & nvar::attribute::kInlineGuid) != 0) {
      record->Guid = body.Guid();
    } else {
      const UINT8 number = body.U8();
      if (!body.Ok() || !GuidByNumber(store, number, &record->Guid)) return false;
    }
    const UINTN nameStart = body.Offset();
    if ((attributes & nvar::attribute::kAsciiName) != 0) {
      body.TerminatedString8();
    } else {
      body.TerminatedString16();
    }
    if (!body.Ok()) return false;
    const UINTN terminator = (attributes & nvar::attribute::kAsciiName) != 0 ? 1 : sizeof(CHAR16);
    record->Name = bytes.subspan(nameStart, body.Offset() - nameStart - terminator);
  }
  record->Data = body.Rest();
  return body.Ok();
}

bool IsListed(const NvarRecord &record) {
  return (record.Attributes & nvar::attribute::kValid) != 0 && (record.Attributes & nvar::attribute::kDataOnly) == 0;
}

// The offset after the record or unreadable bytes at offset; the store's
// size when the walk cannot go on.
UINTN NextOffset(const NvarStoreInfo &store, UINTN offset) {
  NvarRecord record;
  if (ReadRecord(store, offset, &record)) return offset + record.Size;
  ByteReader header(StoreBytes(store));
  header.Seek(offset + sizeof(UINT32));
  const UINT16 size = header.U16();
  if (!header.Ok() || size == nvar::kErasedSize || size <= nvar::kHeaderSize || size > store.Size - offset)
    return store.Size;
  return offset + size;
}

// The next listed record at or after offset.
bool FindListed(const NvarStoreInfo &store, UINTN offset, NvarRecord *record) {
  while (offset < store.Size) {
    if (ReadRecord(store, offset, record) && IsListed(*record)) return true;
    offset = NextOffset(store, offset);
  }
  return false;
}

bool NameMatches(const NvarRecord &record, const CHAR16 *name) {
  const bool ascii = (record.Attributes & nvar::attribute::kAsciiName) != 0;
  const UINTN width = ascii ? 1 : sizeof(CHAR16);
  const UINTN length = record.Name.size() / width;
  for (UINTN i = 0; i < length; ++i) {
    CHAR16 c = record.Name[i * width];
    if (!ascii) c = static_cast<CHAR16>(c | (record.Name[i * width + 1] << 8));
    if (name[i] != c) return false;
  }
  return name[length] == 0;
}

}  // namespace

void InitNvarStoreInfo(NvarStoreInfo &store, UINTN start) {
  store.GuidTableEnd = store.Size >= sizeof(EFI_GUID) ? store.Size - sizeof(EFI_GUID) : 0;
  NvarRecord record;
  store.Empty = store.Base == nullptr || !FindListed(store, start, &record);
  store.Current = store.Empty ? store.Size : record.Offset;
}

EFI_STATUS FindNvarVariable(const CHAR16 *name, const EFI_GUID *guid, UINT32 * /*attributes*/, UINTN *size,
                            void *buffer, const NvarStoreInfo &store) {
  if (name == nullptr || guid == nullptr || size == nullptr || (buffer == nullptr && *size != 0))
    return EFI_INVALID_PARAMETER;
  if (store.Empty) return EFI_NOT_FOUND;
  NvarRecord record;
  UINTN offset = store.Current;
  bool found = false;
  while (FindListed(store, offset, &record)) {
    if (record.Guid == *guid && NameMatches(record, name)) {
      found = true;
      break;
    }
    offset = record.Offset + record.Size;
  }
  if (!found) return EFI_NOT_FOUND;

  // Later versions follow the chain; an unreadable link ends it.
  NvarRecord latest = record;
  while (latest.NextVersion != 0) {
    NvarRecord next;
    if (!ReadRecord(store, latest.Offset + latest.NextVersion, &next)) break;
    latest = next;
  }
  if (*size < latest.Data.size()) {
    *size = latest.Data.size();
    return EFI_BUFFER_TOO_SMALL;
  }
  if (!latest.Data.empty()) CopyMem(buffer, latest.Data.data(), latest.Data.size());
  *size = latest.Data.size();
  return EFI_SUCCESS;
}
