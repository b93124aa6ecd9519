// The HII Database protocol: package lists registered, updated, listed,
// exported and removed, with package notifications.
#include <cstring>

#include "platform/byte_reader.h"
#include "tests/firmware/hii.h"
#include "tests/firmware/machine_impl.h"

namespace sim {
namespace {

// Package lists are heap objects owned by lists_, and the address of each serves as the handle its
// caller gets. The protocol functions check their arguments and pass the work to the current Hii.
// Incoming bytes are split into packages; string packages are then parsed into per-language tables
// while other types stay raw bytes, and Order records how the two kinds interleave so that export
// and notification can walk them in sequence. Removing a list marks it instead of freeing it,
// which lets later use of its handle be reported. Install must run before callers can reach the
// protocols.
constexpr size_t kPackageHeaderSize = sizeof(EFI_HII_PACKAGE_HEADER);

struct ParsedPackage {
  UINT8 Type = 0;
  // A view into the caller's package list, not a copy, so it must not outlive the call that parsed
  // it.
  std::span<const UINT8> Bytes;  // header included
};

// The packages of a list up to its end package; nothing when malformed.
std::optional<std::vector<ParsedPackage>> ParsePackages(const EFI_HII_PACKAGE_LIST_HEADER *list) {
  const UINT32 length = list->PackageLength;
  // PackageLength counts the list header too, so a smaller value cannot describe a list.
  if (length < sizeof(EFI_HII_PACKAGE_LIST_HEADER)) return std::nullopt;
  ByteReader in(reinterpret_cast<const UINT8 *>(list), length);
  in.Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  std::vector<ParsedPackage> packages;
  while (in.Remaining() >= kPackageHeaderSize) {
    const size_t start = in.Offset();
    const UINT32 header = in.U32();
    // The low 24 bits hold the length, header included, and the high 8 bits the type: 0x04000010
    // is a 16-byte package of type 0x04.
    const UINT32 size = header & 0xFFFFFF;
    const UINT8 type = static_cast<UINT8>(header >> 24);
    // A length of zero would leave the reader where it started and the loop would not end.
    if (size < kPackageHeaderSize) return std::nullopt;
    // Step back so that the span taken covers the header as well as the body.
    in.Seek(start);
    std::span<const UINT8> bytes = in.Take(size);
    if (!in.Ok()) return std::nullopt;
    // The end package itself is not returned, since Export writes a new one, and bytes after it
    // are ignored.
    if (type == EFI_HII_PACKAGE_END) return packages;
    packages.push_back({type, bytes});
  }
  // No end package: some producers end the list at its length.
  return in.Remaining() == 0 ? std::optional(packages) : std::nullopt;
}

// Reads the GUID that follows the package header. The result is empty for another type or a
// package too short to hold one, and an empty result compares unequal to the GUID ListPackageLists
// looks for.
std::optional<EFI_GUID> GuidOf(const RawPackage &package) {
  if (package.Type != EFI_HII_PACKAGE_TYPE_GUID || package.Bytes.size() < kPackageHeaderSize + sizeof(EFI_GUID))
    return std::nullopt;
  EFI_GUID guid;
  std::memcpy(&guid, package.Bytes.data() + kPackageHeaderSize, sizeof guid);
  return guid;
}

// Adds the parsed packages to the list, checking string packages parse.
EFI_STATUS AddPackages(PackageList &list, const std::vector<ParsedPackage> &packages) {
  // A string package that does not parse stops the loop with earlier packages already added, so
  // callers pass a list they can drop on failure.
  for (const ParsedPackage &package : packages) {
    if (package.Type == EFI_HII_PACKAGE_STRINGS) {
      std::optional<StringPackage> strings = ParseStringPackage(package.Bytes);
      if (!strings) return EFI_INVALID_PARAMETER;
      // A second package for the same language takes over the slot of the first, and the existing
      // Order entry then refers to the new content.
      if (StringPackage *same = list.Language(strings->Language)) {
        *same = std::move(*strings);
        continue;
      }
      list.StringPackages.push_back(std::move(*strings));
      // The index counts within its own kind: raw, string, raw becomes {false, 0}, {true, 0},
      // {false, 1}.
      list.Order.push_back({true, list.StringPackages.size() - 1});
    } else {
      // The bytes are copied here because the parsed span still points into the caller's buffer.
      list.RawPackages.push_back({package.Type, {package.Bytes.begin(), package.Bytes.end()}});
      list.Order.push_back({false, list.RawPackages.size() - 1});
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI NewPackageList(const EFI_HII_DATABASE_PROTOCOL *, const EFI_HII_PACKAGE_LIST_HEADER *list,
                                 EFI_HANDLE driver, EFI_HII_HANDLE *handle) {
  Machine::Impl &m = Current();
  // A status from Enter ends the call before its arguments are looked at, so it takes precedence
  // over the parameter errors below.
  if (auto fault = m.Enter("NewPackageList", TPL_NOTIFY)) return *fault;
  if (list == nullptr || handle == nullptr) return EFI_INVALID_PARAMETER;
  return CurrentHii().Add(list, driver, handle);
}

EFI_STATUS EFIAPI RemovePackageList(const EFI_HII_DATABASE_PROTOCOL *, EFI_HII_HANDLE handle) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("RemovePackageList", TPL_NOTIFY)) return *fault;
  return CurrentHii().Remove(handle);
}

EFI_STATUS EFIAPI UpdatePackageList(const EFI_HII_DATABASE_PROTOCOL *, EFI_HII_HANDLE handle,
                                    const EFI_HII_PACKAGE_LIST_HEADER *list) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("UpdatePackageList", TPL_NOTIFY)) return *fault;
  if (list == nullptr) return EFI_INVALID_PARAMETER;
  return CurrentHii().Update(handle, list);
}

EFI_STATUS EFIAPI ListPackageLists(const EFI_HII_DATABASE_PROTOCOL *, UINT8 type, const EFI_GUID *guid, UINTN *size,
                                   EFI_HII_HANDLE *handles) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("ListPackageLists", TPL_NOTIFY)) return *fault;
  if (size == nullptr || (*size != 0 && handles == nullptr)) return EFI_INVALID_PARAMETER;
  // A GUID must come with the GUID package type and with no other type; either one alone is
  // rejected.
  if ((type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr)) return EFI_INVALID_PARAMETER;
  Hii &hii = CurrentHii();
  std::vector<EFI_HII_HANDLE> found;
  for (EFI_HII_HANDLE handle : hii.Handles()) {
    PackageList &list = *hii.Find(handle);
    // String packages are held parsed and do not appear among the raw ones, so they need their own
    // test. The type for all packages matches even a list that has none.
    bool match = type == EFI_HII_PACKAGE_TYPE_ALL || (type == EFI_HII_PACKAGE_STRINGS && !list.StringPackages.empty());
    for (const RawPackage &raw : list.RawPackages)
      if (raw.Type == type && (type != EFI_HII_PACKAGE_TYPE_GUID || GuidOf(raw) == *guid)) match = true;
    if (match) found.push_back(handle);
  }
  if (found.empty()) return EFI_NOT_FOUND;
  const UINTN needed = found.size() * sizeof(EFI_HII_HANDLE);
  // Sizes are in bytes, not handles: three handles of 8 bytes need 24. A caller can pass zero
  // first to learn the size.
  if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(handles, found.data(), needed);
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ExportPackageLists(const EFI_HII_DATABASE_PROTOCOL *, EFI_HII_HANDLE handle, UINTN *size,
                                     EFI_HII_PACKAGE_LIST_HEADER *buffer) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("ExportPackageLists", TPL_NOTIFY)) return *fault;
  if (size == nullptr || (*size != 0 && buffer == nullptr)) return EFI_INVALID_PARAMETER;
  Hii &hii = CurrentHii();
  std::vector<UINT8> bytes;
  if (handle != nullptr) {
    PackageList *list = hii.Find(handle);
    if (list == nullptr) return EFI_NOT_FOUND;
    bytes = hii.Export(*list);
  } else {
    // A null handle exports the live lists back to back, each with its own header and end package.
    for (EFI_HII_HANDLE each : hii.Handles()) {
      std::vector<UINT8> one = hii.Export(*hii.Find(each));
      bytes.insert(bytes.end(), one.begin(), one.end());
    }
  }
  if (*size < bytes.size()) {
    *size = bytes.size();
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, bytes.data(), bytes.size());
  *size = bytes.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RegisterPackageNotify(const EFI_HII_DATABASE_PROTOCOL *, UINT8 type, const EFI_GUID *guid,
                                        EFI_HII_DATABASE_NOTIFY function, EFI_HII_DATABASE_NOTIFY_TYPE kind,
                                        EFI_HANDLE *notifyHandle) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("RegisterPackageNotify", TPL_NOTIFY)) return *fault;
  if (function == nullptr || notifyHandle == nullptr) return EFI_INVALID_PARAMETER;
  if ((type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr)) return EFI_INVALID_PARAMETER;
  auto entry = std::make_unique<Hii::Notification>();
  entry->PackageType = type;
  // Stays empty for other package types, which Notify takes as no condition on the GUID.
  if (guid != nullptr) entry->PackageGuid = *guid;
  entry->Function = function;
  entry->Type = kind;
  *notifyHandle = entry.get();
  // The vector holds owning pointers, so its growth does not move the entry whose address was just
  // handed out as the handle.
  CurrentHii().notifications_.push_back(std::move(entry));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UnregisterPackageNotify(const EFI_HII_DATABASE_PROTOCOL *, EFI_HANDLE notifyHandle) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("UnregisterPackageNotify", TPL_NOTIFY)) return *fault;
  if (notifyHandle == nullptr) return EFI_INVALID_PARAMETER;
  // The handle is only compared as an address, never dereferenced, so an unknown one simply
  // matches nothing.
  const size_t removed =
      std::erase_if(CurrentHii().notifications_, [&](const auto &entry) { return entry.get() == notifyHandle; });
  return removed == 0 ? EFI_NOT_FOUND : EFI_SUCCESS;
}

