// The favourites over a small formset: the settings tree (links that lead
// back, hidden kinds of rows), and the list's add, remove and delete-all
// as "Pinls" and "CheckFavDelAll" keep them across a save.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/favourites/form_tree.h"
#include "board/favourites/pinlist_store.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

constexpr EFI_GUID kBoardFormSet = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr UINT16 kFormA = 10040;
constexpr UINT16 kFormB = 10041;
constexpr UINT16 kFormC = 10042;

class FavouritesTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    FreePinlist();
    forms::FormSet set = NewFormSet(kBoardFormSet, 16);
    // A and B link to each other; A also to itself and to C.
    forms::Form &a = set.AddForm(kFormA, strings_.Add(u"A"));
    a.Subtitle(strings_.Add(u"Heading"));
    a.CheckBox({.Prompt = strings_.Add(u"A switch"), .Id = NextId(), .VarStore = 1, .VarOffset = 0});
    a.Ref({.Prompt = strings_.Add(u"To B"), .Id = NextId()}, kFormB);
    a.Ref({.Prompt = strings_.Add(u"To A"), .Id = NextId()}, kFormA);
    a.Ref({.Prompt = strings_.Add(u"To C"), .Id = NextId()}, kFormC);
    forms::Form &b = set.AddForm(kFormB, strings_.Add(u"B"));
    b.Text(strings_.Add(u"Note"));
    b.CheckBox({.Prompt = strings_.Add(u"B switch"), .Id = NextId(), .VarStore = 1, .VarOffset = 1});
    b.Ref({.Prompt = strings_.Add(u"Back to A"), .Id = NextId()}, kFormA);
    set.AddForm(kFormC, strings_.Add(u"C"))
        .CheckBox({.Prompt = strings_.Add(u"C switch"), .Id = NextId(), .VarStore = 1, .VarOffset = 2});
    Store(std::vector<UINT8>(16, 0));
    Load(set);
  }
  void TearDown() override {
    FreePinlist();
    FormEngineTest::TearDown();
  }

  UINT16 NextId() { return nextId_++; }
  std::u16string Prompt(const FormTreeEntry &entry) { return StringOf(entry.Control->Prompt); }
  std::u16string StringOf(EFI_STRING_ID id) { return strings_.Text(id); }
  PinlistRecord Favourite(const char16_t *prompt) {
    for (const FormTreeEntry &entry : BuildFormTree(static_cast<UINT16>(PageOfForm(kFormA))))
      if (Prompt(entry) == prompt) return entry.Record;
    ADD_FAILURE() << "no control";
    return {};
  }
  std::vector<UINT16> StoredKeys() {
    std::vector<UINT8> bytes = UtilMachineTest::Stored(u"Pinls", kBoardVariableGuid);
    std::vector<UINT16> keys;
    for (size_t at = 0; at + sizeof(PinlistRecord) <= bytes.size(); at += sizeof(PinlistRecord)) {
      PinlistRecord record;
      std::memcpy(&record, bytes.data() + at, sizeof(record));
      keys.push_back(record.QuestionKey);
    }
    return keys;
  }
  UINT16 nextId_ = 1;
  std::vector<UINT8> DeletedAll() { return UtilMachineTest::Stored(u"CheckFavDelAll", kBoardVariableGuid); }
  // A new setup run: the working list is read again.
  void Restart() {
    FreePinlist();
    LoadPinlist();
  }
};

TEST_F(FavouritesTest, TheTreeOpensEachLinkOnceAlongItsWayAndEnds) {
  std::vector<std::pair<std::u16string, UINT32>> rows;
  std::vector<bool> expands;
  for (const FormTreeEntry &entry : BuildFormTree(static_cast<UINT16>(PageOfForm(kFormA)))) {
    rows.emplace_back(Prompt(entry), entry.Depth);
    expands.push_back(entry.Expands);
  }
  // Subtitles and texts are left out; the links back to A and to A itself
  // are rows that do not open.
  const std::vector<std::pair<std::u16string, UINT32>> expected = {{u"A switch", 0},  {u"To B", 0}, {u"B switch", 1},
                                                                   {u"Back to A", 1}, {u"To A", 0}, {u"To C", 0},
                                                                   {u"C switch", 1}};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(expands, (std::vector<bool>{false, true, false, false, false, true, false}));
}

