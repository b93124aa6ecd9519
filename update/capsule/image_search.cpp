#include "update/capsule/image_search.h"

#include "platform/memory.h"
#include "platform/services.h"
#include "platform/uefi/protocols/section_extraction.h"

namespace {

constexpr UINT32 kEndOfSections = 0xFFFFFFFF;

// Leaves the nesting level on every path out.
class NestingLevel {
 public:
  explicit NestingLevel(ImageSearch &search) : search_(search), entered_(search.Enter()) {}
  ~NestingLevel() {
    if (entered_) search_.Leave();
  }
  NestingLevel(const NestingLevel &) = delete;
  NestingLevel &operator=(const NestingLevel &) = delete;
  bool Entered() const { return entered_; }

 private:
  ImageSearch &search_;
  bool entered_ = false;
};

bool SameGuid(const EFI_GUID &a, const EFI_GUID &b) { return CompareMem(&a, &b, sizeof a) == 0; }

UINT32 ReadU32(std::span<const UINT8> bytes) {
  UINT32 value = 0;
  CopyMem(&value, bytes.data(), sizeof value);
  return value;
}

// Hands a GUID-defined section to the extraction protocol of its GUID, when
// that GUID is one the build allows, and searches what it gives. Nothing
// when the section could not be extracted: the search goes on after it.
std::optional<EFI_STATUS> ExtractGuidDefined(std::span<const UINT8> section, SectionType type, ImageSearch &search,
                                             FoundSection *found) {
  const std::optional<EFI_GUID> guid = ReadGuidDefinedSectionGuid(section);
  if (!guid || !search.MayExtract(*guid)) return std::nullopt;
  EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL *extraction = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(const_cast<EFI_GUID *>(&*guid), nullptr, reinterpret_cast<void **>(&extraction))) ||
      extraction == nullptr)
    return std::nullopt;
  PoolPtr<UINT8> output;
  UINTN outputSize = 0;
  UINT32 authentication = 0;
  if (EFI_ERROR(
          extraction->ExtractSection(extraction, section.data(), output.outVoid(), &outputSize, &authentication)) ||
      !output)
    return std::nullopt;
  const std::span<const UINT8> content(output.get(), outputSize);
  const UINTN mark = search.Mark();
  if (!search.Keep(std::move(output))) return EFI_OUT_OF_RESOURCES;
  const EFI_STATUS status = FindSectionByType(content, nullptr, type, search, found);
  if (EFI_ERROR(status)) search.DropFrom(mark);
  return status;
}

EFI_STATUS FindInSections(std::span<const UINT8> area, SectionType type, ImageSearch &search, FoundSection *found) {
  UINT64 offset = 0;
  while (area.size() - offset >= sizeof(UINT32) && ReadU32(area.subspan(offset)) != kEndOfSections) {
    const std::span<const UINT8> rest = area.subspan(offset);
    const std::optional<SectionHeader> header = ReadSectionHeader(rest);
    if (!header) return EFI_NOT_FOUND;
    const std::span<const UINT8> section = rest.first(header->Size);
    if (header->Type == static_cast<UINT8>(type)) {
      *found = {section, header->HeaderSize};
      return EFI_SUCCESS;
    }
    if (header->Type == static_cast<UINT8>(SectionType::GuidDefined)) {
      // What was extracted is searched instead of the sections after it.
      if (const std::optional<EFI_STATUS> status = ExtractGuidDefined(section, type, search, found)) return *status;
    } else if (header->Type == static_cast<UINT8>(SectionType::Compression)) {
      if (DecompressSection(section, type, search, found) == EFI_SUCCESS) return EFI_SUCCESS;
    }
    offset = AlignUp(offset + header->Size, kSectionAlignment);
    if (offset >= area.size()) break;
  }
  return EFI_NOT_FOUND;
}

