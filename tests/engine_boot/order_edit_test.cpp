// The legacy device order as the setup questions edit it, and the language
// table built from the platform's language list.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/legacy_order_edit.h"
#include "engine/core/cached_values.h"
#include "engine/core/language_table.h"
#include "engine/core/order_markers.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/hii_strings.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;
constexpr UINT16 M = 0xFFFF;  // the disabled marker while no option has that number

// A CD-ROM group of one device at offset 0, then a hard-disk group of four
// at offset 8, whose entry p lies at 14 + 2p.
std::vector<UINT8> Order(std::initializer_list<UINT16> hdd) {
  // A group is four type bytes, a 16-bit length and 16-bit entries, and the length counts itself.
  // One CD-ROM entry gives 2 + 2 * 1 = 4; four hard-disk entries give 10 and a whole order of 22
  // bytes. The length is written as one byte with a zero high byte, so a list here must stay at
  // 126 entries or fewer.
  std::vector<UINT8> order = {3, 0, 0, 0, 4, 0, 7, 0, 2, 0, 0, 0, static_cast<UINT8>(2 + 2 * hdd.size()), 0};
  // Entries go in low byte first, so M becomes FF FF and 5 becomes 05 00.
  for (UINT16 e : hdd) order.insert(order.end(), {static_cast<UINT8>(e), static_cast<UINT8>(e >> 8)});
  return order;
}

// Prints the order as 16-bit words for a failure message; a trailing odd byte would be dropped.
// Order({1, 2, 3, M}) reads "3 0 4 7 2 0 10 1 2 3 65535 ", so the hard-disk entries start at the
// eighth word.
std::string Text(const std::vector<UINT8> &bytes) {
  std::string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += std::to_string(bytes[i] | bytes[i + 1] << 8) + " ";
  return text;
}

// Lives at namespace scope because gCurrentLegacyGroup keeps pointing at it after UseCachedOrder
// has returned.
BootOption gHddGroup;

// Puts the engine's globals in the state a question of the hard-disk group expects: the order in
// the cache, that group current and the marker known. Calling it again replaces the order, which
// lets one test run several cases from the same start.
void UseCachedOrder(const std::vector<UINT8> &order) {
  if (!gVariableCache.Exists()) InitVariableCache(gVariableCache, nullptr);
  // The read-or-write call takes a pointer it may write through, so it gets a copy and the
  // caller's order stays const.
  std::vector<UINT8> copy = order;
  ReadWriteCachedValue(true, gVariableCache, setup_index::kLegacyDevOrder, 0, copy.size(), copy.data());
  // The entry's size is set to the order's own length, since the tests take the cached order to be
  // exactly this many bytes.
  gVariableCache.Entry(setup_index::kLegacyDevOrder)->Size = copy.size();
  // Must match Order(), where the CD-ROM group fills bytes 0 to 7. If that group grows, this
  // offset and the 14 used for the first entry move with it.
  gHddGroup.GroupOffset = 8;
  gCurrentLegacyGroup = &gHddGroup;
  gDisabledBootMarker = M;
}

