// Firmware Volume 2 over the bytes of a PI firmware volume (FFS2 files and
// their leaf sections), and the "HII" resource of a file's PE image.
#include <cstring>

#include "platform/byte_reader.h"
#include "platform/uefi/protocols/hii.h"
#include "platform/uefi/protocols/image.h"
#include "tests/firmware/boot_services.h"

namespace sim {
namespace {

// Parses a firmware volume once into a Volume and then answers the Firmware Volume 2 calls from
// that copy, which they never change. AddFirmwareVolume moves the parsed result to the heap, fills
// its protocol table, installs protocol and device path on one handle, and leaves ownership with
// the machine. The callbacks reach their Volume by casting the protocol pointer; file records come
// from the parse, while sections are walked afresh on each request. ImageHiiResource goes from a
// volume handle through a file's first PE32 section to HiiResource, which follows the PE headers
// and resource tree. Input that cannot be followed gives a null handle or an empty vector.
constexpr UINT32 kVolumeSignature = 0x4856465F;  // "_FVH"
constexpr size_t kFileHeaderSize = 24;
constexpr size_t kLargeFileHeaderSize = 32;
constexpr UINT8 kLargeFileAttribute = 0x01;
constexpr UINT8 kPadFileType = 0xF0;
constexpr EFI_FV_FILETYPE kAnyFileType = 0x00;
// All ones in the 24-bit size field means that a 32-bit size follows the header.
constexpr UINT32 kLargeSectionSize = 0xFFFFFF;
constexpr UINT32 kPeSignature = 0x00004550;  // "PE\0\0"
constexpr UINT16 kPe32PlusMagic = 0x20B;
constexpr size_t kResourceDirectoryIndex = 2;
// The same top bit has two meanings: in an entry's target it marks a subdirectory, in its name
// field a string.
constexpr UINT32 kResourceIsDirectory = 0x80000000;
constexpr UINT32 kResourceNameIsString = 0x80000000;

// Rounds up, and works only for powers of two: Align(13, 8) is 20 with the low three bits cleared,
// 16.
size_t Align(size_t value, size_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

struct VolumeFile {
  EFI_GUID Name{};
  EFI_FV_FILETYPE Type = 0;
  EFI_FV_FILE_ATTRIBUTES Attributes = 0;
  // Kept as an offset into the volume's Bytes, so the record stays right when the Volume is moved.
  size_t DataOffset = 0;
  size_t DataSize = 0;
};

struct Section {
  EFI_SECTION_TYPE Type = 0;
  // A view into the volume's Bytes, usable only while that Volume exists.
  std::span<const UINT8> Content;  // without the section header
};

}  // namespace

// One volume the machine serves; the protocol comes first so that the
// protocol pointer is the volume's.
struct Volume {
  EFI_FIRMWARE_VOLUME2_PROTOCOL Protocol{};
  std::vector<UINT8> Bytes;
  std::vector<VolumeFile> Files;
  EFI_FV_ATTRIBUTES Attributes = 0;
  std::vector<UINT8> DevicePath;

