// Compression sections: stored, the UEFI standard compression through the
// firmware's Decompress protocol, and LZMA with the decoder linked in.
#include <LzmaDec.h>

#include "platform/byte_reader.h"
#include "platform/services.h"
#include "platform/uefi/protocols/section_extraction.h"
#include "update/capsule/image_search.h"

namespace {

// LZMA data: five property bytes, then the u64 decoded size.
constexpr UINTN kLzmaHeaderSize = LZMA_PROPS_SIZE + sizeof(UINT64);
constexpr UINT32 kLzmaScratchSize = 0x10000;
// No section of a firmware image decodes to more; a larger claim is damage.
constexpr UINT32 kMaxDecodedSize = 64u << 20;

// The decoder's allocations come from one fixed scratch block.
struct ScratchArena {
  ISzAlloc Allocator{};
  UINT8 *Block = nullptr;
  UINTN Size = 0;
  UINTN Used = 0;
};

// The decoder passes the allocator back, which is the arena's first member.
void *ArenaAlloc(void *allocator, size_t size) {
  auto *arena = static_cast<ScratchArena *>(allocator);
  const UINTN aligned = AlignUp(size, sizeof(UINT64));
  if (aligned > arena->Size - arena->Used) return nullptr;
  void *block = arena->Block + arena->Used;
  arena->Used += aligned;
  return block;
}

void ArenaFree(void *, void *) {}

EFI_STATUS DecodeStandard(EFI_DECOMPRESS_PROTOCOL *decompress, std::span<const UINT8> data, PoolPtr<UINT8> *output,
                          UINT32 *outputSize) {
  void *source = const_cast<UINT8 *>(data.data());
  const UINT32 sourceSize = static_cast<UINT32>(data.size());
  UINT32 scratchSize = 0;
  EFI_STATUS status = decompress->GetInfo(decompress, source, sourceSize, outputSize, &scratchSize);
  if (EFI_ERROR(status)) return status;
  if (*outputSize > kMaxDecodedSize || scratchSize > kMaxDecodedSize) return EFI_VOLUME_CORRUPTED;
  *output = PoolPtr<UINT8>::AllocateZero(*outputSize != 0 ? *outputSize : 1);
  PoolPtr<UINT8> scratch = PoolPtr<UINT8>::AllocateZero(scratchSize != 0 ? scratchSize : 1);
  if (!*output || !scratch) return EFI_OUT_OF_RESOURCES;
  return decompress->Decompress(decompress, source, sourceSize, output->get(), *outputSize, scratch.get(), scratchSize);
}

EFI_STATUS DecodeLzma(std::span<const UINT8> data, PoolPtr<UINT8> *output, UINT32 *outputSize) {
  if (data.size() <= kLzmaHeaderSize) return EFI_INVALID_PARAMETER;
  ByteReader in(data);
  in.Skip(LZMA_PROPS_SIZE);
  const UINT64 declared = in.U64();
  *outputSize = static_cast<UINT32>(declared);
  if (*outputSize > kMaxDecodedSize) return EFI_VOLUME_CORRUPTED;
  *output = PoolPtr<UINT8>::AllocateZero(*outputSize != 0 ? *outputSize : 1);
  PoolPtr<UINT8> scratch = PoolPtr<UINT8>::AllocateZero(kLzmaScratchSize);
  if (!*output || !scratch) return EFI_OUT_OF_RESOURCES;
  ScratchArena arena;
  arena.Allocator = {ArenaAlloc, ArenaFree};
  arena.Block = scratch.get();
  arena.Size = kLzmaScratchSize;
  SizeT decodedSize = *outputSize;
  SizeT packedSize = data.size() - kLzmaHeaderSize;
  ELzmaStatus lzmaStatus = LZMA_STATUS_NOT_SPECIFIED;
  const SRes result = LzmaDecode(output->get(), &decodedSize, data.data() + kLzmaHeaderSize, &packedSize, data.data(),
                                 LZMA_PROPS_SIZE, LZMA_FINISH_END, &lzmaStatus, &arena.Allocator);
  if (result != SZ_OK || decodedSize != *outputSize) return EFI_VOLUME_CORRUPTED;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS DecompressSection(std::span<const UINT8> section, SectionType type, ImageSearch &search,
                             FoundSection *found) {
  EFI_DECOMPRESS_PROTOCOL *decompress = nullptr;
  EFI_STATUS status = gBS->LocateProtocol(const_cast<EFI_GUID *>(&gEfiDecompressProtocolGuid), nullptr,
                                          reinterpret_cast<void **>(&decompress));
  if (EFI_ERROR(status)) return status;
  const std::optional<CompressionSection> compression = ReadCompressionSection(section);
  if (!compression) return EFI_VOLUME_CORRUPTED;
  if (compression->Type == static_cast<UINT8>(CompressionType::Stored))
    return FindSectionByType(compression->Data, nullptr, type, search, found);

  PoolPtr<UINT8> output;
  UINT32 outputSize = 0;
  status = compression->Type == static_cast<UINT8>(CompressionType::Standard)
               ? DecodeStandard(decompress, compression->Data, &output, &outputSize)
               : DecodeLzma(compression->Data, &output, &outputSize);
  if (EFI_ERROR(status)) return status;
  const std::span<const UINT8> content(output.get(), outputSize);
  const UINTN mark = search.Mark();
  if (!search.Keep(std::move(output))) return EFI_OUT_OF_RESOURCES;
  status = FindSectionByType(content, nullptr, type, search, found);
  if (EFI_ERROR(status)) search.DropFrom(mark);
  return status;
}