// No keyboard layouts are kept, so the three layout functions check their pointers and then report
// that nothing was found. They do not go through Enter.
EFI_STATUS EFIAPI FindKeyboardLayouts(const EFI_HII_DATABASE_PROTOCOL *, UINT16 *length, EFI_GUID *) {
  if (length == nullptr) return EFI_INVALID_PARAMETER;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI GetKeyboardLayout(const EFI_HII_DATABASE_PROTOCOL *, const EFI_GUID *, UINT16 *length, void *) {
  if (length == nullptr) return EFI_INVALID_PARAMETER;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI SetKeyboardLayout(const EFI_HII_DATABASE_PROTOCOL *, const EFI_GUID *guid) {
  return guid == nullptr ? EFI_INVALID_PARAMETER : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI GetPackageListHandle(const EFI_HII_DATABASE_PROTOCOL *, EFI_HII_HANDLE handle, EFI_HANDLE *driver) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("GetPackageListHandle", TPL_NOTIFY)) return *fault;
  if (driver == nullptr) return EFI_INVALID_PARAMETER;
  PackageList *list = CurrentHii().Find(handle);
  // An unknown handle is an invalid parameter here, while removing, updating or exporting it gives
  // EFI_NOT_FOUND.
  if (list == nullptr) return EFI_INVALID_PARAMETER;
  *driver = list->Driver;
  return EFI_SUCCESS;
}

}  // namespace

