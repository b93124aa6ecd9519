// The two text boot-device choosers: the "BBS MENU" box of the text screen
// (eight entries at a time, scroll marks, long names cut, hidden entries
// left out) and the post manager's menu with "Enter Setup"; and in both the
// entry shown under the highlight is the entry that boots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/boot/boot_launch.h"
#include "engine/core/boot/boot_now_list.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/boot_selected.h"
#include "engine/core/boot/handshake.h"
#include "engine/core/boot/post_menu_boot_popup.h"
#include "engine/core/boot/text_boot_popup.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/post_box_records.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

// These cells are where the tests expect the box to draw. Eight entries take rows 10 to 17, the up
// mark sits beside the first, and the down mark is looked for at row 18, one below the last.
constexpr UINTN kEntryColumn = 20;
constexpr UINTN kFirstEntryRow = 10;
constexpr UINTN kMarkColumn = 50;
constexpr CHAR16 kUpMark = 0x25B2;
constexpr CHAR16 kDownMark = 0x25BC;

// Reads a run of cells from one row and trims the blanks at its end. The screen is stored row
// after row, so column plus width must stay inside the row, or the text of the next one is read
// too.
std::u16string Cells(UINTN column, UINTN row, UINTN width) {
  std::u16string text;
  for (UINTN i = 0; i < width; ++i) text += gTextScreen->Characters[row * gScreenColumns + column + i];
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}
CHAR16 Cell(UINTN column, UINTN row) { return gTextScreen->Characters[row * gScreenColumns + column]; }
UINT8 Attribute(UINTN column, UINTN row) { return gTextScreen->Attributes[row * gScreenColumns + column]; }
// Keeps the low byte of each character, which is enough for the ASCII names in failure messages.
std::string Narrow(const std::u16string &text) { return std::string(text.begin(), text.end()); }

// Keys are queued before the chooser is called, because the chooser reads them itself and returns
// after the choice. A test therefore scripts the whole dialogue first and ends it with Enter or
// Esc.
void Key(BootBoard &board, UINT16 scan, CHAR16 character = 0) { board.Machine().TypeKey(scan, character); }

// Boot0001-000N named "Disk N" (entry 4's name 40 characters long), in
// "BootOrder" order; the boot-now list as a session lists it, with entry
// hidden (no name) left nameless.
void Options(BootBoard &board, UINT16 count) {
  std::vector<UINT16> order;
  for (UINT16 n = 1; n <= count; ++n) {
    std::u16string name = u"Disk " + std::u16string(1, static_cast<char16_t>(u'A' + n - 1));
    if (n == 4) name = u"Disk D with a very long descriptive name";
    // The name has three fixed zeros and one hexadecimal digit, so count may be 15 at most. Entry
    // 13 becomes Boot000D.
    board.SetVariable(u"Boot000" + std::u16string(1, u"0123456789ABCDEF"[n]), gEfiGlobalVariableGuid,
                      LoadOption(1, name, FilePath(n)));
    order.push_back(n);
  }
  std::vector<UINT8> bytes;
  for (UINT16 n : order) {
    // "BootOrder" holds 16-bit numbers with the low byte first. The high byte can be a plain zero
    // because count stays below 16.
    bytes.push_back(static_cast<UINT8>(n));
    bytes.push_back(0);
  }
  board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, bytes);
}

std::vector<BootNowEntry> gEntries;
// Takes the place of the session's own listing and needs the boot option list to be built first.
// The default of 0xFFFF matches no index here, so nothing is hidden.
void ListEntries(UINT32 hidden = 0xFFFF) {
  gEntries.clear();
  const UINT16 count = CountBootEntries();
  // A hidden entry keeps its place and its index and loses just its name. A position in this list
  // is thus still a position in the boot order.
  for (UINT16 n = 0; n < count; ++n) gEntries.push_back({n == hidden ? nullptr : GetBootNowOptionName(n, 0, TRUE), n});
  // The address is taken after the last push_back, since growing the vector may move its elements.
  // The vector is at namespace scope because the chooser reads it after this function has
  // returned.
  gBootNowList = gEntries.data();
  gBootNowCount = static_cast<UINT32>(gEntries.size());
}

// Gives the number of the first option started, counted from 1 as in Boot0001, whereas
// gBootNowSelection counts from 0.
std::string Started() { return gStarted.empty() ? "none" : std::to_string(gStarted.front().Number); }

