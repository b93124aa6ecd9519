// Saving on the simulated board: the boot order's stored form and the next
// boot, a refused write that the user is told of while the rest is still
// written, the save question, the defaults-loaded mark, and the language
// that discarding goes back to.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/cached_values.h"
#include "engine/core/defaults/defaults_tables.h"
#include "engine/core/defaults/user_defaults.h"
#include "engine/core/engine_setup_variable.h"
#include "engine/core/language_table.h"
#include "engine/core/order_markers.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/load_defaults.h"
#include "engine/core/save/previous_values.h"
#include "engine/core/save/save_changes.h"
#include "engine/core/save/save_prompts.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/pages/page_tree.h"
#include "reference_board/key_code/key_code.h"
#include "reference_board/setup_forms/setup_forms.h"
#include "tests/core/save/store_file.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

// The vendor GUID of both "Setup" and "Zephy"; the two stores differ by name alone.
constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
// The "DefaultsLoaded" mark is looked up under this GUID.
constexpr EFI_GUID kEngineGuid = {0x2F41C101, 0x5E06, 0x43DE, {0xB4, 0x48, 0x8D, 0xEE, 0x97, 0x50, 0x1F, 0xFF}};
constexpr UINT32 kSetupIndex = 0;
// The stored "Setup" must keep exactly this length after a save; a test that changes one byte also
// checks the size.
constexpr size_t kSetupSize = 621;
// Escape arrives as a scan code with no character, so the rows that use it set Character to 0.
constexpr UINT16 kEsc = 0x17;
// The board's fan store, another buffer store of its setup driver.
constexpr UINT32 kFansIndex = static_cast<UINT32>(SetupVariableIndex::BoardFans);
constexpr size_t kFansSize = 120;
constexpr UINT32 kFanByte = 30;

// A missing variable gives an empty list, so a comparison fails instead of crashing. The bound is
// written as i + 1 < size, which leaves out an odd last byte and cannot wrap at size 0.
std::vector<UINT16> Words(const sim::StoredVariable *v) {
  std::vector<UINT16> out;
  for (size_t i = 0; v != nullptr && i + 1 < v->Data.size(); i += 2)
    out.push_back(static_cast<UINT16>(v->Data[i] | v->Data[i + 1] << 8));
  return out;
}

// Reads the cache entry's own buffer over its whole length, so a test sees the markers and the
// number of entries as they are held. A missing entry or buffer reads as empty.
std::vector<UINT16> CachedWords(UINT32 index) {
  const VariableCacheEntry *entry = gVariableCache.Entry(index);
  std::vector<UINT16> out;
  for (UINT64 i = 0; entry != nullptr && entry->Buffer != nullptr && i + 1 < entry->Size; i += 2)
    out.push_back(static_cast<UINT16>(entry->Buffer[i] | entry->Buffer[i + 1] << 8));
  return out;
}

// Each number is followed by a space, the last one too: {2, 3, 1} gives "2 3 1 ", which is why the
// expected strings in the tests end with a space.
std::string Text(const std::vector<UINT16> &values) {
  std::string text;
  for (UINT16 v : values) text += std::to_string(v) + " ";
  return text;
}

// A load option begins with its 32-bit attributes, low byte first; bit 0 is the active flag the
// tests look at. A missing or too short variable gives 0xFFFFFFFF. The top byte is widened before
// its shift so that it doesn't move into the sign bit of an int.
UINT32 OptionAttributes(BootBoard &board, const std::u16string &name) {
  const sim::StoredVariable *v = board.Variable(name, gEfiGlobalVariableGuid);
  if (v == nullptr || v->Data.size() < 4) return 0xFFFFFFFF;
  return v->Data[0] | v->Data[1] << 8 | v->Data[2] << 16 | static_cast<UINT32>(v->Data[3]) << 24;
}

// Started with options 1, 2 and 3 in that order and the values of setup.
void StartWithThreeOptions(BootBoard &board) {
  // The options, their order and "Setup" have to be in storage before Start, as a machine finds
  // them at power-on. "Setup" is all zeros, so any byte a test changes stands out.
  for (UINT16 n : {1, 2, 3}) board.AddBootOption(n);
  board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1, 2, 3}));
  board.SetVariable(u"Setup", kSetupGuid, std::vector<UINT8>(kSetupSize, 0));
  board.Start();
  // The boxes read their keys through the board's key service.
  board.Machine().StartImage(nullptr, KeyCodeEntry);
  // A box left waiting fails the test instead of hanging it.
  board.Machine().SetWaitLimit(600000000);
  // The option list is built first and the cache is filled after it; the other tests here that
  // edit a boot order keep the same sequence.
  BuildBootOptionList();
  InitVariableCache(gVariableCache, nullptr);
}

