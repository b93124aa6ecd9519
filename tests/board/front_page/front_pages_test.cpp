// The front page, the boot priority page and the BBS menu on a booted
// board: the button order kept in "FPLayoutOrder", the boot entries each
// list shows and what a drop or a choice does with them.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/actions/boot_priority_order.h"
#include "board/actions/confirm_actions.h"
#include "board/actions/confirmations.h"
#include "board/front_page/boot_entry_list.h"
#include "board/front_page/boot_option_class.h"
#include "board/front_page/front_page_order.h"
#include "board/front_page/front_pages.h"
#include "board/front_page/front_pages_layout.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/cached_values.h"
#include "engine/core/order_markers.h"
#include "engine/forms/formsets/formset_loader.h"
#include "platform/memory.h"
#include "resources/setup_variables.h"
#include "tests/engine_boot/boot_machine.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;
constexpr UINT32 kActive = 1;
constexpr UINT32 kHidden = 1 | 8;
constexpr UINT32 kBootOrder = static_cast<UINT32>(SetupVariableIndex::BootOrder);

std::vector<UINT8> Bytes(std::initializer_list<UINT16> rows) { return U16s(rows); }

TEST(FrontPageOrder, OnlyAnOrderNamingEachButtonOnceIsUsed) {
  EXPECT_EQ(ParseFrontPageOrder(Bytes({7, 5, 6, 8, 9})), (FrontPageOrder{7, 5, 6, 8, 9}));
  const std::vector<std::vector<UINT8>> refused = {
      Bytes({3, 5, 6, 8, 9}),     // a row outside the strip
      Bytes({5, 5, 6, 8, 9}),     // a button twice
      Bytes({5, 6, 7, 8}),        // too short
      Bytes({5, 6, 7, 8, 9, 9}),  // too long
      Bytes({5, 6, 7, 8, 10}),    // past the table
  };
  for (const auto &bytes : refused) EXPECT_EQ(ParseFrontPageOrder(bytes), std::nullopt);
}

std::vector<INT32> StripButtons() {
  std::vector<INT32> ids;
  SetupNode *strip = FindNodeById(gFrontPageNode, static_cast<INT32>(FrontNode::Strip));
  for (SetupNode *b = strip != nullptr ? strip->FirstChild : nullptr; b != nullptr; b = b->Next)
    ids.push_back(b->NodeId);
  return ids;
}

constexpr INT32 kEnter = static_cast<INT32>(FrontNode::EnterSetup);
constexpr INT32 kLeave = static_cast<INT32>(FrontNode::Leave);
constexpr INT32 kShell = static_cast<INT32>(FrontNode::Shell);
constexpr INT32 kPriority = static_cast<INT32>(FrontNode::BootPriority);
constexpr INT32 kPopup = static_cast<INT32>(FrontNode::BootPopup);

TEST(FrontPage, ButtonsFollowTheStoredOrderAndAFirstStartStoresTheTableOrder) {
  struct Case {
    const char *Name;
    std::vector<UINT8> Stored;  // rows, two bytes each
    std::vector<INT32> Shown;
    std::vector<UINT8> StoredAfter;  // once the order is written with nothing dragged
    bool Rewritten;                  // by the page, with the order's attributes
  };
  const Case cases[] = {
      {"a stored order",
       Bytes({7, 5, 6, 8, 9}),
       {kShell, kEnter, kLeave, kPriority, kPopup},
       Bytes({7, 5, 6, 8, 9}),
       false},
      {"a bad order: the table's",
       Bytes({3, 5, 6, 8, 9}),
       {kEnter, kLeave, kShell, kPriority, kPopup},
       Bytes({5, 6, 7, 8, 9}),
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([&c] {
                BootBoard board;
                board.SetVariable(kFrontPageOrderName, kFrontPageOrderGuid, c.Stored);
                board.Start();
                BuildFrontPageLayout();
                if (StripButtons() != c.Shown) return Problems{"shown in another order"};
                WriteFrontPageOrder();
                const sim::StoredVariable *stored = board.Variable(kFrontPageOrderName, kFrontPageOrderGuid);
                if (stored == nullptr || stored->Data != c.StoredAfter) return Problems{"stored another order"};
                if (c.Rewritten && stored->Attributes != kFrontPageOrderAttributes) return Problems{"attributes"};
                return Problems{};
              }),
              Problems{});
  }
}