// Each check adds a line to a list instead of asserting, and the list is compared with an empty
// one outside the lambda, so one run reports all the cases that failed.
TEST(LegacyOrderEdit, AChangedDeviceRewritesTheWholeOrderAsTheQuestionMeans) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.Start();
              struct Case {
                const char *What;
                UINT32 Position;
                UINT16 Value;
                std::initializer_list<UINT16> Expected;
              };
              // All cases start from {1, 2, 3, M}. Disabling position 0 takes out 1, moves 2 and 3
              // up and leaves two markers at the end. Enabling 1 at position 3 takes it from
              // position 0 first, so the enabled run becomes 2, 3, 1 and the marker stays last.
              // Choosing 3 at position 0 swaps it with the 1 there, so no device is listed twice.
              const Case cases[] = {
                  {"same value", 1, 2, {1, 2, 3, M}},
                  {"disable moves the marker last", 0, M, {2, 3, M, M}},
                  {"enable a listed device ends its run", 3, 1, {2, 3, 1, M}},
                  {"enable a new device takes the first marker", 3, 5, {1, 2, 3, 5}},
                  {"exchange", 0, 3, {3, 2, 1, M}},
              };
              for (const Case &c : cases) {
                UseCachedOrder(Order({1, 2, 3, M}));
                // The byte offset a question would have: position 3 gives 14 + 6 = 20, the last
                // entry of the 22-byte order.
                UINT32 offset = 14 + 2 * c.Position;
                UINT64 size = 0;
                PoolPtr<UINT8> stored;
                // In: the offset of the one entry and its new value. Out: a buffer with the whole
                // order, its size, and an offset of 0, because the result replaces the variable
                // from its start.
                if (ConvertLegacyOrderValue(c.Value, &offset, &size, &stored) != EFI_SUCCESS || !stored) {
                  problems.push_back(std::string(c.What) + ": failed");
                  continue;
                }
                const std::vector<UINT8> got(stored.get(), stored.get() + size);
                if (offset != 0 || got != Order(c.Expected))
                  problems.push_back(std::string(c.What) + ": " + Text(got) + "at " + std::to_string(offset));
              }
              // The loop leaves its own state behind, so the order is set afresh for the refusal
              // and for the write below.
              UseCachedOrder(Order({1, 2, 3, M}));
              UINT32 offset = 6;  // the CD-ROM group's entry, not the current group's
              UINT64 size = 0;
              PoolPtr<UINT8> stored;
              if (ConvertLegacyOrderValue(1, &offset, &size, &stored) != EFI_INVALID_PARAMETER)
                problems.push_back("outside the group accepted");
              // The setup's write of the question goes through the conversion.
              const UINT16 value = M;
              // Offset 14 is position 0, so this is the disable case again, now through the
              // setup's own write. Two bytes go in, yet the cache must end up with the whole
              // rearranged order and not just a changed entry.
              SetVariableValue(setup_index::kLegacyDevOrder, 14, sizeof(value), &value);
              const VariableCacheEntry *entry = gVariableCache.Entry(setup_index::kLegacyDevOrder);
              if (std::vector<UINT8>(entry->Buffer, entry->Buffer + entry->Size) != Order({2, 3, M, M}))
                problems.push_back("cache after SetVariableValue");
              return problems;
            }),
            Problems{});
}

// Up gives the entry before and down the one after, but an entry with no enabled neighbour on that
// side gives its own value.
TEST(LegacyOrderEdit, NeighboursStopAtTheEndsAndAtTheMarker) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.Start();
              UseCachedOrder(Order({1, 2, 3, M}));
              struct Case {
                UINT32 Position;
                BOOLEAN Up;
                UINT16 Expected;
              };
              // Position 0 going up stays at 1, and position 2 going down stays at 3 because the
              // next entry is the marker. Position 3 is itself a marker and gives M, not the 3
              // above it.
              const Case cases[] = {{1, TRUE, 1}, {0, TRUE, 1}, {1, FALSE, 3}, {2, FALSE, 3}, {3, TRUE, M}};
              for (const Case &c : cases) {
                // 0 is none of the expected values, so a call that reports success without writing
                // the result still fails the check.
                UINT16 value = 0;
                if (GetNeighbourOrderValue(14 + 2 * c.Position, c.Up, &value) != EFI_SUCCESS || value != c.Expected)
                  problems.push_back("position " + std::to_string(c.Position) + (c.Up ? " up " : " down ") +
                                     std::to_string(value));
              }
              // Without a current group there is no range to look in, and the call must say so
              // even for offset 14, which was valid a moment ago.
              gCurrentLegacyGroup = nullptr;
              UINT16 value = 0;
              if (GetNeighbourOrderValue(14, TRUE, &value) != EFI_NOT_FOUND) problems.push_back("no group");
              return problems;
            }),
            Problems{});
}

// Gives a missing string a visible text, since building a std::u16string from a null pointer is
// undefined.
std::u16string Str(const CHAR16 *text) {
  return text != nullptr ? std::u16string(reinterpret_cast<const char16_t *>(text)) : u"(null)";
}