// Started so, offering English, French and German with the given one in
// force, and the languages' table built.
void StartInThreeLanguages(BootBoard &board, const std::string &language) {
  // A language's place in this list is the value its question takes: en-US is 0, fr-FR is 1 and
  // de-DE is 2. The tests rely on these indexes.
  board.SetVariable(u"PlatformLangCodes", gEfiGlobalVariableGuid,
                    {'e', 'n', '-', 'U', 'S', ';', 'f', 'r', '-', 'F', 'R', ';', 'd', 'e', '-', 'D', 'E', 0}, 6);
  std::vector<UINT8> current(language.begin(), language.end());
  // The string's range leaves out its terminator, which the variable needs: "fr-FR" is stored as
  // six bytes.
  current.push_back(0);
  board.SetVariable(u"PlatformLang", gEfiGlobalVariableGuid, current);
  StartWithThreeOptions(board);
  // Comes last, once both language variables are stored and the board is running.
  BuildLanguageTable();
}

// Lists the numbers of the started images in the order they were recorded, in the same form as
// Text, so "2 3 " means option 2 ran before option 3.
std::string StartedOrder() {
  std::string text;
  for (const StartedImage &image : gStarted) text += std::to_string(image.Number) + " ";
  return text;
}

// Runs two boards in separate processes: the first disables an option and saves, the second boots
// from what was saved. They share only the store file, so whatever the second one does must come
// from stored variables and not from state left in memory.
TEST(Save, DisablingTheFirstOfThreeOptionsStoresTwoThreeOneAndTheNextBootStartsTwo) {
  const std::string storePath = testing::TempDir() + "core_save_boot_order.bin";
  EXPECT_EQ(InFreshProcess([&] {
              Problems problems;
              BootBoard board;
              StartWithThreeOptions(board);
              const UINT16 disabled = gDisabledBootMarker;
              // Putting the marker in the first place is more than an overwrite: 1 2 3 becomes 2 3
              // marker, with the enabled options moved up and the disabled one at the end. A plain
              // overwrite would give marker 2 3 and lose the order the user sees.
              SetVariableValue(setup_index::kBootOrder, 0, sizeof(disabled), &disabled);
              if (CachedWords(setup_index::kBootOrder) != std::vector<UINT16>{2, 3, disabled})
                problems.push_back("cached " + Text(CachedWords(setup_index::kBootOrder)));
              SaveChangesWithoutPrompt();
              // Storage must hold real option numbers. The marker is replaced by 1, the one option
              // the cached order no longer names, and the active flag in Boot0001 tells that it is
              // disabled.
              const std::string stored = Text(Words(board.Variable(u"BootOrder", gEfiGlobalVariableGuid)));
              if (stored != "2 3 1 ") problems.push_back("stored " + stored);
              if ((OptionAttributes(board, u"Boot0001") & 1) != 0) problems.push_back("Boot0001 still active");
              if ((OptionAttributes(board, u"Boot0002") & 1) != 1) problems.push_back("Boot0002 inactive");
              if ((OptionAttributes(board, u"Boot0003") & 1) != 1) problems.push_back("Boot0003 inactive");
              // The questions go on showing the disabled entry as such.
              if (CachedWords(setup_index::kBootOrder) != std::vector<UINT16>{2, 3, disabled})
                problems.push_back("cached after the save " + Text(CachedWords(setup_index::kBootOrder)));
              // Written after the save, so the file holds the variables the next boot would find.
              WriteStoreFile(*board.Machine().GetStore(), storePath);
              return problems;
            }),
            Problems{});

  EXPECT_EQ(InFreshProcess([&] {
              Problems problems;
              // Starts from the saved variables alone; adding options here would hide a fault in
              // what was stored.
              BootBoard board(ReadStoreFile(storePath));
              board.Start();
              sim::Machine &m = board.Machine();
              // Once every option has returned, the wait for a key ends the test.
              m.SetIdleHandler([&] { m.RuntimeServices()->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr); });
              board.Handshake();
              // Option 1 is still listed in BootOrder but must be passed over because it is
              // inactive.
              if (StartedOrder() != "2 3 ") problems.push_back("started " + StartedOrder());
              return problems;
            }),
            Problems{});
}