TEST(FrontPage, ADroppedOrderIsStoredAtTheNextSave) {
  EXPECT_EQ(InFreshProcess([] {
              BootBoard board;
              board.SetVariable(kFrontPageOrderName, kFrontPageOrderGuid, Bytes({5, 6, 7, 8, 9}));
              board.Start();
              BuildFrontPageLayout();
              // The strip re-chains its buttons: the shell's moves first.
              SetupNode *strip = FindNodeById(gFrontPageNode, static_cast<INT32>(FrontNode::Strip));
              SetupNode *shell = FindNodeById(gFrontPageNode, kShell);
              RemoveChildNode(strip, shell);
              InsertChildAfter(strip, nullptr, shell);
              WidgetEventRecord drop{WidgetEvent::Activate};
              FrontPageStripCallback(strip->Item, nullptr, strip->Item->Kind, &drop);
              WriteFrontPageOrder();
              const sim::StoredVariable *stored = board.Variable(kFrontPageOrderName, kFrontPageOrderGuid);
              if (stored == nullptr || stored->Data != Bytes({7, 5, 6, 8, 9})) return Problems{"drop not stored"};
              if (gFrontPageOrder.Held) return Problems{"order still held"};
              return Problems{};
            }),
            Problems{});
}

// Boot0000-0005: 0 a legacy CD-ROM, 1 a UEFI disk, 2 hidden, 3 USB, 4 and
// 5 plain files; the cache holds 4 disabled (its marker).
void Board(BootBoard &board) {
  board.SetVariable(u"Boot0000", gEfiGlobalVariableGuid, LoadOption(kActive, u"Disc", LegacyPath(3)));
  board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid, LoadOption(kActive, u"One", FilePath(1)));
  board.SetVariable(u"Boot0002", gEfiGlobalVariableGuid, LoadOption(kHidden, u"Two", FilePath(2)));
  board.SetVariable(u"Boot0003", gEfiGlobalVariableGuid, LoadOption(kActive, u"Stick", LegacyPath(5)));
  board.SetVariable(u"Boot0004", gEfiGlobalVariableGuid, LoadOption(kActive, u"Four", FilePath(4)));
  board.SetVariable(u"Boot0005", gEfiGlobalVariableGuid, LoadOption(kActive, u"Five", FilePath(5)));
  board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({0, 1, 2, 3, 4, 5}));
}

std::vector<UINT16> Listed(SetupNode *list) {
  std::vector<UINT16> numbers;
  for (SetupNode *e = list != nullptr ? list->FirstChild : nullptr; e != nullptr; e = e->Next) {
    BootEntryRecord record;
    CopyMem(&record, e->Item->BoardData, sizeof(record));
    numbers.push_back(record.OptionNumber);
  }
  return numbers;
}

TEST(BootPriorityPage, ListsTheShownEntriesAndADropReordersOnlyThem) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              Board(board);
              board.Start();
              BuildBootOptionList();
              const UINT16 cached[] = {0, 1, 2, 3, gDisabledBootMarker, 5};
              SetVariableValue(kBootOrder, 0, sizeof(cached), cached);
              BuildBootPriorityPage();
              SetupNode *list = FindNodeById(gBootPriorityPageNode, static_cast<INT32>(PriorityNode::List));
              if (Listed(list) != std::vector<UINT16>{0, 1, 3, 5}) problems.push_back("listed entries differ");
              // Each entry's picture follows its kind.
              std::vector<INT32> looks;
              for (SetupNode *e = list->FirstChild; e != nullptr; e = e->Next) looks.push_back(e->NodeId);
              const std::vector<INT32> expected = {
                  static_cast<INT32>(PriorityNode::OpticalEntry), static_cast<INT32>(PriorityNode::DiskEntry),
                  static_cast<INT32>(PriorityNode::UsbEntry), static_cast<INT32>(PriorityNode::DiskEntry)};
              if (looks != expected) problems.push_back("pictures differ");
              // Drag Boot0005 to the top.
              SetupNode *last = list->FirstChild->Next->Next->Next;
              RemoveChildNode(list, last);
              InsertChildAfter(list, nullptr, last);
              WidgetEventRecord drop{WidgetEvent::Activate};
              BootPriorityListCallback(list->Item, nullptr, list->Item->Kind, &drop);
              std::vector<UINT16> pending(gPendingBootOrder.Size / sizeof(UINT16));
              if (gPendingBootOrder.Order)
                CopyMem(pending.data(), gPendingBootOrder.Order.get(), gPendingBootOrder.Size);
              if (pending != std::vector<UINT16>{5, 0, 2, 1, gDisabledBootMarker, 3})
                problems.push_back("pending order differs");
              return problems;
            }),
            Problems{});
}

