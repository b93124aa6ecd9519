// A save cut short: the board saves questions of two forms, the boot
// order, the administrator password, its favourites and the front page's
// order, one variable write after another. With the power lost behind any
// one of those writes, or any one of them refused, the next start still
// boots an option and the setup still opens on its first page; a refused
// write makes the save report a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "board/actions/confirm_actions.h"
#include "board/favourites/pinlist_store.h"
#include "board/front_page/front_pages.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/cached_values.h"
#include "engine/core/engine_setup_variable.h"
#include "engine/core/password_value.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "reference_board/key_code/key_code.h"
#include "reference_board/setup_forms/setup_forms.h"
#include "tests/core/save/store_file.h"
#include "tests/engine_boot/boot_machine.h"
#include "ui/runtime/loop/event_loop.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

constexpr UINT32 kSetupIndex = 0;
constexpr UINT32 kSetupModeByte = 606;  // 1: easy mode first
constexpr UINT8 kAdvancedModeFirst = 0;
constexpr UINT32 kFansIndex = static_cast<UINT32>(SetupVariableIndex::BoardFans);
constexpr UINT32 kFanByte = 30;
constexpr UINT8 kFanSpeed = 0xC3;
constexpr UINT16 kSecondOption = 2;
constexpr char16_t kPassword[] = u"Open4Me";
constexpr PinlistRecord kFavourite = {1, 0x100, 0x2710};
// Written after the settings, by the after-save hook: the count of saves.
// Its refusal loses one count and no setting, so the save still succeeds.
constexpr char16_t kSaveCounter[] = u"SetUpdateCountVar";
// More keys than the reports of one save wait for; past them it hangs.
constexpr size_t kMostReportKeys = 8;

// Images 1 and 2 return; the last in the order resets the machine, which
// ends a start that got as far as booting.
void AddOptions(BootBoard &board) {
  for (UINT16 n : {UINT16{1}, kSecondOption, kResettingImage}) board.AddBootOption(n);
  board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1, kSecondOption, kResettingImage}));
}

// The board's own drivers beside ours, as every start has them.
void StartBoard(BootBoard &board) {
  board.Start();
  board.Machine().StartImage(nullptr, SetupFormsEntry);
  board.Machine().StartImage(nullptr, KeyCodeEntry);
}

size_t TraceCount(const sim::Machine &m, const std::string &text) {
  size_t count = 0;
  for (const sim::DebugMessage &message : m.DebugMessages()) count += message.Text.find(text) != std::string::npos;
  return count;
}

void Reset(sim::Machine &m) { m.RuntimeServices()->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr); }

// Changes on every kind of store a save writes, then the board's save,
// whose writes watch sees and whose nth write is refused when refused
// says so. The save's result.
struct Refusal {
  int Write = 0;  // 0: none
  EFI_STATUS Status = EFI_SUCCESS;
};
bool ChangeAndSave(BootBoard &board, const sim::Machine::VariableWriteWatch &watch, Refusal refusal = {}) {
  BuildBootOptionList();
  LoadAllHiiFormSets();
  InitVariableCache(gVariableCache, nullptr);
  SetVariableValue(kSetupIndex, kSetupModeByte, sizeof(kAdvancedModeFirst), &kAdvancedModeFirst);
  SetVariableValue(kFansIndex, kFanByte, sizeof(kFanSpeed), &kFanSpeed);
  SetVariableValue(setup_index::kBootOrder, 0, sizeof(kSecondOption), &kSecondOption);
  EngineSetupVariable engine{};
  GetVariableValue(setup_index::kEngineSetup, 0, sizeof(engine), &engine, FALSE);
  CHAR16 typed[kPasswordCharacters] = {};
  CopyMem(typed, kPassword, sizeof(kPassword));
  PoolPtr<CHAR16> encoded(CopyAndEncodePassword(typed, kPasswordBytes));
  CopyMem(engine.AdminPassword, encoded.get(), kPasswordBytes);
  SetVariableValue(setup_index::kEngineSetup, 0, sizeof(engine), &engine);
  LoadPinlist();
  AddPinlistRecord(kFavourite);
  BuildFrontPageLayout();  // a first start holds the table's order
  board.Machine().WatchVariableWrites(watch);
  if (refusal.Write != 0) board.Machine().Inject({"SetVariable", refusal.Write, refusal.Status});
  const bool saved = SaveBoardSettingsAndRecords();
  board.Machine().WatchVariableWrites(nullptr);
  return saved;
}

// A start from the stored variables reaches the boot of an option.
Problems NextStartBoots(const std::string &storePath) {
  return InFreshProcess([&] {
    BootBoard board(ReadStoreFile(storePath));
    StartBoard(board);
    sim::Machine &m = board.Machine();
    bool waited = false;
    // Waiting for a key means nothing booted.
    m.SetIdleHandler([&] {
      waited = true;
      Reset(m);
    });
    board.Handshake();
    Problems problems;
    if (gStarted.empty()) problems.push_back("no option booted");
    if (waited && gStarted.empty()) problems.push_back("the start waited for a key");
    return problems;
  });
}

// Each turn of the setup's main loop, which only runs once the entry has
// shown the first page: the page is seen and the machine reset.
bool gFirstPageShown = false;
bool gScreenDrawn = false;
void FirstPageTurn() {
  sim::Machine &m = *sim::Machine::Current();
  gFirstPageShown = TraceCount(m, "Foyer: easy mode shown") + TraceCount(m, "Foyer: advanced mode shown") != 0;
  size_t lit = 0;
  for (UINT32 pixel : m.Screen()) lit += pixel != 0;
  gScreenDrawn = lit > m.Screen().size() / 2;
  Reset(m);
}

