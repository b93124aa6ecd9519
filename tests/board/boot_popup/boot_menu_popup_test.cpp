// The boot menus of the setup: the pop-up of the setup's pages and the
// chooser of POST's boot menu list the entries a user may see, in boot
// order, and boot exactly the one whose name was chosen; Escape boots
// nothing.
#include <gtest/gtest.h>

#include "board/boot_popup/boot_menu_popup.h"
#include "board/boot_popup/post_boot_menu.h"
#include "engine/core/boot/boot_now_list.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/boot_selected.h"
#include "engine/core/boot/handshake.h"
#include "engine/core/cached_values.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "resources/setup_variables.h"
#include "tests/engine_boot/boot_machine.h"
#include "ui/runtime/dialogs/option_list_popup.h"
#include "ui/runtime/dialogs/option_list_state.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/node_items.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/timing/deferred_call.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

// Joins the numbers of the images started so far, each followed by a space, so starting 4 and then
// 3 gives "4 3 " and starting nothing gives "".
std::string Started() {
  std::string text;
  for (const StartedImage &image : gStarted) text += std::to_string(image.Number) + " ";
  return text;
}

constexpr UINT32 kActive = 1;
// Value 9 keeps the active bit beside the hidden one, so a list that leaves this option out does
// so because it is hidden and not because it is inactive.
constexpr UINT32 kHidden = 1 | 8;

// Boot0001-0004 in boot order 4 2 3 1, with 2 hidden: shown are 4, 3, 1,
// and the hidden one is moved last.
void Board(BootBoard &board) {
  board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid, LoadOption(kActive, u"One", FilePath(1)));
  board.SetVariable(u"Boot0002", gEfiGlobalVariableGuid, LoadOption(kHidden, u"Two", FilePath(2)));
  board.SetVariable(u"Boot0003", gEfiGlobalVariableGuid, LoadOption(kActive, u"Three", FilePath(3)));
  board.SetVariable(u"Boot0004", gEfiGlobalVariableGuid, LoadOption(kActive, u"Four", FilePath(4)));
  // The numbers in this order are the digits of the Boot#### names above, not indexes.
  board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({4, 2, 3, 1}));
}

// The walk goes over the whole tree, and the null check below keeps the first list met. Null comes
// back when no node carries a list.
BoardListRecord *ListOf(SetupNode *root) {
  BoardListRecord *found = nullptr;
  ForEachNode(root, [&](SetupNode *node) {
    if (found == nullptr) found = BoardListOf(node->Item);
  });
  return found;
}

constexpr INT32 kInfoPopupHelpNode = 27;  // the option list's help line

// The help line of the shown option list, and the keys' legend it should be.
std::string Narrow(const CHAR16 *text) {
  std::string narrow;
  // Each character is cut down to one byte, which suits plain ASCII text. A null pointer gives an
  // empty string.
  for (; text != nullptr && *text != 0; ++text) narrow += static_cast<char>(*text);
  return narrow;
}
// A missing node gives a text of its own, so the comparison with Legend() fails with a readable
// reason instead of a null access.
std::string HelpShown() {
  SetupNode *help = FindNodeById(OptionListPopupNode(), kInfoPopupHelpNode);
  if (help == nullptr) return "no help line";
  DisplayBlock text = GetItemDisplayData(help->Item);
  std::string shown = Narrow(reinterpret_cast<const CHAR16 *>(text.Data));
  // The display data is pool memory that the caller owns. It is freed only after Narrow has copied
  // the characters out.
  FreePool(text.Data);
  return shown;
}
// Reads the expected text from the string package, so the test compares against the resource and
// not against a copied literal.
std::string Legend() {
  PoolPtr<CHAR16> legend(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::BootMenuLegend), nullptr));
  return Narrow(legend.get());
}

// Runs in the next turn of a modal loop, then ends it.
class InModal : public CDeferredCall {
 public:
  std::function<void()> Step;
  bool Ran = false;
  void Run() override {
    Ran = true;
    if (Step) Step();
    // Set even when Step is empty. Without it the modal loop that runs this call would go on and
    // the function under test would not return.
    GetEventLoop()->ModalQuit = true;
  }
};