TEST(LanguageTable, CodesComeFromTheListThenThePlatformLanguageThenEnglish) {
  struct Case {
    const char *List;      // "PlatformLangCodes", or NULL when absent
    const char *Language;  // "PlatformLang", or NULL when absent
    std::vector<std::u16string> Codes;
  };
  // The first list has an empty item between two semicolons, which must not become a language:
  // three codes, not four. In the second case the list is empty, so the platform language decides,
  // and of "fr-FR;de-DE" only the first code counts.
  const Case cases[] = {
      {"en-US;fr-FR;;de-DE", "de-DE", {u"en-US", u"fr-FR", u"de-DE"}},
      {"", "fr-FR;de-DE", {u"fr-FR"}},
      {nullptr, nullptr, {u"en-US"}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(InFreshProcess([&c] {
                Problems problems;
                BootBoard board;
                // The + 1 keeps the terminating NUL in the variable's data.
                auto bytes = [](const char *text) { return std::vector<UINT8>(text, text + strlen(text) + 1); };
                board.Start();
                // Both variables go first, so that a NULL in the case really means an absent
                // variable.
                board.Machine().GetStore()->Remove(u"PlatformLangCodes", gEfiGlobalVariableGuid);
                board.Machine().GetStore()->Remove(u"PlatformLang", gEfiGlobalVariableGuid);
                // An empty list is stored with no data at all, not as a lone NUL.
                if (c.List != nullptr)
                  board.SetVariable(u"PlatformLangCodes", gEfiGlobalVariableGuid,
                                    *c.List ? bytes(c.List) : std::vector<UINT8>{}, 6);
                if (c.Language != nullptr)
                  board.SetVariable(u"PlatformLang", gEfiGlobalVariableGuid, bytes(c.Language), 7);
                if (BuildLanguageTable() != EFI_SUCCESS) return Problems{"build failed"};
                // Checked before the loop, which indexes the table by the expected codes and would
                // otherwise run past a shorter one.
                if (gLanguageCount != c.Codes.size()) return Problems{"count " + std::to_string(gLanguageCount)};
                for (size_t i = 0; i < c.Codes.size(); ++i) {
                  // The table holds each code twice, in 16-bit and in 8-bit characters, and both
                  // must agree. Narrowing by copying characters works because the codes are plain
                  // ASCII.
                  if (Str(gLanguages[i].UnicodeCode) != c.Codes[i] ||
                      std::string(reinterpret_cast<const char *>(gLanguages[i].Code)) !=
                          std::string(c.Codes[i].begin(), c.Codes[i].end()))
                    problems.push_back("code " + std::to_string(i));
                }
                return problems;
              }),
              Problems{})
        << (c.List ? c.List : "(no list)");
  }
}

TEST(LanguageTable, EachLanguageIsNamedInItsOwnWordsUnderAnIdEveryLanguageHolds) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.Start();
              const char list[] = "en-US;fr-FR;de-DE";
              board.SetVariable(u"PlatformLangCodes", gEfiGlobalVariableGuid,
                                std::vector<UINT8>(list, list + sizeof(list)), 6);
              // The status is not looked at here; a table that was not built shows up in the count
              // at the end.
              BuildLanguageTable();
              const std::u16string names[] = {u"English", u"Français", u"Deutsch"};
              // The bound of 3 protects names[] from a longer table, and the count check below
              // reports that case.
              for (size_t i = 0; i < gLanguageCount && i < 3; ++i) {
                if (Str(gLanguages[i].DisplayName) != names[i]) problems.push_back("name " + std::to_string(i));
                // String ids start at 1 in HII, so 0 means that the name was not added, and there
                // is nothing to look up.
                if (gLanguages[i].DisplayNameId == 0) {
                  problems.push_back("no id " + std::to_string(i));
                  continue;
                }
                // The name stays the language's own in every other language.
                PoolPtr<CHAR16> inGerman(GetHiiStringCopy(gEngineHiiHandle, gLanguages[i].DisplayNameId, u"de-DE"));
                PoolPtr<CHAR16> inFrench(GetHiiStringCopy(gEngineHiiHandle, gLanguages[i].DisplayNameId, u"fr-FR"));
                if (Str(inGerman.get()) != names[i] || Str(inFrench.get()) != names[i])
                  problems.push_back("added id " + std::to_string(i));
              }
              if (gLanguageCount != 3) problems.push_back("count");
              return problems;
            }),
            Problems{});
}

}  // namespace