  // Returns the first file with that name, as a pointer into Files.
  const VolumeFile *Find(const EFI_GUID &name) const {
    for (const VolumeFile &file : Files)
      if (file.Name == name) return &file;
    return nullptr;
  }
  // Walks the sections in order. A malformed one ends the walk, and those found before it are
  // still returned.
  std::vector<Section> Sections(const VolumeFile &file) const {
    std::vector<Section> sections;
    ByteReader in(std::span<const UINT8>(Bytes).subspan(file.DataOffset, file.DataSize));
    while (in.Remaining() >= 4) {
      const size_t start = in.Offset();
      const UINT32 word = in.U32();
      // The low 24 bits are the size and the top 8 the type: 0x10000024 is type 0x10 with 0x24
      // bytes, header included.
      size_t size = word & 0xFFFFFF;
      size_t header = 4;
      if (size == kLargeSectionSize) {
        size = in.U32();
        header = 8;
      }
      // A size below the header's would make the subspan below invalid, and a size of 0 would
      // never advance.
      if (!in.Ok() || size < header) break;
      // The size counts the header, so the section is taken again from its start.
      in.Seek(start);
      std::span<const UINT8> whole = in.Take(size);
      if (!in.Ok()) break;
      sections.push_back({static_cast<EFI_SECTION_TYPE>(word >> 24), whole.subspan(header)});
      // Sections are aligned to 4 bytes from the start of the file's data: one at 0 with size 0x25
      // is followed by one at 0x28.
      const size_t next = Align(start + size, 4);
      if (next >= file.DataSize) break;
      in.Seek(next);
    }
    return sections;
  }
};

namespace {

std::optional<Volume> ParseVolume(std::span<const UINT8> bytes) {
  ByteReader in(bytes);
  // The volume's length field sits at offset 32, after 16 reserved bytes and the file-system GUID.
  in.Seek(32);
  const UINT64 length = in.U64();
  const UINT32 signature = in.U32();
  const UINT32 attributes = in.U32();
  const UINT16 headerLength = in.U16();
  in.U16();  // checksum
  const UINT16 extHeaderOffset = in.U16();
  // Nothing read above may be used before this check. The length may be smaller than the input,
  // and the bytes beyond it are then dropped.
  if (!in.Ok() || signature != kVolumeSignature || length > bytes.size() || headerLength > length) return std::nullopt;
  Volume volume;
  // The volume keeps its own copy, so the caller's buffer need not outlive the call.
  volume.Bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
  volume.Attributes = attributes;
  EFI_GUID name{};
  std::memcpy(&name, bytes.data() + 16, sizeof name);  // file-system GUID unless the volume is named
  size_t offset = headerLength;
  if (extHeaderOffset != 0) {
    in.Seek(extHeaderOffset);
    name = in.Guid();
    const UINT32 extSize = in.U32();
    if (!in.Ok()) return std::nullopt;
    // Files start after the extended header: at 0x60 with size 0x14 it ends at 0x74, which the
    // loop aligns to 0x78.
    offset = extHeaderOffset + extSize;
  }
  ByteReader files(std::span<const UINT8>(volume.Bytes));
  for (offset = Align(offset, 8); offset + kFileHeaderSize <= length; offset = Align(offset, 8)) {
    files.Seek(offset);
    const EFI_GUID fileName = files.Guid();
    files.U16();  // integrity check
    const UINT8 type = files.U8();
    const UINT8 fileAttributes = files.U8();
    const UINT32 size24 = files.U16() | (static_cast<UINT32>(files.U8()) << 16);
    files.U8();  // state
    size_t size = size24;
    size_t header = kFileHeaderSize;
    // A large file gives its size in a 64-bit field after the normal header, so its data starts 8
    // bytes later.
    if ((fileAttributes & kLargeFileAttribute) != 0) {
      size = files.U64();
      header = kLargeFileHeaderSize;
    }
    if (!files.Ok()) break;
    const UINT32 *words = reinterpret_cast<const UINT32 *>(&fileName);
    // Erased flash reads as all ones, so such a name means that no more files follow.
    if (words[0] == 0xFFFFFFFF && words[1] == 0xFFFFFFFF && words[2] == 0xFFFFFFFF && words[3] == 0xFFFFFFFF)
      break;  // free space
    // A file with an impossible size rejects the whole volume, because the position of the next
    // file depends on it.
    if (size < header || offset + size > length) return std::nullopt;
    // Pad files are not listed, but offset still moves past them. A normal file at 0x78 with size
    // 0x40 has its data at 0x90, 0x28 bytes long.
    if (type != kPadFileType) volume.Files.push_back({fileName, type, fileAttributes, offset + header, size - header});
    offset += size;
  }
  // The volume's path: one firmware-volume node and the end.
  MEDIA_FW_VOL_DEVICE_PATH node{{MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_VOL_DP, {sizeof node, 0}}, name};
  const EFI_DEVICE_PATH_PROTOCOL end{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {4, 0}};
  volume.DevicePath.resize(sizeof node + sizeof end);
  std::memcpy(volume.DevicePath.data(), &node, sizeof node);
  std::memcpy(volume.DevicePath.data() + sizeof node, &end, sizeof end);
  return volume;
}

// Valid only for a protocol that is the first member of a Volume, as those AddFirmwareVolume
// installs are.
const Volume &Of(const EFI_FIRMWARE_VOLUME2_PROTOCOL *self) { return *reinterpret_cast<const Volume *>(self); }

// Hands out bytes the way FV2 does: a new pool buffer when *buffer is
// NULL, else as much as fits, with a warning when that is not all.
EFI_STATUS Deliver(Machine::Impl &m, std::span<const UINT8> bytes, void **buffer, UINTN *size) {
  if (*buffer == nullptr) {
    *buffer = m.Allocate(bytes.size());
    if (!bytes.empty()) std::memcpy(*buffer, bytes.data(), bytes.size());
    *size = bytes.size();
    return EFI_SUCCESS;
  }
  // *size is the capacity on entry and the full length on return: with room for 8 of 20 bytes, 8
  // are copied, *size becomes 20 and the warning is returned.
  const UINTN copied = std::min<UINTN>(*size, bytes.size());
  if (copied != 0) std::memcpy(*buffer, bytes.data(), copied);
  const bool whole = copied == bytes.size();
  *size = bytes.size();
  return whole ? EFI_SUCCESS : EFI_WARN_BUFFER_TOO_SMALL;
}

EFI_STATUS EFIAPI GetVolumeAttributes(const EFI_FIRMWARE_VOLUME2_PROTOCOL *self, EFI_FV_ATTRIBUTES *attributes) {
  if (attributes == nullptr) return EFI_INVALID_PARAMETER;
  *attributes = Of(self).Attributes;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetVolumeAttributes(const EFI_FIRMWARE_VOLUME2_PROTOCOL *, EFI_FV_ATTRIBUTES *) {
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI ReadFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL *self, const EFI_GUID *name, void **buffer, UINTN *size,
                           EFI_FV_FILETYPE *type, EFI_FV_FILE_ATTRIBUTES *attributes, UINT32 *authentication) {
  Machine::Impl &m = Current();
  // A status from Enter ends the call before any output is written.
  if (auto fault = m.Enter("ReadFile", TPL_NOTIFY, name)) return *fault;
  if (name == nullptr || size == nullptr || type == nullptr || attributes == nullptr || authentication == nullptr)
    return EFI_INVALID_PARAMETER;
  const Volume &volume = Of(self);
  const VolumeFile *file = volume.Find(*name);
  if (file == nullptr) return EFI_NOT_FOUND;
  *type = file->Type;
  *attributes = file->Attributes;
  *authentication = 0;
  // A null buffer argument asks for the size alone, whereas a null *buffer makes Deliver allocate.
  if (buffer == nullptr) {
    *size = file->DataSize;
    return EFI_SUCCESS;
  }
  return Deliver(m, std::span<const UINT8>(volume.Bytes).subspan(file->DataOffset, file->DataSize), buffer, size);
}

EFI_STATUS EFIAPI ReadSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL *self, const EFI_GUID *name, EFI_SECTION_TYPE type,
                              UINTN instance, void **buffer, UINTN *size, UINT32 *authentication) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("ReadSection", TPL_NOTIFY, name)) return *fault;
  if (name == nullptr || buffer == nullptr || size == nullptr || authentication == nullptr)
    return EFI_INVALID_PARAMETER;
  const Volume &volume = Of(self);
  const VolumeFile *file = volume.Find(*name);
  if (file == nullptr) return EFI_NOT_FOUND;
  *authentication = 0;
  UINTN seen = 0;
  // seen goes up only for sections of the wanted type, as && stops at the first mismatch, so
  // instance 1 is the second section of that type.
  for (const Section &section : volume.Sections(*file))
    if (section.Type == type && seen++ == instance) return Deliver(m, section.Content, buffer, size);
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI WriteFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL *, UINT32, UINT32, void *) {
  return EFI_WRITE_PROTECTED;
}

EFI_STATUS EFIAPI GetNextFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL *self, void *key, EFI_FV_FILETYPE *type,
                              EFI_GUID *name, EFI_FV_FILE_ATTRIBUTES *attributes, UINTN *size) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("GetNextFile", TPL_NOTIFY)) return *fault;
  if (key == nullptr || type == nullptr || name == nullptr || attributes == nullptr || size == nullptr)
    return EFI_INVALID_PARAMETER;
  const Volume &volume = Of(self);
  UINT64 next = 0;  // index of the next file to look at; a cleared key starts over
  // The key is the caller's opaque memory, so it is copied rather than cast. Its 8 bytes match the
  // key size given in the protocol table.
  std::memcpy(&next, key, sizeof next);
  for (; next < volume.Files.size(); ++next) {
    const VolumeFile &file = volume.Files[next];
    // *type is the filter on entry and the found type on return, so a caller listing all types has
    // to reset it before each call.
    if (*type != kAnyFileType && file.Type != *type) continue;
    *type = file.Type;
    *name = file.Name;
    *attributes = file.Attributes;
    *size = file.DataSize;
    // The key stores the index after the file returned. When nothing matches, it is left
    // unchanged.
    ++next;
    std::memcpy(key, &next, sizeof next);
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI GetInfo(const EFI_FIRMWARE_VOLUME2_PROTOCOL *, const EFI_GUID *, UINTN *, void *) {
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI SetInfo(const EFI_FIRMWARE_VOLUME2_PROTOCOL *, const EFI_GUID *, UINTN, const void *) {
  return EFI_UNSUPPORTED;
}

// The data of the PE resource named "HII" (first id, first language).
std::vector<UINT8> HiiResource(std::span<const UINT8> pe) {
  ByteReader in(pe);
  // The DOS header keeps the offset of the PE signature at 0x3C.
  in.Seek(0x3C);
  const UINT32 peOffset = in.U32();
  in.Seek(peOffset);
  if (in.U32() != kPeSignature) return {};
  in.U16();  // machine
  const UINT16 sectionCount = in.U16();
  // Skips the timestamp and the symbol table's offset and count.
  in.Skip(12);
  const UINT16 optionalSize = in.U16();
  in.U16();  // characteristics
  const size_t optional = in.Offset();
  // The offsets 108 and 112 below hold only for the PE32+ optional header, so any other format is
  // turned away.
  if (in.U16() != kPe32PlusMagic) return {};
  in.Seek(optional + 108);
  const UINT32 directories = in.U32();
  if (!in.Ok() || directories <= kResourceDirectoryIndex) return {};
  // Directory entries are 8 bytes each, so entry 2 lies at 112 + 16 = 128 in the optional header.
  in.Seek(optional + 112 + kResourceDirectoryIndex * 8);
  const UINT32 resourceRva = in.U32();
  if (resourceRva == 0) return {};
  struct PeSection {
    UINT32 Rva = 0, Size = 0, Raw = 0;
  };
  std::vector<PeSection> sections;
  // The section table starts where the optional header ends, and that header's size comes from the
  // file.
  in.Seek(optional + optionalSize);
  for (UINT16 i = 0; i < sectionCount; ++i) {
    in.Skip(8);
    const UINT32 virtualSize = in.U32();
    const UINT32 rva = in.U32();
    const UINT32 rawSize = in.U32();
    const UINT32 raw = in.U32();
    in.Skip(16);
    // The larger of the two sizes is used, so an address within either extent finds its section.
    sections.push_back({rva, std::max(virtualSize, rawSize), raw});
  }
  if (!in.Ok()) return {};
  // Turns an address in the loaded image into a file offset: with Rva 0x2000 and Raw 0x600,
  // address 0x2010 becomes 0x610.
  auto fileOffset = [&](UINT32 rva) -> std::optional<size_t> {
    for (const PeSection &s : sections)
      if (rva >= s.Rva && rva < s.Rva + s.Size) return s.Raw + (rva - s.Rva);
    return std::nullopt;
  };
  const auto root = fileOffset(resourceRva);
  if (!root) return {};
  // The entries of the directory at `at` (relative to the resource root).
  auto entries = [&](size_t at) {
    std::vector<std::pair<UINT32, UINT32>> list;
    // The two entry counts follow 12 bytes of directory header.
    in.Seek(*root + at + 12);
    const UINT16 named = in.U16();
    const UINT16 ids = in.U16();
    // Checking Ok() on each round stops a count larger than the data from running on.
    for (UINT32 i = 0; i < static_cast<UINT32>(named) + ids && in.Ok(); ++i) {
      const UINT32 nameField = in.U32();
      const UINT32 target = in.U32();
      list.emplace_back(nameField, target);
    }
    return list;
  };
  std::optional<UINT32> typeTarget;
  for (const auto &[nameField, target] : entries(0)) {
    if ((nameField & kResourceNameIsString) == 0) continue;
    // Name offsets count from the resource root, not from the directory holding the entry.
    in.Seek(*root + (nameField & ~kResourceNameIsString));
    // The string carries its length in front and has no terminator, so exactly that many units are
    // read.
    const UINT16 length = in.U16();
    std::u16string text;
    for (UINT16 i = 0; i < length; ++i) text.push_back(in.U16());
    if (in.Ok() && text == u"HII") typeTarget = target;
  }
  if (!typeTarget || (*typeTarget & kResourceIsDirectory) == 0) return {};
  UINT32 target = *typeTarget;
  // Below the type come the name and language levels; the first entry is taken at each, and both
  // targets must be directories.
  for (int level = 0; level < 2; ++level) {
    if ((target & kResourceIsDirectory) == 0) return {};
    const auto below = entries(target & ~kResourceIsDirectory);
    if (below.empty()) return {};
    target = below.front().second;
  }
  if ((target & kResourceIsDirectory) != 0) return {};
  in.Seek(*root + target);
  // Unlike the offsets in the tree, the data's address is relative to the image, so it goes
  // through fileOffset.
  const UINT32 dataRva = in.U32();
  const UINT32 dataSize = in.U32();
  const auto data = fileOffset(dataRva);
  if (!in.Ok() || !data) return {};
  in.Seek(*data);
  const std::span<const UINT8> bytes = in.Take(dataSize);
  if (!in.Ok()) return {};
  return {bytes.begin(), bytes.end()};
}

}  // namespace

EFI_HANDLE Machine::AddFirmwareVolume(std::span<const UINT8> bytes) {
  std::optional<Volume> parsed = ParseVolume(bytes);
  if (!parsed) return nullptr;
  // The Volume needs its final address before its protocol pointer is installed; pushing the
  // unique_ptr into volumes_ later does not move it.
  std::unique_ptr<Volume, VolumeDeleter> volume(new Volume(std::move(*parsed)));
  volume->Protocol = {GetVolumeAttributes, SetVolumeAttributes, ReadFile, ReadSection, WriteFile,
                      GetNextFile,         sizeof(UINT64),      nullptr,  GetInfo,     SetInfo};
  EFI_HANDLE handle = impl_->InstallInternal(nullptr, gEfiFirmwareVolume2ProtocolGuid, &volume->Protocol);
  impl_->InstallInternal(handle, gEfiDevicePathProtocolGuid, volume->DevicePath.data());
  impl_->volumes_.push_back(std::move(volume));
  return handle;
}

// Defined here, where Volume is complete, so that other code can own one through just a
// declaration.
void VolumeDeleter::operator()(Volume *volume) const { delete volume; }

std::vector<UINT8> Machine::Impl::ImageHiiResource(EFI_HANDLE volumeHandle, const EFI_GUID &fileName) {
  Handle *h = FindHandle(volumeHandle);
  ProtocolInterface *fv = h == nullptr ? nullptr : h->Find(gEfiFirmwareVolume2ProtocolGuid);
  if (fv == nullptr) return {};
  // Only the machine's own volumes: a product's FV2 is not ours to read.
  auto own =
      std::find_if(volumes_.begin(), volumes_.end(), [&](const auto &v) { return &v->Protocol == fv->Interface; });
  // The pointer comparison must succeed before the interface is treated as a Volume, since another
  // FV2 provider has a different layout behind it.
  if (own == volumes_.end()) return {};
  const Volume &volume = **own;
  const VolumeFile *file = volume.Find(fileName);
  if (file == nullptr) return {};
  // The first PE32 section decides: if it has no such resource, later ones are not tried.
  for (const Section &section : volume.Sections(*file))
    if (section.Type == EFI_SECTION_PE32) return HiiResource(section.Content);
  return {};
}

}  // namespace sim