TEST(TextBootDevicePopup, EightEntriesShowWithScrollMarksAndTheHighlightedOneBoots) {
  // The body runs in its own process, so the globals it changes do not reach other tests. It
  // returns its findings as text, and comparing them with an empty list prints all of them at once
  // when something is wrong.
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              Options(board, 13);
              board.Start();
              BuildBootOptionList();
              ListEntries(2);  // Disk C is hidden: twelve entries are listed
              // Eight Downs: the ninth listed entry (Disk J) comes up at the bottom.
              for (int i = 0; i < 8; ++i) Key(board, SCAN_DOWN);
              // Enter accepts the highlighted entry and ends the chooser.
              Key(board, SCAN_NULL, u'\r');
              ShowTextBootDevicePopup();
              if (Cells(30, 8, 8) != u"BBS MENU") problems.push_back("title " + Narrow(Cells(30, 8, 8)));
              // The twelve listed entries are A, B and D to M. Eight Downs lead to index 8, Disk
              // J, and the window moves just far enough to show it: indices 1 to 8, with Disk A
              // scrolled off the top. The long name is cut to 28 cells, 25 characters and three
              // dots.
              const std::u16string rows[] = {
                  u"Disk B", u"Disk D with a very long d...", u"Disk E", u"Disk F", u"Disk G", u"Disk H", u"Disk I",
                  u"Disk J"};
              for (UINTN row = 0; row < 8; ++row) {
                if (Cells(kEntryColumn, kFirstEntryRow + row, 28) != rows[row])
                  problems.push_back("row " + std::to_string(row) + ": " +
                                     Narrow(Cells(kEntryColumn, kFirstEntryRow + row, 28)));
                // The highlight is on the last visible row, and the other seven must have the
                // normal attribute, so a highlight left behind by scrolling is noticed.
                const UINT8 wanted = row == 7 ? 0x0F : 0x07;
                if (Attribute(kEntryColumn, kFirstEntryRow + row) != wanted)
                  problems.push_back("attribute of row " + std::to_string(row));
              }
              // Both marks are due here, as Disk A lies above the window and Disks K, L and M lie
              // below it.
              if (Cell(kMarkColumn, kFirstEntryRow) != kUpMark) problems.push_back("no up mark");
              if (Cell(kMarkColumn, kFirstEntryRow + 8) != kDownMark) problems.push_back("no down mark");
              // The characters are the left and right T-joins of a box, expected where the line
              // under the title meets the frame.
              if (Cell(17, 9) != 0x251C || Cell(51, 9) != 0x2524) problems.push_back("joins");
              // Disk J is entry 9 of the boot order (Disk C still counts).
              if (gBootNowSelection != 9) problems.push_back("selection " + std::to_string(gBootNowSelection));
              BootSelectedThenOthers();
              if (Started() != "10") problems.push_back("started " + Started());
              return problems;
            }),
            Problems{});
}

TEST(TextBootDevicePopup, TheFirstScreenShowsOnlyTheDownMarkAndEscChoosesNothing) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              Options(board, 12);
              board.Start();
              BuildBootOptionList();
              ListEntries();
              // An Up that wrapped round to the last entry would leave the highlight away from the
              // first row by the end of the script.
              Key(board, SCAN_UP);  // already on the first entry
              Key(board, SCAN_DOWN);
              Key(board, SCAN_UP);
              Key(board, SCAN_ESC);
              // Starting from 5 shows that Esc sets the selection to 0 and does not just leave it
              // as it was.
              gBootNowSelection = 5;
              ShowTextBootDevicePopup();
              // Eight of twelve entries fit, so there are four below the window and none above it.
              if (Cell(kMarkColumn, kFirstEntryRow) == kUpMark) problems.push_back("up mark on the first screen");
              if (Cell(kMarkColumn, kFirstEntryRow + 8) != kDownMark) problems.push_back("no down mark");
              if (Attribute(kEntryColumn, kFirstEntryRow) != 0x0F) problems.push_back("highlight left the first row");
              if (gBootNowSelection != 0) problems.push_back("selection " + std::to_string(gBootNowSelection));
              return problems;
            }),
            Problems{});
}

// The post manager's menu as the chooser fills it: the text of each item
// and the answer the test scripts (an item, or Esc).
struct MenuSeen {
  UINT16 Title = 0;
  UINT16 Legend = 0;
  std::vector<std::u16string> Items;
  std::vector<UINT16> Ids;
};
MenuSeen gMenu;
// The answer is a zero-based position among the menu's items, hidden ones included.
UINT16 gAnswerItem = 0;
EFI_STATUS gAnswerStatus = EFI_SUCCESS;

