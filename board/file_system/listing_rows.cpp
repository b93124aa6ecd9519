#include "board/file_system/listing_rows.h"

#include "platform/memory.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {

constexpr CHAR16 kDirectoryMark[] = u"<DIR>";
constexpr CHAR16 kDateFormat[] = u"%02d/%02d/%d %02d:%02d";
constexpr UINTN kDateChars = 32;
// Room beyond the date and the name: the columns' spaces and the widest size.
constexpr UINTN kColumnChars = 40;

CHAR16 *RowText(const DirectoryListing &listing, UINT64 entry, const ListingRows::Format &format) {
  const EFI_TIME &time = listing.ModificationTimes[entry];
  CHAR16 date[kDateChars] = {};
  UnicodeSPrint(date, kDateChars, kDateFormat, static_cast<INT32>(time.Month), static_cast<INT32>(time.Day),
                static_cast<INT32>(time.Year), static_cast<INT32>(time.Hour), static_cast<INT32>(time.Minute));
  const CHAR16 *name = listing.Names[entry];
  const UINTN chars = kDateChars + StrLen(name) + kColumnChars;
  auto *text = static_cast<CHAR16 *>(AllocateZeroPool(chars * sizeof(CHAR16)));
  if (text == nullptr) return nullptr;
  if (listing.IsDirectory[entry] != 0) {
    UnicodeSPrint(text, chars, format.Directory, date, kDirectoryMark, name);
  } else {
    UnicodeSPrint(text, chars, format.File, date, static_cast<INT32>(listing.FileSizes[entry]), name);
  }
  return text;
}

}  // namespace

bool ListingRows::Fill(std::unique_ptr<DirectoryListing> listing, const Format &format) {
  Clear();
  if (listing == nullptr) return false;
  if (listing->Count != 0) {
    Texts = PoolPtr<CHAR16 *>::AllocateZero(static_cast<UINTN>(listing->Count) * sizeof(CHAR16 *));
    if (!Texts) return false;
    for (UINT64 entry = 0; entry < listing->Count; ++entry) Texts[entry] = RowText(*listing, entry, format);
    Count = static_cast<UINT32>(listing->Count);
  }
  Listing = std::move(listing);
  return true;
}

void ListingRows::Clear() {
  if (Texts) {
    for (UINT32 row = 0; row < Count; ++row) FreePoolAndNull(Texts[row]);
  }
  Texts.reset();
  Listing.reset();
  Count = 0;
}