// Protects one variable, changes two others and saves. Both the return value and the screen must
// tell of the failure, and the two changes must be in storage all the same, so a save may not stop
// at the first refused write.
TEST(Save, ARefusedWriteIsReportedAndTheOtherVariablesAreStillWritten) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              StartWithThreeOptions(board);
              // Protected only after the start, so that the refusal meets the save and not the
              // preparation.
              board.Machine().WriteProtectVariable(u"Timeout", gEfiGlobalVariableGuid);
              const UINT8 mode = 0x5A;
              SetVariableValue(kSetupIndex, 10, sizeof(mode), &mode);
              const UINT16 third = 3;
              // Placing 3 first in 1 2 3 swaps it with the entry that was there and gives 3 2 1;
              // an overwrite would give 3 2 3, with option 1 lost and 3 listed twice.
              SetVariableValue(setup_index::kBootOrder, 0, sizeof(third), &third);
              // Typed ahead, because SaveChanges doesn't return until the report has been
              // answered. With no box passed there is no question before it, so one key is enough.
              board.Machine().TypeKey(0, u'\r');  // closes the report
              if (SaveChanges(nullptr)) problems.push_back("reported as saved");
              if (board.Machine().ConsoleText().find(u"Some settings could not be saved.") == std::u16string::npos)
                problems.push_back("the user was not told");
              const sim::StoredVariable *setup = board.Variable(u"Setup", kSetupGuid);
              // The size is checked before byte 10 is read, and it also shows that the variable
              // was written whole rather than cut to the changed part.
              if (setup == nullptr || setup->Data.size() != kSetupSize || setup->Data[10] != mode)
                problems.push_back("Setup not written");
              const std::string order = Text(Words(board.Variable(u"BootOrder", gEfiGlobalVariableGuid)));
              if (order != "3 2 1 ") problems.push_back("BootOrder " + order);
              return problems;
            }),
            Problems{});
}

// The same edit is saved twice, once per answer, each time on a new board. The return value and
// the stored byte must agree with the key: Enter gives true and 0x33 in byte 20, Escape gives
// false and leaves the zero from the start.
TEST(Save, TheSaveQuestionDecidesWhetherAnythingIsWritten) {
  struct Case {
    const char *Name;
    CHAR16 Character;
    UINT16 ScanCode;
    bool Saved;
  };
  for (const Case &c : {Case{"yes", u'\r', 0, true}, Case{"escape", 0, kEsc, false}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([c] {
                Problems problems;
                BootBoard board;
                StartWithThreeOptions(board);
                const UINT8 mode = 0x33;
                SetVariableValue(kSetupIndex, 20, sizeof(mode), &mode);
                // The key must be waiting before the box opens, since the call below blocks until
                // it has an answer.
                board.Machine().TypeKey(c.ScanCode, c.Character);
                const bool saved = SaveChanges(&kSaveSetupValuesBox) != FALSE;
                if (saved != c.Saved) problems.push_back("answer ignored");
                if (board.Machine().ConsoleText().find(u"Save configuration?") == std::u16string::npos)
                  problems.push_back("not asked");
                const sim::StoredVariable *setup = board.Variable(u"Setup", kSetupGuid);
                // A missing or short variable counts as not written, which keeps the index in
                // range.
                const bool written = setup != nullptr && setup->Data.size() > 20 && setup->Data[20] == mode;
                if (written != c.Saved) problems.push_back(written ? "written after a refusal" : "not written");
                return problems;
              }),
              Problems{});
  }
}