// Each choice runs in its own process, since a boot changes globals such as gStarted and
// gBootMenuPopupNode that the next case must find untouched.
TEST(BootMenuPopup, ListsTheShownEntriesInBootOrderAndBootsTheRowChosen) {
  struct Case {
    INT32 Choice;
    const char *Started;
  };
  // The rows shown are Four, Three and One, so 0 to 2 are valid. Choice 3 is one past the last
  // row, and both it and the negative values must start nothing.
  const Case cases[] = {{0, "4 "}, {1, "3 "}, {2, "1 "}, {-2, ""}, {3, ""}, {-7, ""}};
  for (const Case &c : cases) {
    // The lambda gathers its failures as strings and hands them back. The outer comparison with an
    // empty list is what makes the test fail and prints them.
    EXPECT_EQ(InFreshProcess([&] {
                Problems problems;
                BootBoard board;
                Board(board);
                board.Start();
                BuildBootOptionList();
                // The hidden option back between the others, as a setup
                // page may leave the cached order.
                const UINT16 order[] = {4, 2, 3, 1};
                // Only the cached order is replaced here. The pop-up therefore has to skip the
                // hidden option 2 by itself and cannot rely on its having been moved last.
                SetVariableValue(static_cast<UINT32>(SetupVariableIndex::BootOrder), 0, sizeof(order), order);
                SetupNode page;
                // The page open before the pop-up, to which every choice must return, including
                // those that boot nothing.
                gCurrentFormPageNode = &page;
                OpenBootMenuPopup();
                if (gBootMenuPopupNode == nullptr || gLastShownPageNode != gBootMenuPopupNode)
                  return Problems{"pop-up not shown"};
                BoardListRecord *list = ListOf(gBootMenuPopupNode);
                if (list == nullptr || list->Callback == nullptr) return Problems{"no list"};
                // The list has a single callback for two jobs: the fill value asks it to write the
                // rows, and other values are taken as the user's choice. Count and Texts are read
                // only after the fill.
                INT32 fill = kBoardListFill;
                list->Callback(nullptr, &fill);
                std::u16string names;
                for (UINT32 i = 0; i < list->Count; ++i) names += std::u16string(list->Texts[i]) + u",";
                if (names != u"Four,Three,One,") problems.push_back("rows differ");
                // Passed by address, as the fill value was. A choice of 1 selects the second shown
                // row, Three, so image 3 is expected.
                INT32 choice = c.Choice;
                list->Callback(nullptr, &choice);
                // A single number is expected for a valid row: this pop-up boots the chosen entry
                // and does not go on to the others, unlike the POST menu tested below.
                if (Started() != c.Started) problems.push_back("started " + Started());
                if (gLastShownPageNode != &page) problems.push_back("not back on the page");
                return problems;
              }),
              Problems{})
        << "choice " << c.Choice;
  }
}

// The only option is hidden and no BootOrder is stored, so the list of shown entries is empty.
TEST(BootMenuPopup, WithNothingToBootOnlyAMessageShows) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.SetVariable(u"Boot0002", gEfiGlobalVariableGuid, LoadOption(kHidden, u"Two", FilePath(2)));
              board.Start();
              BuildBootOptionList();
              SetupNode page;
              gCurrentFormPageNode = &page;
              // Set beforehand so that the check at the end can tell that the message left the
              // shown page as it was.
              gLastShownPageNode = &page;
              auto *box = new InModal();
              // Posted before the pop-up is opened, because OpenBootMenuPopup returns only after
              // the message's modal loop has ended, and this call is what ends it.
              box->Post();
              OpenBootMenuPopup();
              // Ran is true only if a loop turned during OpenBootMenuPopup, which is the sign that
              // a message was shown. It is read before the reference is released.
              if (!box->Ran) problems.push_back("no message box");
              box->Release();
              if (gBootMenuPopupNode != nullptr) problems.push_back("a pop-up was built");
              if (gLastShownPageNode != &page) problems.push_back("not back on the page");
              if (!gStarted.empty()) problems.push_back("started " + Started());
              return problems;
            }),
            Problems{});
}