// A start from the stored variables with the setup key pressed opens the
// setup's first page, the password typed when it is asked for.
Problems NextStartOpensSetup(const std::string &storePath) {
  return InFreshProcess([&] {
    BootBoard board(ReadStoreFile(storePath));
    StartBoard(board);
    sim::Machine &m = board.Machine();
    m.AttachCorePointer();
    m.TypeKey(SCAN_F2, 0);
    size_t answered = 0;
    // The prompt waits for its keys; nothing else of the way into the setup does.
    m.SetIdleHandler([&] {
      if (TraceCount(m, "Foyer: password prompt") <= answered) return Reset(m);
      ++answered;
      for (const char16_t *c = kPassword; *c != 0; ++c) m.TypeKey(0, *c);
      m.TypeKey(0, u'\r');
    });
    GetEventLoop()->PageRefreshStep = FirstPageTurn;
    board.Handshake();
    Problems problems;
    if (TraceCount(m, "Foyer: entering setup") == 0) problems.push_back("setup was not entered");
    if (!gFirstPageShown) problems.push_back("the setup's first page was not shown");
    if (!gScreenDrawn) problems.push_back("the screen was left mostly black");
    return problems;
  });
}

std::string StorePath(const std::string &test, size_t write) {
  return testing::TempDir() + "robust_save_" + test + "_" + std::to_string(write) + ".bin";
}

// The names of the save's writes in order, from a save that the power and
// the storage let finish; empty when even that save failed.
std::vector<std::string> SaveWrites() {
  return InFreshProcess([&] {
    BootBoard board;
    AddOptions(board);
    StartBoard(board);
    Problems written;
    const bool saved = ChangeAndSave(
        board, [&](std::u16string_view name, EFI_STATUS) { written.emplace_back(name.begin(), name.end()); });
    return saved ? written : Problems{};
  });
}

// Every store the changes were made on is among the writes.
void ExpectEveryStoreWritten(const std::vector<std::string> &writes) {
  std::string listed;
  for (const std::string &name : writes) listed += name + " ";
  testing::Test::RecordProperty("writes", listed);
  for (const char *name : {"Setup", "Zephy", "BootOrder", "QorQvtSetup", "Pinls", "FPLayoutOrder"})
    EXPECT_NE(std::find(writes.begin(), writes.end(), name), writes.end()) << name << " is not written";
}

Problems Prefixed(const std::string &prefix, const Problems &problems) {
  Problems out;
  for (const std::string &p : problems) out.push_back(prefix + p);
  return out;
}

TEST(PowerLoss, BehindEachWriteOfASaveTheNextStartBootsAndOpensTheSetup) {
  const std::vector<std::string> names = SaveWrites();
  ExpectEveryStoreWritten(names);
  const size_t writes = names.size();
  // One save, the store copied behind each of its writes as the power cut
  // there would leave it.
  const Problems saving = InFreshProcess([&] {
    BootBoard board;
    AddOptions(board);
    StartBoard(board);
    size_t n = 0;
    ChangeAndSave(board, [&](std::u16string_view, EFI_STATUS) {
      WriteStoreFile(*board.Machine().GetStore(), StorePath("cut", ++n));
    });
    return n == writes ? Problems{} : Problems{"the save wrote " + std::to_string(n) + " times"};
  });
  ASSERT_EQ(saving, Problems{});
  for (size_t n = 1; n <= writes; ++n) {
    const std::string label = "cut after write " + std::to_string(n) + " (" + names[n - 1] + "): ";
    EXPECT_EQ(Prefixed(label, NextStartBoots(StorePath("cut", n))), Problems{});
    EXPECT_EQ(Prefixed(label, NextStartOpensSetup(StorePath("cut", n))), Problems{});
    std::remove(StorePath("cut", n).c_str());
  }
}

TEST(RefusedWrite, EachWriteOfASaveRefusedFailsTheSaveAndTheNextStartBootsAndOpensTheSetup) {
  const std::vector<std::string> names = SaveWrites();
  ExpectEveryStoreWritten(names);
  const size_t writes = names.size();
  for (const EFI_STATUS refusal : {EFI_DEVICE_ERROR, EFI_OUT_OF_RESOURCES}) {
    for (size_t n = 1; n <= writes; ++n) {
      const std::string label = "write " + std::to_string(n) + " (" + names[n - 1] + ") refused with " +
                                std::to_string(refusal & 0xFF) + ": ";
      const std::string path = StorePath("refused", n);
      const Problems saving = InFreshProcess([&] {
        BootBoard board;
        AddOptions(board);
        StartBoard(board);
        std::u16string refused;
        // The report of the refused write waits for a key.
        size_t closed = 0;
        board.Machine().SetIdleHandler([&] {
          if (++closed > kMostReportKeys) Reset(board.Machine());
          board.Machine().TypeKey(0, u'\r');
        });
        const bool saved = ChangeAndSave(board,
                                         [&](std::u16string_view name, EFI_STATUS status) {
                                           if (status == refusal) refused = name;
                                         },
                                         {static_cast<int>(n), refusal});
        WriteStoreFile(*board.Machine().GetStore(), path);
        const std::string name(refused.begin(), refused.end());
        if (refused == kSaveCounter) return Problems{};
        if (saved) return Problems{"reported as saved though " + name + " was refused"};
        if (board.Machine().ConsoleText().find(u"Some settings could not be saved.") == std::u16string::npos)
          return Problems{"the user was not told that " + name + " was refused"};
        return Problems{};
      });
      EXPECT_EQ(Prefixed(label, saving), Problems{});
      EXPECT_EQ(Prefixed(label, NextStartBoots(path)), Problems{});
      EXPECT_EQ(Prefixed(label, NextStartOpensSetup(path)), Problems{});
      std::remove(path.c_str());
    }
  }
}

}  // namespace