// Returns a pointer into the list itself, or null when no package has this language. The
// comparison is exact, so "en" does not find "en-US".
StringPackage *PackageList::Language(std::string_view language) {
  for (StringPackage &package : StringPackages)
    if (package.Language == language) return &package;
  return nullptr;
}

// The highest id in use across the languages, found from the last key of each ordered table; 0
// when there are no strings. NewString adds one to it, so the first id is 1.
EFI_STRING_ID PackageList::LastStringId() const {
  EFI_STRING_ID last = 0;
  for (const StringPackage &package : StringPackages)
    if (!package.Strings.empty()) last = std::max(last, package.Strings.rbegin()->first);
  return last;
}

// The protocol functions ignore their protocol pointer and find their state through the current
// machine on each call.
Hii &CurrentHii() { return *Current().hii_; }

void Hii::Install() {
  // The initialisers are positional, so their order must match the members of the protocol
  // structure.
  database_ = {NewPackageList,     RemovePackageList,     UpdatePackageList,       ListPackageLists,
               ExportPackageLists, RegisterPackageNotify, UnregisterPackageNotify, FindKeyboardLayouts,
               GetKeyboardLayout,  SetKeyboardLayout,     GetPackageListHandle};
  FillStringProtocol(string_);
  FillFontProtocol(font_);
  FillImageProtocol(image_);
  FillConfigRouting(routing_);
  Machine::Impl &m = machine_.impl();
  // The null handle asks for a new one, and the other protocols are then put on the handle
  // returned. The machine is given the addresses of members, so this object must stay in place
  // while they are installed.
  EFI_HANDLE handle = m.InstallInternal(nullptr, gEfiHiiDatabaseProtocolGuid, &database_);
  m.InstallInternal(handle, gEfiHiiStringProtocolGuid, &string_);
  m.InstallInternal(handle, gEfiHiiFontProtocolGuid, &font_);
  m.InstallInternal(handle, gEfiHiiImageProtocolGuid, &image_);
  m.InstallInternal(handle, gEfiHiiConfigRoutingProtocolGuid, &routing_);
}