// The mark depends on gResetRequested at the moment of the save. Without a discard the request of
// 1 is still there and the mark is written. A discard drops the request, so no mark follows,
// unless gChangesSaved says that an earlier save still needs its reset: then the request outlives
// the discard and the mark is written.
TEST(Save, TheDefaultsLoadedMarkIsWrittenOnlyWhileAResetIsStillRequested) {
  struct Case {
    const char *Name;
    bool ChangesSavedBefore;  // a "Save & reset" happened earlier
    bool DiscardFirst;        // "Load Previous Values" before the save
    bool Marked;
  };
  for (const Case &c :
       {Case{"after loading defaults", false, false, true}, Case{"defaults discarded again", false, true, false},
        Case{"discarded after a save and reset", true, true, true}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([c] {
                Problems problems;
                BootBoard board;
                StartWithThreeOptions(board);
                // Both flags are set by hand after the start, which puts the engine in the state
                // under test without loading defaults or saving first.
                gResetRequested = 1;  // as a defaults load leaves it
                gChangesSaved = c.ChangesSavedBefore ? 1 : 0;
                // Must run before the save, which reads the request that this call may clear.
                if (c.DiscardFirst) LoadPreviousValues(FALSE, 0);
                SaveChangesWithoutPrompt();
                const std::vector<UINT16> mark = Words(board.Variable(u"DefaultsLoaded", kEngineGuid));
                // Only a first word of 1 counts as a mark; a missing variable gives an empty list
                // and so counts as not marked.
                const bool marked = !mark.empty() && mark[0] == 1;
                if (marked != c.Marked) problems.push_back(marked ? "marked" : "not marked");
                return problems;
              }),
              Problems{});
  }
}

TEST(Save, DiscardingGoesBackToTheLanguageOfTheLastSave) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              StartInThreeLanguages(board, "en-US");
              LoadDefaultsTables();
              // The indexes below have meaning only if all three languages were found.
              if (gLanguageCount != 3) problems.push_back("languages " + std::to_string(gLanguageCount));
              const UINT16 french = 1;
              const UINT16 german = 2;
              // French is chosen and saved, German is chosen and not saved. A choice of language
              // reaches PlatformLang at once, without a save, so the discard has to write French
              // back: it may go neither to German nor to the English of the start.
              SetVariableValue(setup_index::kPlatformLanguage, 0, sizeof(french), &french);
              SaveChangesWithoutPrompt();
              SetVariableValue(setup_index::kPlatformLanguage, 0, sizeof(german), &german);
              LoadPreviousValues(FALSE, 0);
              const sim::StoredVariable *language = board.Variable(u"PlatformLang", gEfiGlobalVariableGuid);
              const std::string stored =
                  language != nullptr ? std::string(language->Data.begin(), language->Data.end()) : std::string("none");
              // The explicit length of 6 keeps the terminator in the expected text; built from the
              // literal alone, the string would stop before it and never match the stored six
              // bytes.
              if (stored != std::string("fr-FR\0", 6)) problems.push_back("language " + stored);
              return problems;
            }),
            Problems{});
}

// A language question may be one byte wide, as the board's is: it reads
// the index of the language in force and writes a choice the same way as
// a two-byte one, so the row follows a change made anywhere.
TEST(Save, TheLanguageReadsAndWritesAsItsIndexAtEitherWidth) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              StartInThreeLanguages(board, "fr-FR");
              auto read = [](UINT64 width) {
                // A start value that is no language index, so a read that leaves it alone can't
                // pass for French or German. A one-byte read fills only the low byte, hence the
                // mask: 0xEE01 is taken as 1.
                UINT16 value = 0xEEEE;
                GetVariableValue(setup_index::kPlatformLanguage, 0, width, &value, FALSE);
                return width == 1 ? value & 0xFF : value;
              };
              // Looks the variable up anew at each call, so it shows what is in storage after the
              // latest write.
              auto stored = [&] {
                const sim::StoredVariable *v = board.Variable(u"PlatformLang", gEfiGlobalVariableGuid);
                return v != nullptr ? std::string(v->Data.begin(), v->Data.end()) : std::string("none");
              };
              if (read(1) != 1 || read(2) != 1) problems.push_back("French reads " + std::to_string(read(1)));
              // Written in one byte and then read back at both widths, so the two must agree on
              // the index 2.
              const UINT8 german = 2;
              if (SetVariableValue(setup_index::kPlatformLanguage, 0, sizeof(german), &german) != EFI_SUCCESS)
                problems.push_back("one-byte write refused");
              if (stored() != std::string("de-DE\0", 6)) problems.push_back("stored " + stored());
              if (read(1) != 2 || read(2) != 2) problems.push_back("German reads " + std::to_string(read(1)));
              // Only indexes 0 to 2 exist here. The write must fail, and German must stay in force
              // rather than an empty or unrelated language.
              const UINT8 unknown = 7;
              if (SetVariableValue(setup_index::kPlatformLanguage, 0, sizeof(unknown), &unknown) == EFI_SUCCESS)
                problems.push_back("an unknown index was taken");
              if (stored() != std::string("de-DE\0", 6)) problems.push_back("after the refusal " + stored());
              return problems;
            }),
            Problems{});
}

