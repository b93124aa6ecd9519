// Finding a section of a given type in a firmware image: through its
// volumes (nested ones included), a file named by GUID, and the sections
// that wrap others (compressed or GUID-defined). Decoded sections live in
// buffers the search keeps until it is dropped, so a found section stays
// valid as long as its search.
#pragma once

#include <array>
#include <span>

#include "platform/pool.h"
#include "update/capsule/image_format.h"

// How deep sections and volumes may wrap one another; deeper ones are not
// searched, so a crafted image cannot exhaust the stack.
inline constexpr UINT32 kMaxImageNesting = 12;

class ImageSearch {
 public:
  // extractionGuids: the GUID-defined section formats the firmware's
  // extraction protocols may be called for; other GUID-defined sections
  // are skipped.
  explicit ImageSearch(std::span<const EFI_GUID> extractionGuids) : extractionGuids_(extractionGuids) {}
  ImageSearch(const ImageSearch &) = delete;
  ImageSearch &operator=(const ImageSearch &) = delete;

  bool MayExtract(const EFI_GUID &guid) const;

  // Nesting: Enter fails past kMaxImageNesting; each successful Enter is
  // matched by a Leave.
  bool Enter();
  void Leave() { --depth_; }

  // Keeps a decoded buffer alive; Mark and DropFrom free those kept for a
  // branch that found nothing.
  bool Keep(PoolPtr<UINT8> buffer);
  UINTN Mark() const { return kept_count_; }
  void DropFrom(UINTN mark);

 private:
  std::span<const EFI_GUID> extractionGuids_;
  UINT32 depth_ = 0;
  std::array<PoolPtr<UINT8>, kMaxImageNesting> kept_{};
  UINTN kept_count_ = 0;
};

// A whole section, its header included.
struct FoundSection {
  std::span<const UINT8> Section;
  UINT32 HeaderSize = 0;
  std::span<const UINT8> Data() const { return Section.subspan(HeaderSize); }
};

// The first section of type in buffer. With file, the sections of the file
// of that GUID in the volumes of buffer (a raw or pad file has none);
// without, buffer is a run of sections. EFI_NOT_FOUND when there is none.
EFI_STATUS FindSectionByType(std::span<const UINT8> buffer, const EFI_GUID *file, SectionType type, ImageSearch &search,
                             FoundSection *found);

// The file of that GUID in the first volume of buffer that has it, looking
// into firmware-volume image files too; the whole file, header included.
EFI_STATUS FindFvFileByGuid(std::span<const UINT8> buffer, const EFI_GUID &file, ImageSearch &search,
                            std::span<const UINT8> *found);

// Decodes a whole compression section and finds the first section of type
// in its content. EFI_INVALID_PARAMETER for LZMA data of 13 bytes or less.
EFI_STATUS DecompressSection(std::span<const UINT8> section, SectionType type, ImageSearch &search,
                             FoundSection *found);