// Looks the handle up by address without dereferencing it. A removed list is still recognised,
// which records a violation and then returns null as for an unknown handle.
PackageList *Hii::Find(EFI_HII_HANDLE handle) {
  for (auto &list : lists_)
    if (list.get() == handle) {
      if (list->Removed) machine_.impl().Violation("use of an HII handle whose package list was removed");
      return list->Removed ? nullptr : list.get();
    }
  return nullptr;
}

// Lists in the order they were added, without the removed ones, so passing these handles to Find
// raises no violation.
std::vector<EFI_HII_HANDLE> Hii::Handles() const {
  std::vector<EFI_HII_HANDLE> handles;
  for (const auto &list : lists_)
    if (!list->Removed) handles.push_back(list.get());
  return handles;
}

size_t Hii::Live() const { return Handles().size(); }

EFI_STATUS Hii::Add(const EFI_HII_PACKAGE_LIST_HEADER *header, EFI_HANDLE driver, EFI_HII_HANDLE *handle) {
  // The GUID must be unique among live lists; that of a removed list can be used again.
  for (EFI_HII_HANDLE existing : Handles())
    if (Find(existing)->Guid == header->PackageListGuid) return EFI_INVALID_PARAMETER;
  const auto packages = ParsePackages(header);
  if (!packages) return EFI_INVALID_PARAMETER;
  auto list = std::make_unique<PackageList>();
  list->Guid = header->PackageListGuid;
  list->Driver = driver;
  if (EFI_STATUS status = AddPackages(*list, *packages); EFI_ERROR(status)) return status;
  PackageList *raw = list.get();
  lists_.push_back(std::move(list));
  *handle = raw;
  // The list is stored and the handle written before the callbacks run, so a callback can already
  // look the list up.
  NotifyAll(*raw, raw, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS Hii::Remove(EFI_HII_HANDLE handle) {
  PackageList *list = Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  // Callbacks run before the mark is set, while the handle still resolves.
  NotifyAll(*list, handle, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  list->Removed = true;
  return EFI_SUCCESS;
}

EFI_STATUS Hii::Update(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER *header) {
  PackageList *list = Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  const auto packages = ParsePackages(header);
  if (!packages) return EFI_INVALID_PARAMETER;
  // Packages of each type the update carries replace the old ones.
  PackageList updated;
  updated.Guid = list->Guid;
  updated.Driver = list->Driver;
  // Replacement goes by type, not by language. If the list has English and French strings and a
  // GUID package, an update with just English strings drops both old string packages and keeps the
  // GUID package.
  std::set<UINT8> replaced;
  for (const ParsedPackage &package : *packages) replaced.insert(package.Type);
  PackageList removed;
  // Splits the old packages into those kept and those dropped, with indexes counted afresh for
  // each target and the relative order preserved.
  for (const PackageList::Entry &entry : list->Order) {
    const UINT8 type = entry.IsString ? EFI_HII_PACKAGE_STRINGS : list->RawPackages[entry.Index].Type;
    PackageList &target = replaced.contains(type) ? removed : updated;
    if (entry.IsString) {
      target.StringPackages.push_back(list->StringPackages[entry.Index]);
      target.Order.push_back({true, target.StringPackages.size() - 1});
    } else {
      target.RawPackages.push_back(list->RawPackages[entry.Index]);
      target.Order.push_back({false, target.RawPackages.size() - 1});
    }
  }
  // The new packages are built on their own first. This gives the list to announce later, and a
  // failure here returns before any callback has run or the stored list has changed.
  PackageList added;
  if (EFI_STATUS status = AddPackages(added, *packages); EFI_ERROR(status)) return status;
  NotifyAll(removed, handle, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  // The same packages were accepted just above, so the status is not checked again. They land
  // after the packages that were kept.
  AddPackages(updated, *packages);
  // Images are carried over whatever types the update holds. The assignment below then replaces
  // the contents in place, so the handle remains valid.
  updated.Images = std::move(list->Images);
  updated.ImagePixels = std::move(list->ImagePixels);
  *list = std::move(updated);
  NotifyAll(added, handle, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return EFI_SUCCESS;
}

std::vector<UINT8> Hii::Export(const PackageList &list) const {
  // Room for the list header, which is filled in last because its length is not known yet.
  std::vector<UINT8> bytes(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  for (const PackageList::Entry &entry : list.Order) {
    const std::vector<UINT8> package =
        entry.IsString ? BuildStringPackage(list.StringPackages[entry.Index]) : list.RawPackages[entry.Index].Bytes;
    bytes.insert(bytes.end(), package.begin(), package.end());
  }
  const UINT32 end = static_cast<UINT32>(EFI_HII_PACKAGE_END) << 24 | kPackageHeaderSize;
  bytes.insert(bytes.end(), reinterpret_cast<const UINT8 *>(&end), reinterpret_cast<const UINT8 *>(&end) + 4);
  // The length covers header, packages and end package: one 30-byte package gives 20 + 30 + 4 =
  // 54.
  EFI_HII_PACKAGE_LIST_HEADER header{list.Guid, static_cast<UINT32>(bytes.size())};
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

void Hii::Notify(PackageList &list, EFI_HII_HANDLE handle, UINT8 type, const EFI_HII_PACKAGE_HEADER *package,
                 EFI_HII_DATABASE_NOTIFY_TYPE kind) {
  std::optional<EFI_GUID> guid;
  if (type == EFI_HII_PACKAGE_TYPE_GUID) {
    EFI_GUID g;
    std::memcpy(&g, reinterpret_cast<const UINT8 *>(package) + kPackageHeaderSize, sizeof g);
    guid = g;
  }
  // Matching entries are copied before any callback runs, so a callback may register or unregister
  // notifications without upsetting the loop.
  std::vector<Notification> targets;
  // The kinds are bits, so one registration can cover several of them.
  for (const auto &entry : notifications_)
    if ((entry->Type & kind) != 0 && entry->PackageType == type && (!entry->PackageGuid || entry->PackageGuid == guid))
      targets.push_back(*entry);
  for (const Notification &target : targets) target.Function(type, guid ? &*guid : nullptr, package, handle, kind);
}

void Hii::NotifyAll(PackageList &list, EFI_HII_HANDLE handle, EFI_HII_DATABASE_NOTIFY_TYPE kind) {
  for (const PackageList::Entry &entry : list.Order) {
    if (entry.IsString) {
      // Strings are turned back into package bytes for the callback. The buffer dies at the end of
      // this step, so a callback must copy what it wants to keep.
      const std::vector<UINT8> bytes = BuildStringPackage(list.StringPackages[entry.Index]);
      Notify(list, handle, EFI_HII_PACKAGE_STRINGS, reinterpret_cast<const EFI_HII_PACKAGE_HEADER *>(bytes.data()),
             kind);
    } else {
      const RawPackage &raw = list.RawPackages[entry.Index];
      Notify(list, handle, raw.Type, reinterpret_cast<const EFI_HII_PACKAGE_HEADER *>(raw.Bytes.data()), kind);
    }
  }
}

size_t Machine::HiiPackageLists() const { return impl_->hii_->Live(); }
// Affects glyph and string drawing from now on, for the one character given.
void Machine::MarkGlyphMissing(CHAR16 character) { impl_->hii_->missingGlyphs_.insert(character); }

}  // namespace sim