TEST(Defaults, AStaleOrShortDefaultOrderLosesNoOption) {
  struct Case {
    const char *Name;
    std::vector<UINT16> Default;
    std::vector<UINT16> Loaded;
  };
  // The default order is cleaned and then filled up. {3} keeps 3 and gains 1, 2 and 4. From {9, 2,
  // 2} the unknown 9 and the second 2 drop out, then 1, 3 and 4 follow. In {4, 1} the hidden
  // option 4 gives up its first place and ends behind 1, 2 and 3. An empty default yields all
  // options.
  const Case cases[] = {
      {"short", {3}, {3, 1, 2, 4}},
      {"unknown and repeated numbers", {9, 2, 2}, {2, 1, 3, 4}},
      {"the hidden option first", {4, 1}, {1, 2, 3, 4}},
      {"empty", {}, {1, 2, 3, 4}},
  };
  EXPECT_EQ(InFreshProcess([&] {
              Problems problems;
              BootBoard board;
              // Option 2 starts out inactive, so the check after the save proves that the defaults
              // enabled it; 1 and 3 are active from the start.
              for (UINT16 n : {1, 2, 3}) board.AddBootOption(n, n == 2 ? 0 : 1);
              board.AddBootOption(4, 1 | 8);  // hidden
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1, 2, 3, 4}));
              board.Start();
              BuildBootOptionList();
              InitVariableCache(gVariableCache, nullptr);
              // All rows run on one board, each loading over the result of the row before, so a
              // loaded order may not depend on what was cached earlier.
              for (const Case &c : cases) {
                std::vector<UINT8> bytes;
                for (UINT16 v : c.Default) bytes.insert(bytes.end(), {UINT8(v), UINT8(v >> 8)});
                // The entry only points into the vector, which must outlive the call. For the
                // empty row its size is 0 and its pointer may be null.
                VariableCacheEntry defaults{bytes.data(), bytes.size()};
                LoadDefaultOrder(setup_index::kBootOrder, defaults);
                if (CachedWords(setup_index::kBootOrder) != c.Loaded)
                  problems.push_back(std::string(c.Name) + ": " + Text(CachedWords(setup_index::kBootOrder)));
              }
              // Every option of a default order is enabled when saved.
              SaveChangesWithoutPrompt();
              for (const char16_t *name : {u"Boot0001", u"Boot0002", u"Boot0003"})
                if ((OptionAttributes(board, name) & 1) == 0) problems.push_back("inactive after the defaults");
              return problems;
            }),
            Problems{});
}

// Sets a password and a Setup byte, keeps both as user defaults, changes both and restores. The
// byte must go back to 0x11 while the newer password stays. The byte matters as much as the
// password: without it, a restore that did nothing would pass.
TEST(Defaults, RestoringUserDefaultsKeepsThePasswordsSetSince) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              StartWithThreeOptions(board);
              EngineSetupVariable engine{};
              // Six bytes are three UTF-16 characters without a terminator; the zeroed structure
              // supplies the rest.
              std::memcpy(engine.AdminPassword, u"OLD", 6);
              SetVariableValue(setup_index::kEngineSetup, 0, sizeof(engine), &engine);
              const UINT8 before = 0x11;
              SetVariableValue(kSetupIndex, 30, 1, &before);
              SaveUserDefaults();
              std::memcpy(engine.AdminPassword, u"NEW", 6);
              // The whole structure is written again, so the password is the only field that
              // differs from the one kept as a default.
              SetVariableValue(setup_index::kEngineSetup, 0, sizeof(engine), &engine);
              const UINT8 after = 0x22;
              SetVariableValue(kSetupIndex, 30, 1, &after);
              RestoreUserDefaults();
              EngineSetupVariable now{};
              GetVariableValue(setup_index::kEngineSetup, 0, sizeof(now), &now, FALSE);
              // Compares just the three characters written, by an explicit length that doesn't
              // rely on a terminator.
              if (std::u16string(now.AdminPassword, 3) != u"NEW") problems.push_back("an old password came back");
              UINT8 value = 0;
              GetVariableValue(kSetupIndex, 30, 1, &value, FALSE);
              if (value != before) problems.push_back("the user defaults were not restored");
              return problems;
            }),
            Problems{});
}