// Plays the post manager's menu: it records what the chooser passed in and answers with the
// scripted item and status. The item is written even when the status is an error, so a chooser
// that ignored the status would act on it.
EFI_STATUS EFIAPI ScriptedPostMenu(EFI_HANDLE hii, UINT16 title, UINT16 legend, PostMenuItem *items, UINT16 count,
                                   UINT16 *selection) {
  gMenu.Title = title;
  gMenu.Legend = legend;
  for (UINT16 i = 0; i < count; ++i) {
    gMenu.Ids.push_back(items[i].Text);
    // The text is looked up while the menu is open, as a real menu would do it, and the pool copy
    // is freed once the string is stored.
    CHAR16 *text = GetHiiStringCopy(static_cast<EFI_HII_HANDLE>(hii), items[i].Text, nullptr);
    gMenu.Items.push_back(text != nullptr ? reinterpret_cast<char16_t *>(text) : u"");
    if (text != nullptr) FreePool(text);
  }
  *selection = gAnswerItem;
  return gAnswerStatus;
}

TEST(PostMenuBootDevicePopup, TheChosenEntryBootsAndEnterSetupOpensSetupInstead) {
  struct Case {
    const char *What;
    UINT16 Item;
    EFI_STATUS Status;
    UINT16 Selection;
    UINT8 EnterSetup;
    const char *Started;
  };
  // With Disk B hidden the items are Disk A at 0, the hidden text at 1, Disk C at 2 and "Enter
  // Setup" at 3. Item 2 therefore boots number 3. Esc and a failing menu also deliver item 2, but
  // their status sends the selection to 0, and number 1 boots.
  const Case cases[] = {
      {"the second entry shown", 2, EFI_SUCCESS, 2, 0, "3"},
      {"Enter Setup", 3, EFI_SUCCESS, 0, 1, "none"},
      {"Esc", 2, EFI_ABORTED, 0, 0, "1"},
      {"the menu fails", 2, EFI_DEVICE_ERROR, 0, 0, "1"},
  };
  for (const Case &c : cases) {
    // The recorder appends to gMenu, so each case needs a fresh process; in a shared one the
    // second case would see eight items instead of four.
    EXPECT_EQ(InFreshProcess([&] {
                Problems problems;
                BootBoard board;
                Options(board, 3);
                board.Start();
                BuildBootOptionList();
                ListEntries(1);  // Disk B hidden: its item is the hidden text, its index kept
                gPostManagerProtocol.DisplayPostMenu = ScriptedPostMenu;
                gAnswerItem = c.Item;
                gAnswerStatus = c.Status;
                gEnterSetup = 0;
                // Neither 7 nor an untouched value is a valid outcome, so each case proves that
                // the chooser stored a selection.
                gBootNowSelection = 7;
                ShowPostMenuBootDevicePopup();
                // The size is compared first, which keeps the indexing that follows within the
                // vectors.
                if (gMenu.Items.size() != 4 || gMenu.Items[0] != u"Disk A" || gMenu.Ids[1] != kPostMenuHiddenText ||
                    gMenu.Items[2] != u"Disk C" || gMenu.Items[3] != u"Enter Setup")
                  problems.push_back("items");
                if (gMenu.Title != 78 || gMenu.Legend != 82) problems.push_back("title or legend");
                if (gBootNowSelection != c.Selection)
                  problems.push_back("selection " + std::to_string(gBootNowSelection));
                if (gEnterSetup != c.EnterSetup) problems.push_back("enter setup " + std::to_string(gEnterSetup));
                const sim::StoredVariable *flow = board.Variable(u"BootFlow", gBootFlowVariableGuid);
                // Whatever the answer, the variable must hold a 32-bit zero, four bytes, with boot
                // service access alone (attribute 2), so it is not kept across a reset.
                if (flow == nullptr || flow->Data != std::vector<UINT8>{0, 0, 0, 0} || flow->Attributes != 2)
                  problems.push_back("BootFlow not reset");
                // This also runs after "Enter Setup" was chosen, where it must start nothing
                // although the selection is 0, which on its own would mean the first entry.
                BootSelectedThenOthers();
                if (Started() != c.Started) problems.push_back("started " + Started());
                return problems;
              }),
              Problems{})
        << c.What;
  }
}

}  // namespace
