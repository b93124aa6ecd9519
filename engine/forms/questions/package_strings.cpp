#include "engine/forms/questions/package_strings.h"

#include "engine/core/util/hii_strings.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"

namespace {

// Enough for the nine languages of the setup and a few more.
constexpr UINTN kMaxLanguages = 32;

// Splits the ';'-separated list in place.
UINTN SplitLanguages(CHAR8 *list, const CHAR8 *(&languages)[kMaxLanguages]) {
  UINTN count = 0;
  CHAR8 *start = list;
  for (CHAR8 *at = list;; ++at) {
    if (*at != ';' && *at != '\0') continue;
    const bool last = *at == '\0';
    *at = '\0';
    if (*start != '\0' && count < kMaxLanguages) languages[count++] = start;
    if (last) break;
    start = at + 1;
  }
  return count;
}

struct ScratchEntry {
  EFI_HII_HANDLE Handle = nullptr;
  EFI_STRING_ID Id = 0;
  bool InUse = false;
};
constexpr UINTN kScratchStrings = 64;
ScratchEntry gScratchStrings[kScratchStrings];

struct MadeEntry {
  EFI_HII_HANDLE Handle = nullptr;
  MadeStringKey Key;
  EFI_STRING_ID Id = 0;
};
// More than the numbered rows and slot lines the setup's pages make; when
// it is full the oldest key is forgotten (its string stays, unused).
constexpr UINTN kMadeStrings = 256;
MadeEntry gMadeStrings[kMadeStrings];
UINTN gNextMadeString = 0;

bool SameKey(const MadeStringKey &a, const MadeStringKey &b) {
  return a.Source == b.Source && a.First == b.First && a.Second == b.Second;
}

bool SetInEveryLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *text) {
  PoolPtr<CHAR8> list(GetSupportedLanguages(handle));
  if (!list) return false;
  const CHAR8 *languages[kMaxLanguages] = {};
  const UINTN count = SplitLanguages(list.get(), languages);
  bool set = false;
  for (UINTN i = 0; i < count; ++i)
    if (!EFI_ERROR(gHiiString->SetString(gHiiString, handle, id, languages[i], text, nullptr))) set = true;
  return set;
}

}  // namespace

EFI_STRING_ID AddStringInEveryLanguage(EFI_HII_HANDLE handle, const CHAR16 *text) {
  if (gHiiString == nullptr || text == nullptr) return 0;
  PoolPtr<CHAR8> list(GetSupportedLanguages(handle));
  if (!list) return 0;
  const CHAR8 *languages[kMaxLanguages] = {};
  const UINTN count = SplitLanguages(list.get(), languages);
  const EFI_STRING_ID id = HiiAddStringAllLanguages(handle, text, languages, count);
  return id == kInvalidStringId ? 0 : id;
}

EFI_STRING_ID HiiSetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *text) {
  if (id == 0) return AddStringInEveryLanguage(handle, text);
  if (gHiiString != nullptr && text != nullptr) SetInEveryLanguage(handle, id, text);
  return id;
}

void HiiClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (gHiiString == nullptr || id == 0) return;
  SetInEveryLanguage(handle, id, u"");
}

EFI_STRING_ID MadeStringInEveryLanguage(EFI_HII_HANDLE handle, const MadeStringKey &key, const CHAR16 *text) {
  if (gHiiString == nullptr || text == nullptr) return 0;
  for (MadeEntry &entry : gMadeStrings) {
    if (entry.Id == 0 || entry.Handle != handle || !SameKey(entry.Key, key)) continue;
    if (SetInEveryLanguage(handle, entry.Id, text)) return entry.Id;
    entry = MadeEntry{};  // the package is gone
  }
  const EFI_STRING_ID id = AddStringInEveryLanguage(handle, text);
  if (id == 0) return 0;
  gMadeStrings[gNextMadeString] = MadeEntry{handle, key, id};
  gNextMadeString = (gNextMadeString + 1) % kMadeStrings;
  return id;
}

EFI_STRING_ID ScratchString(EFI_HII_HANDLE handle, const CHAR16 *text) {
  if (gHiiString == nullptr || text == nullptr) return 0;
  ScratchEntry *free = nullptr;
  for (ScratchEntry &entry : gScratchStrings) {
    if (entry.Id == 0) {
      if (free == nullptr) free = &entry;
      continue;
    }
    if (entry.InUse || entry.Handle != handle) continue;
    if (SetInEveryLanguage(handle, entry.Id, text)) {
      entry.InUse = true;
      return entry.Id;
    }
    entry = ScratchEntry{};  // the package is gone
    if (free == nullptr) free = &entry;
  }
  const EFI_STRING_ID id = AddStringInEveryLanguage(handle, text);
  if (id != 0 && free != nullptr) *free = ScratchEntry{handle, id, true};
  return id;
}

void RecycleScratchStrings() {
  for (ScratchEntry &entry : gScratchStrings) {
    // A question's text (a password's too) stays readable no longer than this.
    if (entry.InUse) SetInEveryLanguage(entry.Handle, entry.Id, u"");
    entry.InUse = false;
  }
}