TEST_F(FavouritesTest, AFavouriteFindsItsControlUntilTheControlIsGone) {
  const PinlistRecord b = Favourite(u"B switch");
  EXPECT_EQ(b.FormId, kFormB);
  const ControlInfo *control = FindPinlistControl(b);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(StringOf(control->Prompt), u"B switch");
  PinlistRecord moved = b;
  moved.QuestionKey = static_cast<UINT16>(b.QuestionKey + 1);
  EXPECT_EQ(FindPinlistControl(moved), nullptr);
  moved = b;
  moved.FormId = 10099;
  EXPECT_EQ(FindPinlistControl(moved), nullptr);
}

TEST_F(FavouritesTest, AddRemoveAndDeleteAllReachTheStoreOnlyBySaving) {
  LoadPinlist();
  const PinlistRecord a = Favourite(u"A switch"), b = Favourite(u"B switch"), c = Favourite(u"C switch");
  EXPECT_TRUE(AddPinlistRecord(a));
  EXPECT_TRUE(AddPinlistRecord(b));
  EXPECT_FALSE(AddPinlistRecord(a));  // listed once
  EXPECT_TRUE(AddPinlistRecord(c));
  EXPECT_EQ(DeletedAll(), std::vector<UINT8>{0});
  EXPECT_TRUE(StoredKeys().empty());  // not saved yet

  ASSERT_EQ(SavePinlist(), EFI_SUCCESS);
  Restart();
  EXPECT_EQ(StoredKeys(), (std::vector<UINT16>{a.QuestionKey, b.QuestionKey, c.QuestionKey}));
  ASSERT_EQ(gPinlistCount, 3u);

  // Removing the middle one keeps the others in order.
  EXPECT_TRUE(RemovePinlistRecord(b));
  EXPECT_FALSE(RemovePinlistRecord(b));
  ASSERT_EQ(SavePinlist(), EFI_SUCCESS);
  Restart();
  EXPECT_EQ(StoredKeys(), (std::vector<UINT16>{a.QuestionKey, c.QuestionKey}));

  // Delete all is remembered at once; the stored list only by a save.
  DeleteAllPinlistRecords();
  EXPECT_EQ(DeletedAll(), std::vector<UINT8>{1});
  EXPECT_TRUE(PinlistDeletedAllByUser());
  Restart();
  EXPECT_EQ(gPinlistCount, 2u);
  DeleteAllPinlistRecords();
  ASSERT_EQ(SavePinlist(), EFI_SUCCESS);
  Restart();
  EXPECT_EQ(gPinlistCount, 0u);
  EXPECT_TRUE(StoredKeys().empty());
  // An add after that clears the mark.
  EXPECT_TRUE(AddPinlistRecord(c));
  EXPECT_FALSE(PinlistDeletedAllByUser());
}

TEST_F(FavouritesTest, TheListGrowsPastTheRoomItWasReadWith) {
  LoadPinlist();
  const UINT32 room = gPinlistRoom;
  for (UINT32 i = 0; i <= room; ++i)
    ASSERT_TRUE(AddPinlistRecord({static_cast<UINT16>(i), static_cast<UINT16>(i), kFormA}));
  EXPECT_EQ(gPinlistCount, room + 1);
  ASSERT_EQ(SavePinlist(), EFI_SUCCESS);
  Restart();
  EXPECT_EQ(gPinlistCount, room + 1);
  EXPECT_EQ(gPinlistRecords[room].QuestionKey, room);
}

}  // namespace