TEST(BootOptionClass, PicturesFollowTheFirstNodeOfThePath) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              Board(board);
              board.SetVariable(u"Boot0006", gEfiGlobalVariableGuid, LoadOption(kActive, u"Floppy", LegacyPath(1)));
              board.Start();
              BuildBootOptionList();
              const std::pair<UINT16, BootOptionClass> cases[] = {
                  {0, BootOptionClass::Optical},  {3, BootOptionClass::Usb},         {6, BootOptionClass::Floppy},
                  {1, BootOptionClass::HardDisk}, {0x77, BootOptionClass::HardDisk},  // no such option
              };
              for (auto [number, kind] : cases)
                if (ClassifyBootOption(number) != kind) problems.push_back("option " + std::to_string(number));
              return problems;
            }),
            Problems{});
}

TEST(BbsMenu, ShowsNoHiddenEntryAndBootsExactlyTheOneChosen) {
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(InFreshProcess([row] {
                Problems problems;
                BootBoard board;
                board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid, LoadOption(kActive, u"One", FilePath(1)));
                board.SetVariable(u"Boot0002", gEfiGlobalVariableGuid, LoadOption(kHidden, u"Two", FilePath(2)));
                board.SetVariable(u"Boot0003", gEfiGlobalVariableGuid, LoadOption(kActive, u"Three", FilePath(3)));
                board.SetVariable(u"Boot0004", gEfiGlobalVariableGuid, LoadOption(kActive, u"Four", FilePath(4)));
                board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({4, 2, 3, 1}));
                board.Start();
                BuildBootOptionList();
                SetupNode page;
                gCurrentFormPageNode = &page;
                BuildBootPopupMenu();
                SetupNode *list = FindNodeById(gBootPopupNode, static_cast<INT32>(PopupNode::List));
                std::vector<SetupNode *> rows;
                for (SetupNode *e = list != nullptr ? list->FirstChild : nullptr; e != nullptr; e = e->Next)
                  rows.push_back(e);
                if (rows.size() != 3) return Problems{"rows: " + std::to_string(rows.size())};
                if (row >= 3) return problems;
                WidgetEventRecord activate{WidgetEvent::Activate};
                BootPopupEntryCallback(rows[row]->Item, nullptr, rows[row]->Item->Kind, &activate);
                const UINT16 expected[] = {4, 3, 1};
                if (gStarted.size() != 1 || gStarted[0].Number != expected[row])
                  problems.push_back("booted the wrong entry");
                if (gLastShownPageNode != &page) problems.push_back("not back on the page");
                return problems;
              }),
              Problems{})
        << "row " << row;
  }
}

int gShellRuns = 0;
EFI_STATUS EFIAPI ShellImage(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  ++gShellRuns;
  return EFI_SUCCESS;
}

// With the firmware volume's shell and without any: either way the page
// comes back.
TEST(FrontPage, ShellLaunchRunsTheShellAndComesBackToThePage) {
  for (const bool shell : {true, false}) {
    EXPECT_EQ(InFreshProcess([shell] {
                BootBoard board;
                if (shell) board.Machine().RegisterImageEntry(kShellFileGuid, ShellImage);
                board.Start();
                SetupNode page;
                gCurrentFormPageNode = &page;
                WidgetEventRecord activate{WidgetEvent::Activate};
                LaunchShellButton(nullptr, nullptr, 0, &activate);
                Problems problems;
                if (gShellRuns != (shell ? 1 : 0)) problems.push_back("shell runs: " + std::to_string(gShellRuns));
                if (gLastShownPageNode != &page) problems.push_back("not back on the page");
                return problems;
              }),
              Problems{})
        << (shell ? "with" : "without") << " a shell";
  }
}