// The files of one volume; files of nested volumes are searched in turn.
EFI_STATUS FindInVolume(std::span<const UINT8> volume, const VolumeHeader &header, const EFI_GUID &file,
                        ImageSearch &search, std::span<const UINT8> *found) {
  UINT64 offset = header.HeaderLength;
  while (offset + kFfsFileHeaderSize <= header.Length) {
    const std::span<const UINT8> rest = volume.subspan(offset);
    const std::optional<FfsFileHeader> ffs = ReadFfsFileHeader(rest);
    if (!ffs || ffs->Erased) return EFI_NOT_FOUND;
    const std::span<const UINT8> whole = rest.first(ffs->Size);
    if (SameGuid(ffs->Name, file)) {
      *found = whole;
      return EFI_SUCCESS;
    }
    if (ffs->Type == static_cast<UINT8>(FfsFileType::FirmwareVolumeImage)) {
      const UINTN mark = search.Mark();
      FoundSection image;
      if (FindSectionByType(whole.subspan(kFfsFileHeaderSize), nullptr, SectionType::FirmwareVolumeImage, search,
                            &image) == EFI_SUCCESS &&
          FindFvFileByGuid(image.Data(), file, search, found) == EFI_SUCCESS)
        return EFI_SUCCESS;
      search.DropFrom(mark);
    }
    offset = AlignUp(offset + ffs->Size, kFfsFileAlignment);
  }
  return EFI_NOT_FOUND;
}

}  // namespace

bool ImageSearch::MayExtract(const EFI_GUID &guid) const {
  for (const EFI_GUID &allowed : extractionGuids_)
    if (SameGuid(allowed, guid)) return true;
  return false;
}

bool ImageSearch::Enter() {
  if (depth_ >= kMaxImageNesting) return false;
  ++depth_;
  return true;
}

bool ImageSearch::Keep(PoolPtr<UINT8> buffer) {
  if (kept_count_ >= kept_.size()) return false;
  kept_[kept_count_++] = std::move(buffer);
  return true;
}

void ImageSearch::DropFrom(UINTN mark) {
  while (kept_count_ > mark) kept_[--kept_count_].reset();
}

EFI_STATUS FindSectionByType(std::span<const UINT8> buffer, const EFI_GUID *file, SectionType type, ImageSearch &search,
                             FoundSection *found) {
  NestingLevel level(search);
  if (!level.Entered()) return EFI_NOT_FOUND;
  if (file == nullptr) return FindInSections(buffer, type, search, found);
  std::span<const UINT8> ffsFile;
  const EFI_STATUS status = FindFvFileByGuid(buffer, *file, search, &ffsFile);
  if (EFI_ERROR(status)) return status;
  const std::optional<FfsFileHeader> header = ReadFfsFileHeader(ffsFile);
  if (!header || header->Type == static_cast<UINT8>(FfsFileType::Raw) ||
      header->Type == static_cast<UINT8>(FfsFileType::Pad))
    return EFI_NOT_FOUND;
  return FindInSections(ffsFile.subspan(kFfsFileHeaderSize), type, search, found);
}

EFI_STATUS FindFvFileByGuid(std::span<const UINT8> buffer, const EFI_GUID &file, ImageSearch &search,
                            std::span<const UINT8> *found) {
  NestingLevel level(search);
  if (!level.Entered()) return EFI_NOT_FOUND;
  UINT64 start = 0;
  while (start < buffer.size()) {
    const std::span<const UINT8> rest = buffer.subspan(start);
    if (!HasVolumeSignature(rest)) {
      start += kVolumeSearchStep;
      continue;
    }
    const std::optional<VolumeHeader> volume = ReadVolumeHeader(rest);
    if (!volume) return EFI_NOT_FOUND;
    if (FindInVolume(rest.first(volume->Length), *volume, file, search, found) == EFI_SUCCESS) return EFI_SUCCESS;
    start += volume->Length;
  }
  return EFI_NOT_FOUND;
}