// Covers the whole way from the prepared session through the chosen row to the boot attempts that
// follow it.
TEST(PostBootMenu, TheRowChosenIsTheEntryBootedAndTheLastRowEntersSetup) {
  struct Case {
    UINT32 Row;  // among the rows shown: Four, Three, One, Enter Setup
    // Index of the chosen entry among the shown ones. The setup row leaves it at 0, the same as
    // the first entry, so only EnterSetup tells these two apart.
    UINT16 Selection;
    UINT8 EnterSetup;
    const char *Started;
  };
  // The hidden option goes last in boot order; the fall-back still tries
  // it, as the firmware's own boot does.
  const Case cases[] = {{0, 0, 0, "4 3 1 2 "}, {1, 1, 0, "3 4 1 2 "}, {2, 2, 0, "1 4 3 2 "}, {3, 0, 1, ""}};
  for (const Case &c : cases) {
    EXPECT_EQ(InFreshProcess([&] {
                Problems problems;
                BootBoard board;
                Board(board);
                board.Start();
                BuildBootOptionList();
                // The session has to be prepared before the chooser is shown. A failure ends the
                // case here, as the later steps would have nothing to work on.
                if (PrepareBootNowSession() != EFI_SUCCESS) return Problems{"no session"};
                // Cleared so that a 1 found later can come only from the row chosen in the
                // chooser.
                gEnterSetup = 0;
                auto *pick = new InModal();
                // Runs inside ShowBootOptionPopup, while the option list is on screen. The
                // captures by reference hold because the call returns before this scope ends.
                pick->Step = [&] {
                  if (HelpShown() != Legend()) problems.push_back("help " + HelpShown());
                  if (!ChooseOptionListRow(c.Row)) problems.push_back("no such row");
                };
                // Has to be queued before the next call, which blocks until the modal loop quits.
                pick->Post();
                const EFI_STATUS status = ShowBootOptionPopup();
                pick->Release();
                if (status != EFI_SUCCESS) problems.push_back("status");
                if (gBootNowSelection != c.Selection)
                  problems.push_back("selection " + std::to_string(gBootNowSelection));
                if (gEnterSetup != c.EnterSetup) problems.push_back("enter setup");
                // The started images return, so the chosen entry is followed by the rest in boot
                // order. Row 1 gives 3 first, then 4, 1 and 2. With setup chosen, nothing may
                // start.
                BootSelectedThenOthers();
                if (Started() != c.Started) problems.push_back("started " + Started());
                return problems;
              }),
              Problems{})
        << "row " << c.Row;
  }
}

}  // namespace

namespace {

// One boot option for a device type stands for several disks here, so rows and boot options no
// longer match one to one.
TEST(BootMenuPopup, ALegacyGroupGivesARowForEachDeviceAndTheRowsDeviceBootsFirst) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              constexpr UINT16 kHdd = 2;
              // Three entries of the same type fill the table, with indexes 0, 1 and 2. The group
              // below refers to these indexes.
              board.InstallLegacyBios({kHdd, kHdd, kHdd});
              board.SetVariable(u"Boot0004", gEfiGlobalVariableGuid, LoadOption(1, u"Hard disks", LegacyPath(kHdd)));
              board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid, LoadOption(1, u"One", FilePath(1)));
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({4, 1}));
              // One group of the three disks in table order: its length, then the entries.
              std::vector<UINT8> group = {kHdd, 0, 0, 0};
              // The length 8 counts its own two bytes and the three two-byte indexes after it.
              // With the four bytes of the type in front, the group takes 12 bytes.
              const std::vector<UINT8> entries = U16s({8, 0, 1, 2});
              group.insert(group.end(), entries.begin(), entries.end());
              board.SetVariable(u"LegacyDevOrder", gLegacyDevOrderGuid, group);
              board.Start();
              BuildBootOptionList();
              SetupNode page;
              gCurrentFormPageNode = &page;
              OpenBootMenuPopup();
              BoardListRecord *list = ListOf(gBootMenuPopupNode);
              if (list == nullptr) return Problems{"no list"};
              INT32 fill = kBoardListFill;
              list->Callback(nullptr, &fill);
              // Boot0004 unfolds into three disk rows and Boot0001 adds one, which makes four.
              if (list->Count != 4) problems.push_back("rows " + std::to_string(list->Count));
              // Row 2 is the third disk, because the group comes first in the boot order and keeps
              // its own order of indexes.
              INT32 third = 2;
              list->Callback(nullptr, &third);
              // The chosen disk boots first; as each boot returns, the group's two further disks follow.
              if (gLegacy->Boots.size() != 3)
                problems.push_back("legacy boots " + std::to_string(gLegacy->Boots.size()));
              // Priority 0 is the first to be tried, so the choice must have moved table entry 2
              // ahead of entries 0 and 1.
              if (gLegacy->Table[2].BootPriority != 0) problems.push_back("the third disk does not boot first");
              // The attempts stay within the legacy group; the file option One is not started
              // after the disks have returned.
              if (!gStarted.empty()) problems.push_back("started " + Started());
              return problems;
            }),
            Problems{});
}

}  // namespace
