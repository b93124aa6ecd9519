// The boot after a boot menu: the chosen entry, then the other entries the
// user left enabled, each counted as the menu listed them.
#include <gtest/gtest.h>

#include "engine/core/boot/boot_launch.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/boot_selected.h"
#include "engine/core/boot/handshake.h"
#include "engine/core/cached_values.h"
#include "engine/core/order_markers.h"
#include "resources/setup_variables.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

std::string Order() {
  std::string text;
  for (const StartedImage &image : gStarted) text += std::to_string(image.Number) + " ";
  return text;
}

constexpr UINT32 kActive = 1;
constexpr UINT32 kInactive = 0;

// Boot0001-0004, "BootOrder" 3 4 1 2 with 4 switched off by the user.
void FourOptions(BootBoard &board) {
  board.AddBootOption(1, kActive);
  board.AddBootOption(2, kActive);
  board.AddBootOption(3, kActive);
  board.AddBootOption(4, kInactive);
  board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({3, 4, 1, 2}));
}

TEST(BootNthOption, CountsInBootOrderOnlyWhenAsked) {
  EXPECT_EQ(InFreshProcess([] {
              BootBoard board;
              board.AddBootOption(1);
              board.AddBootOption(2);
              board.AddBootOption(3);
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({3, 1, 2}));
              board.Start();
              BuildBootOptionList();
              BootNthOption(0, 1);  // first in boot order: 3
              BootNthOption(0, 0);  // first in the list: 1
              BootNthOption(2, 1);  // last in boot order: 2
              return Order() == "3 1 2 " ? Problems{} : Problems{"started " + Order()};
            }),
            Problems{});
}

TEST(BootSelectedThenOthers, BootsTheChoiceThenTheEnabledOthersInBootOrder) {
  struct Case {
    UINT16 Selection;
    UINT8 EnterSetup;
    const char *Started;
  };
  // The order normalised: 3 1 2, then the disabled 4.
  const Case cases[] = {
      {0, 0, "3 1 2 "}, {2, 0, "2 3 1 "}, {1, 1, ""},  // setup was chosen instead
  };
  for (const Case &c : cases) {
    EXPECT_EQ(InFreshProcess([&] {
                BootBoard board;
                FourOptions(board);
                board.Start();
                BuildBootOptionList();
                gBootNowSelection = c.Selection;
                gEnterSetup = c.EnterSetup;
                BootSelectedThenOthers();
                return Order() == c.Started ? Problems{} : Problems{"started " + Order()};
              }),
              Problems{})
        << "selection " << c.Selection;
  }
}

TEST(BootSelectedThenOthers, AnEntryLeftOutOfTheOrderIsNotAFallBack) {
  EXPECT_EQ(InFreshProcess([] {
              BootBoard board;
              board.AddBootOption(1);
              board.AddBootOption(2);
              board.AddBootOption(3);
              board.Start();
              BuildBootOptionList();
              // The user disabled 2 in setup: the cached order holds a marker
              // in its place, while its option is still active.
              const UINT16 order[] = {1, 3, gDisabledBootMarker};
              SetVariableValue(static_cast<UINT32>(SetupVariableIndex::BootOrder), 0, sizeof(order), order);
              gBootNowSelection = 1;
              BootSelectedThenOthers();
              return Order() == "3 1 " ? Problems{} : Problems{"started " + Order()};
            }),
            Problems{});
}

}  // namespace
