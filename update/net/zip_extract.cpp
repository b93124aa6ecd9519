// The archive's first entry, read through its local file header.
#include "update/net/zip_extract.h"

#include <zlib.h>

#include "engine/core/util/debug.h"
#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

constexpr UINT32 kLocalHeaderSignature = 0x04034B50;
constexpr UINTN kLocalHeaderSize = 30;
constexpr UINT16 kMethodStored = 0;
constexpr UINT16 kMethodDeflated = 8;
constexpr int kRawDeflateWindowBits = -15;

struct LocalHeader {
  UINT32 Signature = 0;
  UINT16 Method = 0;
  UINT32 Crc32 = 0;
  UINT32 CompressedSize = 0;
  UINT32 UncompressedSize = 0;
  std::span<const UINT8> Name;
  std::span<const UINT8> Data;
};

bool ReadLocalHeader(std::span<const UINT8> archive, LocalHeader &header) {
  ByteReader reader(archive);
  header.Signature = reader.U32();
  reader.Skip(4);  // version needed, flags
  header.Method = reader.U16();
  reader.Skip(4);  // time, date
  header.Crc32 = reader.U32();
  header.CompressedSize = reader.U32();
  header.UncompressedSize = reader.U32();
  const UINT16 nameLength = reader.U16();
  const UINT16 extraLength = reader.U16();
  header.Name = reader.Take(nameLength);
  reader.Skip(extraLength);
  header.Data = reader.Take(header.CompressedSize);
  return reader.Ok() && reader.Offset() >= kLocalHeaderSize;
}

void *ZAlloc(void *, unsigned items, unsigned size) { return AllocatePool(static_cast<UINTN>(items) * size); }
void ZFree(void *, void *block) { FreePool(block); }

bool Inflate(std::span<const UINT8> data, UINT8 *out, UINTN outSize) {
  z_stream stream = {};
  stream.zalloc = ZAlloc;
  stream.zfree = ZFree;
  if (inflateInit2(&stream, kRawDeflateWindowBits) != Z_OK) return false;
  stream.next_in = const_cast<Bytef *>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out;
  stream.avail_out = static_cast<uInt>(outSize);
  const int result = inflate(&stream, Z_FINISH);
  const bool whole = result == Z_STREAM_END && stream.total_out == outSize;
  inflateEnd(&stream);
  return whole;
}

// The last component of the entry's path, when it fits the USB name.
void NameAfter(std::span<const UINT8> name, HttpSession *session, CHAR16 *usbFileName) {
  UINTN kept = name.size() < kOutFileNameSize - 1 ? name.size() : kOutFileNameSize - 1;
  for (UINTN i = 0; i < kept; ++i) session->OutFileName[i] = name[i];
  session->OutFileName[kept] = 0;
  UINTN last = 0;
  for (UINTN i = 0; i < name.size(); ++i)
    if (name[i] == '/' || name[i] == '\\') last = i + 1;
  const UINTN length = name.size() - last;
  if (usbFileName == nullptr || length == 0 || length >= kUsbFileNameSize) return;
  for (UINTN i = 0; i < length; ++i) usbFileName[i] = name[last + i];
  usbFileName[length] = 0;
}

}  // namespace

EFI_STATUS UnzipRom(HttpSession *session, CHAR16 *usbFileName) {
  if (session == nullptr || session->ZipBuffer == nullptr) return EFI_INVALID_PARAMETER;
  LocalHeader header;
  const std::span<const UINT8> archive(static_cast<const UINT8 *>(session->ZipBuffer), session->ZipSize);
  if (!ReadLocalHeader(archive, header) || header.Signature != kLocalHeaderSignature || header.UncompressedSize == 0 ||
      header.UncompressedSize > kUnpackLimit || header.Name.empty()) {
    DebugTrace(kNetTraceLevel, "Archive entry refused\n");
    return EFI_CRC_ERROR;
  }
  PoolPtr<UINT8> out = PoolPtr<UINT8>::Allocate(header.UncompressedSize);
  if (!out) return EFI_OUT_OF_RESOURCES;
  bool whole = false;
  if (header.Method == kMethodDeflated) {
    whole = Inflate(header.Data, out.get(), header.UncompressedSize);
  } else if (header.Method == kMethodStored && header.CompressedSize == header.UncompressedSize) {
    CopyMem(out.get(), header.Data.data(), header.UncompressedSize);
    whole = true;
  }
  if (!whole) {
    DebugTrace(kNetTraceLevel, "Archive entry incomplete\n");
    return EFI_CRC_ERROR;
  }
  UINT32 crc = 0;
  EFI_STATUS status = gBS->CalculateCrc32(out.get(), header.UncompressedSize, &crc);
  if (EFI_ERROR(status)) return status;
  if (crc != header.Crc32) {
    DebugTrace(kNetTraceLevel, "Check CRC32 error: %x != %x\n", header.Crc32, crc);
    return EFI_CRC_ERROR;
  }
  FreePoolAndNull(session->Rom);
  session->Rom = out.release();
  session->RomSize = header.UncompressedSize;
  NameAfter(header.Name, session, usbFileName);
  return EFI_SUCCESS;
}
