// The post manager's text boxes driven by typed keys: the edit field, the
// pick list, and the message box, text entry box and post menu as another
// driver calls them, also from TPL_CALLBACK.
#include <cstring>
#include <deque>
#include <functional>

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/popup_edit_control.h"
#include "engine/forms/text/popup_sel_control.h"
#include "engine/forms/text/post_boxes.h"
#include "engine/forms/text/screen_flush.h"
#include "reference_board/key_code/key_code.h"
#include "tests/engine_text/text_screen_test.h"
#include "tests/firmware/hii.h"

namespace {

// Runs the edit field and pick list directly, and the message, entry, menu and info boxes through
// the calls other drivers use. Those calls block until a key ends them, except the info boxes, so
// a test queues its keys first and an idle handler types one whenever the machine waits. The keys
// come back to the box through a key-code service installed on the text input handle. Many cases
// run twice, at the normal level and at TPL_CALLBACK, and expect the same result.
struct Key {
  UINT16 Scan = 0;
  CHAR16 Char = 0;
};
constexpr Key kEnter{0, u'\r'};
constexpr Key kEsc{SCAN_ESC, 0};
constexpr Key kUp{SCAN_UP, 0};
constexpr Key kDown{SCAN_DOWN, 0};
constexpr Key kF5{SCAN_F5, 0};

// Strings of a package list registered for the engine: id i+1 is texts[i].
const std::vector<std::u16string> kTexts = {u"Menu", u"Alpha", u"Beta", u"Gamma", u"Name", u"Code", u"Title"};
// The values follow the order of kTexts, starting at 1, so a new text needs its name at the same
// place here. In a menu item, text id 0 makes a separator and id 1 marks a hidden item, so kMenu
// serves only as a title.
enum : UINT16 { kMenu = 1, kAlpha, kBeta, kGamma, kName, kCode, kTitle };

// The key-code service the boxes read keys through, over this machine's
// extended text input. The fixture keeps its own: the board module keeps
// one for the life of the process, bound to the first machine it saw.
struct FixtureKeyCode {
  CORE_KEY_CODE_PROTOCOL Protocol{ReadKey, nullptr};  // first: ReadKey finds the rest from it
  // SetUp fills this in before the protocol is installed, since ReadKey uses it without a check.
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *Input = nullptr;

