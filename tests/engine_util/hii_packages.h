// Package lists for string tests: the driver's own, as the build makes it,
// and small ones made of string packages in the languages a test needs.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/uefi/protocols/hii.h"
#include "platform/uefi/system_table.h"
#include "tests/firmware/hii.h"

namespace hii_packages {

inline std::vector<UINT8> ReadFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One string package per language: language, then id -> text.
using Languages = std::vector<std::pair<std::string, std::map<EFI_STRING_ID, std::u16string>>>;

// The database takes one list per GUID: lists of one test differ in tag.
inline std::vector<UINT8> SmallList(const Languages &languages, UINT8 tag = 0) {
  const EFI_GUID kGuid = {0x3B5E0C71, 0x6A2D, 0x4C8F, {0x9E, 0x14, 0x27, 0x50, 0xA3, 0x6B, 0x8D, tag}};
  std::vector<UINT8> list(sizeof(EFI_GUID) + sizeof(UINT32));
  std::memcpy(list.data(), &kGuid, sizeof kGuid);
  for (const auto &[language, strings] : languages) {
    sim::StringPackage package;
    package.Language = language;
    package.Strings = strings;
    const std::vector<UINT8> bytes = sim::BuildStringPackage(package);
    list.insert(list.end(), bytes.begin(), bytes.end());
  }
  const UINT8 end[] = {4, 0, 0, EFI_HII_PACKAGE_END};  // a 4-byte header alone
  list.insert(list.end(), end, end + sizeof end);
  const UINT32 length = static_cast<UINT32>(list.size());
  std::memcpy(list.data() + sizeof(EFI_GUID), &length, sizeof length);
  return list;
}

// Registers the list with the machine's HII Database; NULL on failure.
inline EFI_HII_HANDLE Register(EFI_BOOT_SERVICES *bs, const std::vector<UINT8> &list) {
  void *interface = nullptr;
  if (bs->LocateProtocol(&gEfiHiiDatabaseProtocolGuid, nullptr, &interface) != EFI_SUCCESS) return nullptr;
  auto *database = static_cast<EFI_HII_DATABASE_PROTOCOL *>(interface);
  EFI_HII_HANDLE handle = nullptr;
  if (database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data()), nullptr,
                               &handle) != EFI_SUCCESS)
    return nullptr;
  return handle;
}

}  // namespace hii_packages