TEST(Save, OnlyTheOwnerOfChangedBytesSeesNewBytesAndSetupIsLeftAsItWas) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              std::vector<UINT8> setup(kSetupSize), fans(kFansSize);
              // Each store gets its own pattern instead of zeros, so bytes written to the wrong
              // store or the wrong place show up. The values wrap at 256: Setup byte 51 is 51 * 5
              // + 1 = 256, stored as 0.
              for (size_t i = 0; i < setup.size(); ++i) setup[i] = static_cast<UINT8>(i * 5 + 1);
              for (size_t i = 0; i < fans.size(); ++i) fans[i] = static_cast<UINT8>(i * 3 + 2);
              board.SetVariable(u"Setup", kSetupGuid, setup);
              board.SetVariable(u"Zephy", kSetupGuid, fans);
              board.Start();
              // The board's setup driver serves "Setup" and "Zephy" through config routing.
              board.Machine().StartImage(nullptr, SetupFormsEntry);
              // The driver must have published its forms before they are loaded, and the cache is
              // filled after that, so it can include the stores the forms refer to.
              if (LoadAllHiiFormSets() != EFI_SUCCESS) problems.push_back("forms not loaded");
              InitVariableCache(gVariableCache, nullptr);
              // Must differ from the pattern's value at that place, 30 * 3 + 2 = 92, or the save
              // would have no change to write.
              const UINT8 speed = 0xC3;
              SetVariableValue(kFansIndex, kFanByte, sizeof(speed), &speed);
              SaveChangesWithoutPrompt();
              // The expected store is the original with this one byte replaced; comparing whole
              // vectors also catches a changed length.
              fans[kFanByte] = speed;
              const sim::StoredVariable *storedFans = board.Variable(u"Zephy", kSetupGuid);
              if (storedFans == nullptr || storedFans->Data != fans)
                problems.push_back("the fan store lacks the change");
              const sim::StoredVariable *storedSetup = board.Variable(u"Setup", kSetupGuid);
              if (storedSetup == nullptr || storedSetup->Data != setup) problems.push_back("Setup changed");
              return problems;
            }),
            Problems{});
}

// The first page holding a question of the variable.
UINT32 PageOfVariable(UINT32 index) {
  // Pages are searched in index order and the first match wins. A page whose control count can't
  // be read is passed over.
  for (UINT32 page = 0; page < GetPageCount(); ++page) {
    UINT32 count = 0;
    if (GetPageControlCount(page, &count) != EFI_SUCCESS) continue;
    for (UINT32 c = 0; c < count; ++c) {
      ControlInfo *control = nullptr;
      // A control without a question opcode is no question, so its VariableIndex is not taken as a
      // match.
      if (GetPageControl(page, c, &control) == EFI_SUCCESS && control != nullptr &&
          control->QuestionOpcode != nullptr && control->VariableIndex == index)
        return page;
    }
  }
  // No page has this number; the caller must test for it before using the result.
  return ~0u;
}

