// The simulated HII: the database of package lists with its string
// packages parsed into strings, and the Database, String, Font, Image and
// Config Routing protocols over it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/uefi/protocols/hii.h"

namespace sim {

class Machine;

// One language's strings; ids the package skips are absent.
struct StringPackage {
  std::string Language;
  std::u16string LanguageWindow = std::u16string(16, u'\0');
  EFI_STRING_ID LanguageName = 0;
  std::map<EFI_STRING_ID, std::u16string> Strings;
};

// A package other than strings, kept as its bytes (header included).
struct RawPackage {
  UINT8 Type = 0;
  std::vector<UINT8> Bytes;
};

struct PackageList {
  EFI_GUID Guid{};
  EFI_HANDLE Driver = nullptr;
  // Install order; each entry is a string package index or a raw package.
  struct Entry {
    bool IsString = false;
    size_t Index = 0;
  };
  std::vector<Entry> Order;
  std::vector<StringPackage> StringPackages;
  std::vector<RawPackage> RawPackages;
  std::map<EFI_IMAGE_ID, EFI_IMAGE_INPUT> Images;
  std::vector<std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>> ImagePixels;
  bool Removed = false;

  StringPackage *Language(std::string_view language);
  EFI_STRING_ID LastStringId() const;
};

// Parses a string package (header included); nothing when malformed.
std::optional<StringPackage> ParseStringPackage(std::span<const UINT8> bytes);
// A string package's bytes: header, one block per run of strings, skips
// for gaps, and the end block.
std::vector<UINT8> BuildStringPackage(const StringPackage &package);

class Hii {
 public:
  explicit Hii(Machine &machine) : machine_(machine) {}
  void Install();

  // Database operations shared by the protocols.
  PackageList *Find(EFI_HII_HANDLE handle);
  EFI_STATUS Add(const EFI_HII_PACKAGE_LIST_HEADER *list, EFI_HANDLE driver, EFI_HII_HANDLE *handle);
  EFI_STATUS Remove(EFI_HII_HANDLE handle);
  EFI_STATUS Update(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER *list);
  std::vector<UINT8> Export(const PackageList &list) const;
  size_t Live() const;
  std::vector<EFI_HII_HANDLE> Handles() const;

  struct Notification {
    UINT8 PackageType = 0;
    std::optional<EFI_GUID> PackageGuid;
    EFI_HII_DATABASE_NOTIFY Function = nullptr;
    EFI_HII_DATABASE_NOTIFY_TYPE Type = 0;
  };
  void Notify(PackageList &list, EFI_HII_HANDLE handle, UINT8 type, const EFI_HII_PACKAGE_HEADER *package,
              EFI_HII_DATABASE_NOTIFY_TYPE kind);
  void NotifyAll(PackageList &list, EFI_HII_HANDLE handle, EFI_HII_DATABASE_NOTIFY_TYPE kind);

  std::set<CHAR16> missingGlyphs_;
  std::vector<std::unique_ptr<PackageList>> lists_;  // removed ones stay, marked
  std::vector<std::unique_ptr<Notification>> notifications_;

  EFI_HII_DATABASE_PROTOCOL database_{};
  EFI_HII_STRING_PROTOCOL string_{};
  EFI_HII_FONT_PROTOCOL font_{};
  EFI_HII_IMAGE_PROTOCOL image_{};
  EFI_HII_CONFIG_ROUTING_PROTOCOL routing_{};

 private:
  Machine &machine_;
};

Hii &CurrentHii();

void FillStringProtocol(EFI_HII_STRING_PROTOCOL &protocol);
void FillFontProtocol(EFI_HII_FONT_PROTOCOL &protocol);
void FillImageProtocol(EFI_HII_IMAGE_PROTOCOL &protocol);
void FillConfigRouting(EFI_HII_CONFIG_ROUTING_PROTOCOL &protocol);

}  // namespace sim
