// The boot-now entries a setup session starts with: counted, published and
// named in "BootOrder" order, as BootNthOption starts them.
#include <gtest/gtest.h>

#include "engine/core/boot/boot_now_list.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "tests/engine_boot/boot_machine.h"
#include "ui/runtime/setup_main/setup_entry.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

TEST(BootNowList, EntriesFollowBootOrderAndTheCountIsPublished) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid, LoadOption(1, u"One", FilePath(1)));
              board.SetVariable(u"Boot0002", gEfiGlobalVariableGuid, LoadOption(1, u"Two", FilePath(2)));
              board.SetVariable(u"Boot0003", gEfiGlobalVariableGuid, LoadOption(1, u"Three", FilePath(3)));
              // The order differs from the option numbers, so a list built by number, which would
              // begin with "One", fails the name checks below.
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({3, 1, 2}));
              board.Start();
              // The variables are set before the driver starts, and the option list is built
              // before the session, whose boot-now entries come from it.
              BuildBootOptionList();
              if (PrepareBootNowSession() != EFI_SUCCESS) problems.push_back("session failed");

              const sim::StoredVariable *count = board.Variable(u"BootNowCount", kBootNowCountGuid);
              // The data is compared as a whole: a count of 3 must be the two bytes 03 00, so a
              // wider integer would fail as well.
              if (count == nullptr || count->Data != U16s({3})) problems.push_back("count not published");
              // The attributes must be exactly boot-service access. With the non-volatile bit
              // added, an old count would still be there after a reset.
              if (count != nullptr && count->Attributes != EFI_VARIABLE_BOOTSERVICE_ACCESS)
                problems.push_back("count survives a reset");
              const std::u16string expected[] = {u"Three", u"One", u"Two"};
              // The loop below reads three entries, so any other count ends the test here.
              if (gBootNowCount != 3) return Problems{"entries " + std::to_string(gBootNowCount)};
              for (UINT32 n = 0; n < 3; ++n) {
                // Index is the position in the list and not the Boot#### number: entry 0 has index
                // 0 and comes from Boot0003.
                if (gBootNowList[n].Index != n) problems.push_back("index " + std::to_string(n));
                if (gBootNowList[n].Name == nullptr || gBootNowList[n].Name != expected[n])
                  problems.push_back("name " + std::to_string(n));
              }
              if (gScreenColumns != 100 || gScreenRows != 31) problems.push_back("screen size");
              return problems;
            }),
            Problems{});
}

// The session a boot menu opens also runs the one-time setup entry, once.
TEST(BootNowList, ASessionRunsTheSetupEntryOnce) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid, LoadOption(1, u"One", FilePath(1)));
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1}));
              board.Start();
              BuildBootOptionList();
              // The flag must still be zero after the driver start and the list build, so that its
              // change below can be put down to the session.
              if (gSetupEntryDone != 0) problems.push_back("entered before the session");
              if (BeginSetupSession() != EFI_SUCCESS) problems.push_back("session failed");
              if (gSetupEntryDone == 0) problems.push_back("setup entry not run");
              // The same call also prepares the boot-now list, here with the one option in
              // "BootOrder".
              if (gBootNowCount != 1) problems.push_back("entries " + std::to_string(gBootNowCount));
              return problems;
            }),
            Problems{});
}

}  // namespace