// Takes the route of a single page tree instead of a full save, and expects the same stored form
// from it. The reload is the way back: storage holds 2 3 1 with option 1 inactive, and the
// question must show 2 3 marker again.
TEST(Save, ASubmittedPageTreeStoresTheBootOrderInItsStoredFormAndADiscardShowsItAgain) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              for (UINT16 n : {1, 2, 3}) board.AddBootOption(n);
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1, 2, 3}));
              board.SetVariable(u"Setup", kSetupGuid, std::vector<UINT8>(kSetupSize, 0));
              board.Start();
              // Supplies the forms, without which there would be no page to find or submit.
              board.Machine().StartImage(nullptr, SetupFormsEntry);
              BuildBootOptionList();
              if (LoadAllHiiFormSets() != EFI_SUCCESS) problems.push_back("forms not loaded");
              InitVariableCache(gVariableCache, nullptr);
              const UINT32 bootPage = PageOfVariable(setup_index::kBootOrder);
              // Stops here because ~0 can't be saved as a page. The type is spelled out so that
              // both returns of the lambda have the same type.
              if (bootPage == ~0u) return Problems{"no page shows the boot order"};
              const UINT16 disabled = gDisabledBootMarker;
              SetVariableValue(setup_index::kBootOrder, 0, sizeof(disabled), &disabled);
              // The visited marks are shared by the walks over the page tree; they are cleared
              // before this one and after it, so the reload further down starts with none.
              ClearVisitedPages();
              if (SavePageTreeToNvram(bootPage) != EFI_SUCCESS) problems.push_back("save failed");
              ClearVisitedPages();
              const std::string stored = Text(Words(board.Variable(u"BootOrder", gEfiGlobalVariableGuid)));
              if (stored != "2 3 1 ") problems.push_back("stored " + stored);
              if ((OptionAttributes(board, u"Boot0001") & 1) != 0) problems.push_back("Boot0001 still active");
              if ((OptionAttributes(board, u"Boot0002") & 1) != 1) problems.push_back("Boot0002 inactive");

              // A discard reads the stored order back with the disabled option as its marker.
              const UINT16 first = 3;
              SetVariableValue(setup_index::kBootOrder, 0, sizeof(first), &first);
              if (ReloadPageTreeFromNvram(bootPage) != EFI_SUCCESS) problems.push_back("reload failed");
              ClearVisitedPages();
              if (CachedWords(setup_index::kBootOrder) != std::vector<UINT16>{2, 3, disabled})
                problems.push_back("reloaded " + Text(CachedWords(setup_index::kBootOrder)));
              return problems;
            }),
            Problems{});
}

// Builds one group: a four-byte type, of which only the low byte is filled, a two-byte length and
// the entries, low byte first. The length counts itself and the entries but not the type: two
// entries give 2 + 2 * 2 = 6, in a group of ten bytes. Types must stay below 256, and so must the
// length.
std::vector<UINT8> LegacyGroup(UINT32 type, std::initializer_list<UINT16> entries) {
  std::vector<UINT8> g = {static_cast<UINT8>(type), 0, 0, 0, static_cast<UINT8>(2 + 2 * entries.size()), 0};
  for (UINT16 e : entries) g.insert(g.end(), {static_cast<UINT8>(e), static_cast<UINT8>(e >> 8)});
  return g;
}