  static EFI_STATUS EFIAPI ReadKey(CORE_KEY_CODE_PROTOCOL *self, KeyRecord *key) {
    auto *service = reinterpret_cast<FixtureKeyCode *>(self);
    EFI_KEY_DATA data{};
    const EFI_STATUS status = service->Input->ReadKeyStrokeEx(service->Input, &data);
    // An error, such as no key waiting, is passed on and leaves the caller's record as it was.
    if (EFI_ERROR(status)) return status;
    *key = board::MakeKeyRecord(data);
    return EFI_SUCCESS;
  }
};

class PostBoxes : public TextScreenTest {
 protected:
  void SetUp() override {
    TextScreenTest::SetUp();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    // Set after LocateHiiProtocols so that the fixture's font is the one left in the global.
    gHiiFont = font_.Protocol();
    sim::StringPackage package;
    package.Language = "en-US";
    for (size_t i = 0; i < kTexts.size(); ++i) package.Strings[static_cast<EFI_STRING_ID>(i + 1)] = kTexts[i];
    std::vector<UINT8> strings = sim::BuildStringPackage(package);
    // A package list begins with a 20-byte header: a 16-byte GUID, then a 32-bit length at offset
    // 16. The string package follows it directly.
    std::vector<UINT8> list(20, 0);
    list.insert(list.end(), strings.begin(), strings.end());
    // The end package that closes a list is a bare header: a 24-bit length of 4, then type 0xDF.
    const UINT8 end[4] = {4, 0, 0, 0xDF};
    list.insert(list.end(), end, end + 4);
    const UINT32 length = static_cast<UINT32>(list.size());
    // The length covers header, strings and end package, so it can be written only after all of
    // them are in place.
    std::memcpy(&list[16], &length, 4);
    ASSERT_EQ(
        gHiiDatabase->NewPackageList(gHiiDatabase, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data()),
                                     nullptr, &gEngineHiiHandle),
        EFI_SUCCESS);
    EFI_HANDLE console = Machine().AttachTextInput();
    ASSERT_EQ(
        BS()->HandleProtocol(console, &gEfiSimpleTextInputExProtocolGuid, reinterpret_cast<void **>(&keyCode_.Input)),
        EFI_SUCCESS);
    // Waiting on this service means waiting on the console's own key event. The field is filled
    // before the install, so whoever finds the protocol can already wait on it.
    keyCode_.Protocol.WaitForKey = keyCode_.Input->WaitForKeyEx;
    ASSERT_EQ(
        BS()->InstallProtocolInterface(&console, &gCoreKeyCodeProtocolGuid, EFI_NATIVE_INTERFACE, &keyCode_.Protocol),
        EFI_SUCCESS);
    // One key each time the boxes wait, as a person types.
    Machine().SetIdleHandler([this] {
      // An empty queue types nothing, so a script has to end with a key that closes its box.
      if (keys_.empty()) return;
      Machine().TypeKey(keys_.front().Scan, keys_.front().Char);
      keys_.pop_front();
    });
  }
  void TearDown() override {
    gEngineHiiHandle = nullptr;
    TextScreenTest::TearDown();
  }
  void Type(std::initializer_list<Key> keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  void TypeText(const char16_t *text) {
    for (; *text != 0; ++text) keys_.push_back({0, *text});
  }
  // Runs call at TPL_CALLBACK, as a notify function of another driver would.
  EFI_STATUS AtCallback(const std::function<EFI_STATUS()> &call) {
    const EFI_TPL old = BS()->RaiseTPL(TPL_CALLBACK);
    const EFI_STATUS status = call();
    // Checked before RestoreTPL, which would hide a level that the call had left changed.
    EXPECT_EQ(Machine().CurrentTpl(), TPL_CALLBACK) << "the caller's level comes back";
    BS()->RestoreTPL(old);
    return status;
  }
  static KeyRecord Record(Key key) { return KeyRecord{key.Scan, key.Char, 0, 0, {}}; }

  std::deque<Key> keys_;
  FixtureKeyCode keyCode_;
};

// Traces a field of three characters: "abcdefgh" is cut to "abc", then the text is set to "ab".
// Typing c fills the field and d is dropped. Esc returns to "ab", the text as it was set before
// typing began, not to the earlier "abc".
TEST_F(PostBoxes, EditCutsLongTextsMasksAndPutsBackOnEsc) {
  PopupEditControl edit;
  ASSERT_EQ(edit.Setup(u"Password", 3), EFI_SUCCESS);
  ASSERT_EQ(edit.SetText(u"abcdefgh"), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(edit.Text()), u"abc") << "a text longer than the field is cut";
  edit.SetMasked(1);
  ASSERT_EQ(edit.SetText(u"ab"), EFI_SUCCESS);
  ActionObject action;
  for (Key key : {Key{0, u'c'}, Key{0, u'd'}}) {
    action.SetKey(Record(key));
    edit.HandleAction(action);
  }
  EXPECT_EQ(std::u16string(edit.Text()), u"abc") << "a full field takes no more";
  edit.Draw();
  // Masking changes only what is drawn, as Text still returned "abc" above. The fourth cell is
  // read to show that no further asterisk follows.
  EXPECT_EQ(BufferRow(edit.Row() + 1, edit.Column() + 1, 4), u"*** ");
  action.SetKey(Record(kEsc));
  edit.HandleAction(action);
  EXPECT_EQ(std::u16string(edit.Text()), u"ab") << "Esc gives back the text before the first change";
}

TEST_F(PostBoxes, ListPassesSeparatorsAndDisabledItemsAndStopsAfterALap) {
  struct Case {
    const char *Name;
    std::vector<std::pair<UINT16, PostMenuItemKind>> Items;
    UINT16 Start;
    Key Press;
    UINT16 Expected;
  };
  using K = PostMenuItemKind;
  // In the four-item lists, index 1 is a separator and index 2 is disabled, so Down from 0 lands
  // on 3 and Up from 3 lands on 0. In the wrapping case, Down from 2 passes the disabled item 0
  // and stops at 1. Where no item can be chosen, the search has to end after one lap and leave the
  // selection at 0, although that item is disabled itself.
  const std::vector<Case> cases = {
      {"down over separator and disabled",
       {{kAlpha, K::Normal}, {0, K::Normal}, {kBeta, K::Disabled}, {kGamma, K::Normal}},
       0,
       kDown,
       3},
      {"up back over them",
       {{kAlpha, K::Normal}, {0, K::Normal}, {kBeta, K::Disabled}, {kGamma, K::Normal}},
       3,
       kUp,
       0},
      {"up from the top wraps",
       {{kAlpha, K::Normal}, {0, K::Normal}, {kBeta, K::Disabled}, {kGamma, K::Normal}},
       0,
       kUp,
       3},
      {"down wraps past a disabled first item",
       {{kBeta, K::Disabled}, {kAlpha, K::Normal}, {kGamma, K::Normal}},
       2,
       kDown,
       1},
      {"nothing to move to", {{kAlpha, K::Disabled}, {0, K::Normal}, {kBeta, K::Disabled}}, 0, kDown, 0},
      {"nothing to move to, up", {{kAlpha, K::Disabled}, {0, K::Normal}, {kBeta, K::Disabled}}, 0, kUp, 0},
  };
  for (const Case &c : cases) {
    std::vector<PostMenuItem> items(c.Items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      items[i].Text = c.Items[i].first;
      items[i].Kind = static_cast<UINT8>(c.Items[i].second);
    }
    PopupSelControl list;
    ItemListRecord record;
    record.Count = static_cast<UINT16>(items.size());
    record.Items = items.data();
    ASSERT_EQ(list.SetItems(record), EFI_SUCCESS) << c.Name;
    list.SetSelection(c.Start);
    ActionObject action;
    action.SetKey(Record(c.Press));
    // A key that finds nowhere to move still counts as handled, so success is expected in those
    // cases too.
    EXPECT_EQ(list.HandleAction(action), EFI_SUCCESS) << c.Name;
    EXPECT_EQ(list.Selection(), c.Expected) << c.Name;
  }
}

TEST_F(PostBoxes, MessageBoxAnswersAlsoAtCallbackLevel) {
  for (bool callback : {false, true}) {
    // 0xAA is no button index, so it shows whether the box wrote a choice at all.
    UINT8 choice = 0xAA;
    Type({{SCAN_RIGHT, 0}, kEnter});
    auto show = [&] { return ShowTextMessageBox(u"Exit Without Saving", u"Quit without saving?", 3, &choice); };
    EXPECT_EQ(callback ? AtCallback(show) : show(), EFI_SUCCESS);
    EXPECT_EQ(choice, 1) << "Right then Enter answers No" << (callback ? " at TPL_CALLBACK" : "");

    // A hot key ends the extended box and is handed back, without a choice.
    const PostKeyRecord hotKeys[] = {{SCAN_F5, 0, 0}, {SCAN_F10, 0, 0}};
    PostKeyRecord key{};
    // Reset because the first box has just written 1; the check below needs the marker back to
    // prove that a hot key leaves the choice alone.
    choice = 0xAA;
    Type({{SCAN_F10, 0}});
    auto showEx = [&] {
      return ShowTextMessageBoxEx(u"Boot", u"F5 or F10", nullptr, 0, 1, nullptr, 0, hotKeys, 2, &choice, &key);
    };
    EXPECT_EQ(callback ? AtCallback(showEx) : showEx(), EFI_SUCCESS);
    EXPECT_EQ(key.ScanCode, SCAN_F10);
    EXPECT_EQ(choice, 0xAA);
  }
  EXPECT_EQ(gActionObject, nullptr) << "the shared action object lives for the call only";
}

// Returns 1 to accept a character and 0 to refuse it. For '2' the difference is 2 and the
// remainder 0, so it is kept. For '1' the remainder is 1, and for '!' (33 - 48 = -15) it is -1, so
// both are refused and "12!34" becomes "24".
UINT8 EFIAPI EvenOnly(UINTN, CHAR16 character, const CHAR16 *) { return (character - u'0') % 2 == 0 ? 1 : 0; }

TEST_F(PostBoxes, TextBoxFiltersEveryPrintableCharacter) {
  struct Case {
    const char *Name;
    TextEntryFilterClass Filter;
    const char16_t *Typed;
    const char16_t *Expected;
  };
  const std::vector<Case> cases = {
      {"digits", TextEntryFilterClass::Digits, u"a1!b2 .", u"12"},
      {"letters and digits", TextEntryFilterClass::LettersAndDigits, u"a1-b_2", u"a1b2"},
      {"caller's filter", TextEntryFilterClass::Callback, u"12!34", u"24"},
  };
  for (bool callback : {false, true}) {
    for (const Case &c : cases) {
      // Eight characters, the limit given in the item, plus the terminator.
      CHAR16 buffer[9] = u"";
      TextEntryItem item{kCode, 8, static_cast<UINT8>(c.Filter), 0, {}, buffer};
      TypeText(c.Typed);
      Type({kEnter});
      auto show = [&] { return ShowTextEntryBox(gEngineHiiHandle, kTitle, &item, 1, EvenOnly); };
      EXPECT_EQ(callback ? AtCallback(show) : show(), EFI_SUCCESS) << c.Name;
      EXPECT_EQ(std::u16string(buffer), c.Expected) << c.Name << (callback ? " at TPL_CALLBACK" : "");
      // Drops keys the box did not take, so that they can't be typed into the next case.
      keys_.clear();
    }
  }
  CHAR16 name[5] = u"old";
  CHAR16 code[5] = u"";
  TextEntryItem items[] = {{kName, 4, 0, 0, {}, name}, {kCode, 4, 1, 1, {}, code}};
  // The typed text reaches the caller's buffer only when the box is accepted, so after Esc the
  // name is still "old" and the call returns EFI_ABORTED.
  TypeText(u"xy");
  Type({kEsc});
  EXPECT_EQ(ShowTextEntryBox(gEngineHiiHandle, kTitle, items, 2, nullptr), EFI_ABORTED);
  EXPECT_EQ(std::u16string(name), u"old") << "Esc leaves the buffers alone";
  // The first Enter moves from the name to the code and the second one, on the last field, accepts
  // the box. The name field opens with the buffer's "old", so x makes "oldx", which fills the four
  // characters allowed; nothing of the aborted "xy" returns.
  TypeText(u"x");
  Type({kEnter});
  TypeText(u"42");
  Type({kEnter});
  EXPECT_EQ(ShowTextEntryBox(gEngineHiiHandle, kTitle, items, 2, nullptr), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"oldx");
  EXPECT_EQ(std::u16string(code), u"42");
}

int gCallbackRuns = 0;
UINT16 gCallbackIndex = 0;
// Keeps the index it is given, so the test can check which item the menu reported as well as how
// often it ran.
void EFIAPI CountRun(void *, void *, UINT16 *selected) {
  ++gCallbackRuns;
  gCallbackIndex = *selected;
}

TEST_F(PostBoxes, PostMenuReturnsTheCallersIndexOfTheChosenItem) {
  // Two items share a text: only the index tells them apart.
  auto items = [] {
    // The array is built anew for each run because ShowPostMenu writes to it: item 4 gets its
    // Hidden kind during the call, from its text id.
    std::vector<PostMenuItem> menu(5);
    menu[0].Text = kAlpha;
    menu[1].Text = kBeta;
    menu[1].Kind = static_cast<UINT8>(PostMenuItemKind::Disabled);
    menu[2].Text = kGamma;
    menu[2].HotKeyScanCode = SCAN_F5;
    menu[3].Text = kAlpha;
    menu[3].HotKeyCharacter = u'z';
    menu[4].Text = kPostMenuHiddenText;
    menu[4].HotKeyScanCode = SCAN_F2;
    menu[4].Callback = CountRun;
    return menu;
  };
  struct Case {
    const char *Name;
    UINT16 Initial;
    std::vector<Key> Keys;
    EFI_STATUS Status;
    UINT16 Selection;
  };
  // Item 1 is disabled and item 4 hidden, so Down from 0 goes to 2 and a second Down to 3. Item 3
  // has the same text as item 0, yet the answer has to be 3. A start at 1 or at 40 can't be
  // highlighted and falls back to item 0. Hot keys choose at once, without Enter: F5 gives 2 and z
  // gives 3.
  const std::vector<Case> cases = {
      {"enter on the start", 0, {kEnter}, EFI_SUCCESS, 0},
      {"disabled start picks the first", 1, {kEnter}, EFI_SUCCESS, 0},
      {"out of range start picks the first", 40, {kEnter}, EFI_SUCCESS, 0},
      {"down skips the disabled item", 0, {kDown, kEnter}, EFI_SUCCESS, 2},
      {"equal texts", 0, {kDown, kDown, kEnter}, EFI_SUCCESS, 3},
      {"hot key of the highlighted one's neighbour", 0, {kF5}, EFI_SUCCESS, 2},
      {"hot key by character", 2, {{0, u'z'}}, EFI_SUCCESS, 3},
      {"esc", 2, {kEsc}, EFI_ABORTED, 2},
  };
  for (bool callback : {false, true}) {
    for (const Case &c : cases) {
      std::vector<PostMenuItem> menu = items();
      UINT16 selection = c.Initial;
      keys_.assign(c.Keys.begin(), c.Keys.end());
      auto show = [&] { return ShowPostMenu(nullptr, kMenu, 0, menu.data(), 5, &selection); };
      EXPECT_EQ(callback ? AtCallback(show) : show(), c.Status) << c.Name;
      // The expected selection is compared only when an item was chosen; for Esc the status alone
      // is checked.
      if (c.Status == EFI_SUCCESS) EXPECT_EQ(selection, c.Selection) << c.Name << (callback ? " at TPL_CALLBACK" : "");
      EXPECT_EQ(menu[4].Kind, static_cast<UINT8>(PostMenuItemKind::Hidden)) << "text id 1 marks the item hidden";
    }
  }
  // A hidden item's hot key runs its callback and the menu goes on.
  std::vector<PostMenuItem> menu = items();
  // F2 belongs to hidden item 4, so its callback runs with index 4 while the highlight stays on 2.
  // The Enter that follows shows the menu is still open and returns 2.
  UINT16 selection = 2;
  gCallbackRuns = 0;
  Type({{SCAN_F2, 0}, kEnter});
  EXPECT_EQ(ShowPostMenu(nullptr, kMenu, 0, menu.data(), 5, &selection), EFI_SUCCESS);
  EXPECT_EQ(gCallbackRuns, 1);
  EXPECT_EQ(gCallbackIndex, 4) << "the callback is told the caller's index";
  EXPECT_EQ(selection, 2) << "the highlighted item stayed";
}

TEST_F(PostBoxes, InfoBoxesEndByTheirOwnTimerAndLeaveTheScreen) {
  // The row is kept from before any box is shown, as the picture that has to come back at the end.
  const std::u16string before = BufferRow(15);
  EFI_EVENT first = nullptr;
  EFI_EVENT second = nullptr;
  // These calls return while the box is still showing, so the second box can be put up before the
  // first one ends. The times of 3 and 6 are in seconds.
  ASSERT_EQ(ShowInfoBox(u"Wait", u"First box", 3, &first), EFI_SUCCESS);
  ASSERT_EQ(ShowInfoBox(u"Wait", u"Second, longer box", 6, &second), EFI_SUCCESS);
  EXPECT_NE(BufferRow(15), before);
  Machine().AdvanceTime(40000000);  // 4 s: the first is over
  // Passing time alone is not what the test relies on: the row is read only after a flush, when an
  // expired box has been taken off the screen.
  FlushScreenBuffer();
  EXPECT_NE(BufferRow(15).find(u"Second, longer box"), std::u16string::npos) << "the second box stays";
  // Time advances in units of 100 ns, so this adds 3 s. At 7 s in all, the second box's 6 s have
  // run out too.
  Machine().AdvanceTime(30000000);
  FlushScreenBuffer();
  EXPECT_EQ(BufferRow(15), before) << "both boxes are gone at the next flush";
}

}  // namespace