// The front page's buttons open their pages; the confirmations those
// pages ask for come back to the front page, and only Leave ends the run.
TEST(FrontPage, ButtonsOpenTheirPagesAndTheirConfirmationsComeBack) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              Board(board);
              board.Start();
              BuildBootOptionList();
              BuildFrontPages();
              if (gFrontPageNode == nullptr || gBootPriorityPageNode == nullptr || gBootPopupNode == nullptr)
                return Problems{"pages not built"};
              WidgetEventRecord activate{WidgetEvent::Activate};
              ShowBootPriorityButton(nullptr, nullptr, 0, &activate);
              if (gLastShownPageNode != gBootPriorityPageNode) problems.push_back("priority page not shown");
              // Boot0003 dragged above Boot0000; Cancel stays, Ok writes and goes back.
              SetupNode *list = FindNodeById(gBootPriorityPageNode, static_cast<INT32>(PriorityNode::List));
              SetupNode *usb = list->FirstChild->Next->Next;
              RemoveChildNode(list, usb);
              InsertChildAfter(list, nullptr, usb);
              BootPriorityListCallback(list->Item, nullptr, list->Item->Kind, &activate);
              ConfirmationCancel(static_cast<UINT32>(BoardAction::WriteBootOrder));
              if (gLastShownPageNode != gBootPriorityPageNode) problems.push_back("cancel left the priority page");
              ConfirmationOk(static_cast<UINT32>(BoardAction::WriteBootOrder));
              const sim::StoredVariable *order = board.Variable(u"BootOrder", gEfiGlobalVariableGuid);
              // The engine's save stores the hidden option after the shown ones.
              if (order == nullptr || order->Data != U16s({3, 0, 1, 4, 5, 2}))
                problems.push_back("BootOrder not written");
              if (gLastShownPageNode != gFrontPageNode || gCurrentFormPageNode != gFrontPageNode)
                problems.push_back("not back on the front page after the boot order");

              ShowBootPopupButton(nullptr, nullptr, 0, &activate);
              if (gLastShownPageNode != gBootPopupNode) problems.push_back("BBS menu not shown");
              ConfirmationCancel(static_cast<UINT32>(BoardAction::BackToFrontPage));
              if (gLastShownPageNode != gBootPopupNode) problems.push_back("cancel left the BBS menu");
              ConfirmationOk(static_cast<UINT32>(BoardAction::BackToFrontPage));
              if (gLastShownPageNode != gFrontPageNode) problems.push_back("not back from the BBS menu");

              // Esc's question on the setup pages: Ok comes to the front page, the run goes on.
              SetupNode setupPage;
              gCurrentFormPageNode = &setupPage;
              ConfirmationOk(static_cast<UINT32>(BoardAction::LeaveToFrontPage));
              if (gCurrentFormPageNode != gFrontPageNode) problems.push_back("leaving did not reach the front page");
              if (GetEventLoop()->Quit) problems.push_back("leaving to the front page ended the run");
              LeaveSetupButton(nullptr, nullptr, 0, &activate);
              if (!GetEventLoop()->Quit) problems.push_back("Leave did not end the run");
              return problems;
            }),
            Problems{});
}

// A run for a caller of SendForm has no front page: Esc's Ok on its form
// ends the run, back to the caller.
TEST(FrontPage, ASendFormRunHasNoFrontPageToLeaveTo) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.Start();
              RegisterFrontPages();
              gBoardPages.BuildFrontPages();
              if (gFrontPageNode == nullptr) problems.push_back("no front page in an ordinary run");
              gInSendForm = true;
              gBoardPages.BuildFrontPages();
              if (gFrontPageNode != nullptr || gBootPriorityPageNode != nullptr || gBootPopupNode != nullptr)
                problems.push_back("pages kept for SendForm");
              SetupNode form;
              gCurrentFormPageNode = &form;
              ConfirmationOk(static_cast<UINT32>(BoardAction::LeaveToFrontPage));
              if (!GetEventLoop()->Quit) problems.push_back("leaving the form did not end the run");
              gInSendForm = false;
              return problems;
            }),
            Problems{});
}

}  // namespace