// With a disk disabled, its entry in LegacyDevOrder must carry the mark and DisabledDevs must hold
// its device path. With none disabled, the order must come back unchanged and DisabledDevs must be
// gone.
TEST(Save, ADisabledLegacyDeviceIsStoredWithItsMarkAndItsPathListed) {
  struct Case {
    const char *Name;
    bool DisableSecondDisk;
  };
  for (const Case &c : {Case{"one disk disabled", true}, Case{"none disabled", false}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([c] {
                Problems problems;
                BootBoard board;
                board.InstallLegacyBios({2, 2, 3});
                // BBS device 1 has a handle with a device path.
                static const std::vector<UINT8> diskPath = {0x01, 0x01, 6, 0, 1, 0x1F, 0x7F, 0xFF, 4, 0};
                EFI_HANDLE handle = nullptr;
                board.Machine().BootServices()->InstallProtocolInterface(
                    &handle, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE, const_cast<UINT8 *>(diskPath.data()));
                // The 64-bit handle is split over two 32-bit fields, low half first: 0x123456789
                // would give 0x23456789 and 0x1. The save needs the handle to get from BBS device
                // 1 to its path.
                gLegacy->Table[1].IBV1 = static_cast<UINT32>(reinterpret_cast<UINTN>(handle));
                gLegacy->Table[1].IBV2 = static_cast<UINT32>(reinterpret_cast<UINTN>(handle) >> 32);
                board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid, LoadOption(1, u"Hard disks", LegacyPath(2)));
                board.SetVariable(u"Boot0002", gEfiGlobalVariableGuid, LoadOption(1, u"CD-ROM", LegacyPath(3)));
                board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1, 2}));
                std::vector<UINT8> order = LegacyGroup(2, {0, 1});
                const std::vector<UINT8> cd = LegacyGroup(3, {2});
                order.insert(order.end(), cd.begin(), cd.end());
                board.SetVariable(u"LegacyDevOrder", gLegacyDevOrderGuid, order);
                // Old content is stored beforehand, so that its replacement in one row and its
                // deletion in the other can both be seen.
                board.SetVariable(u"DisabledDevs", gBootManagerVariableGuid, {1, 2, 3}, 3);
                board.Start();
                BuildBootOptionList();
                InitVariableCache(gVariableCache, nullptr);
                if (c.DisableSecondDisk) {
                  // As the device question leaves it: the second disk's place holds the marker.
                  const UINT16 marker = gDisabledBootMarker;
                  VariableCacheEntry *cached = gVariableCache.Entry(setup_index::kLegacyDevOrder);
                  // Byte 8 is the second entry of the first group: four bytes of type, two of
                  // length and two for the first disk come before it. The buffer is written
                  // directly, without SetVariableValue.
                  std::memcpy(cached->Buffer + 8, &marker, 2);
                }
                SaveChangesWithoutPrompt();
                // Unlike the cached marker, the stored entry still names its device: 0xFF01 is
                // device 1 in the low byte with 0xFF above it. The CD-ROM group must follow
                // unchanged.
                std::vector<UINT8> expected = LegacyGroup(2, {0, UINT16(c.DisableSecondDisk ? 0xFF01 : 1)});
                expected.insert(expected.end(), cd.begin(), cd.end());
                const sim::StoredVariable *stored = board.Variable(u"LegacyDevOrder", gLegacyDevOrderGuid);
                if (stored == nullptr || stored->Data != expected) problems.push_back("LegacyDevOrder");
                const sim::StoredVariable *disabled = board.Variable(u"DisabledDevs", gBootManagerVariableGuid);
                if (c.DisableSecondDisk && (disabled == nullptr || disabled->Data != diskPath))
                  problems.push_back("the disabled disk's path is not listed");
                if (!c.DisableSecondDisk && disabled != nullptr) problems.push_back("DisabledDevs not deleted");
                return problems;
              }),
              Problems{});
  }
}

// An edited byte is followed through both exits. Exit confirmed drops the edit from the current
// values, exit refused keeps it there but out of storage, and save and reset puts it in both. Only
// the last may leave a reset requested.
TEST(Save, ExitWithoutSavingAsksThenGoesBackToStorageAndSaveAndResetAsksForTheReset) {
  struct Case {
    const char *Name;
    bool Exit;  // else "Save & reset"
    CHAR16 Character;
    UINT16 ScanCode;
    bool Done;
    UINT8 StoredByte;  // "Setup" byte 40 in storage afterwards
    UINT8 CachedByte;  // and in the current values
  };
  // Static, so the lambda can take its address without capturing it.
  static constexpr UINT8 kEdited = 0x5C;
  for (const Case &c :
       {Case{"exit, yes", true, u'\r', 0, true, 0, 0}, Case{"exit, escape", true, 0, kEsc, false, 0, kEdited},
        Case{"save and reset, yes", false, u'\r', 0, true, kEdited, kEdited}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([c] {
                Problems problems;
                BootBoard board;
                StartWithThreeOptions(board);
                SetVariableValue(kSetupIndex, 40, 1, &kEdited);
                board.Machine().TypeKey(c.ScanCode, c.Character);
                const bool done = (c.Exit ? ExitWithoutSaving() : SaveAndReset()) != FALSE;
                if (done != c.Done) problems.push_back("answer ignored");
                const sim::StoredVariable *setup = board.Variable(u"Setup", kSetupGuid);
                if (setup == nullptr || setup->Data.size() <= 40 || setup->Data[40] != c.StoredByte)
                  problems.push_back("stored value");
                // Neither 0 nor 0x5C, so a read that fails is noticed in every row.
                UINT8 cached = 0xFF;
                GetVariableValue(kSetupIndex, 40, 1, &cached, FALSE);
                if (cached != c.CachedByte) problems.push_back("current value");
                // The reset counts as asked for only when both flags are set, which must be so for
                // a confirmed save and reset and for neither of the exits.
                const bool resetAsked = gResetRequested != 0 && gChangesSaved != 0;
                if (resetAsked != (!c.Exit && c.Done)) problems.push_back("reset request");
                return problems;
              }),
              Problems{});
  }
}

}  // namespace
