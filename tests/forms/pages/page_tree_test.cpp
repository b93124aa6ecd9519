// Saving and reloading a page and the pages its links reach: two forms
// that link to each other, a stored variable shorter than its questions,
// and a question without storage.
#include "engine/forms/pages/page_tree.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using forms::NumericSize;

constexpr UINT16 kFirst = 0x400;   // byte 0, on form 1
constexpr UINT16 kSecond = 0x401;  // byte 9, on form 2
constexpr UINT16 kLocal = 0x402;   // no storage, on form 2

class PageTree : public FormEngineTest {
 protected:
  void Build() {
    forms::FormSet formSet = NewFormSet();
    forms::Form &first = formSet.AddForm(1, strings_.Add(u"First"));
    first.Numeric({.Prompt = strings_.Add(u"A"), .Id = kFirst, .VarStore = 1, .VarOffset = 0}, NumericSize::U8, 0, 200,
                  1);
    first.Ref({.Prompt = strings_.Add(u"To second"), .Id = 0x410}, 2);
    forms::Form &second = formSet.AddForm(2, strings_.Add(u"Second"));
    second.Numeric({.Prompt = strings_.Add(u"B"), .Id = kSecond, .VarStore = 1, .VarOffset = 9}, NumericSize::U8, 0,
                   200, 1);
    second.Numeric({.Prompt = strings_.Add(u"C"), .Id = kLocal}, NumericSize::U8, 0, 200, 1);
    second.Ref({.Prompt = strings_.Add(u"Back"), .Id = 0x411}, 1);
    Load(formSet);
  }
  UINT8 At(UINTN offset) {
    const std::vector<UINT8> stored = Stored();
    return offset < stored.size() ? stored[offset] : 0xEE;
  }
};

TEST_F(PageTree, SavingWritesEveryReachedPageOnceAndGrowsAShortVariable) {
  Store({1, 2, 3, 4});  // shorter than the second question's byte
  Build();
  SetCurrent(*Control(kFirst), 0, 1, 42);
  SetCurrent(*Control(kSecond), 9, 1, 43);
  SetCurrent(*Control(kLocal), 0, 1, 44);
  Machine().ResetCalls();

  ASSERT_EQ(SavePageTreeToNvram(PageOfForm(1)), EFI_SUCCESS);
  EXPECT_TRUE(IsPageVisited(PageOfForm(1)));
  EXPECT_TRUE(IsPageVisited(PageOfForm(2)));
  EXPECT_EQ(Machine().Calls("SetVariable"), 2u);  // one per stored question; the private value stays
  const std::vector<UINT8> stored = Stored();
  ASSERT_EQ(stored.size(), 16u);  // grown to the store's size
  EXPECT_EQ(stored[0], 42);
  EXPECT_EQ(stored[1], 2);  // bytes no question covers are kept
  EXPECT_EQ(stored[9], 43);

  // Within one action a page is saved once.
  Machine().ResetCalls();
  EXPECT_EQ(SavePageTreeToNvram(PageOfForm(2)), EFI_SUCCESS);
  EXPECT_EQ(Machine().Calls("SetVariable"), 1u);
  ClearVisitedPages();
  EXPECT_FALSE(IsPageVisited(PageOfForm(1)));
}

TEST_F(PageTree, ReloadingBringsBackTheStoredBytesAsFarAsStorageHoldsThem) {
  Store({7, 0, 0, 0});
  Build();
  SetCurrent(*Control(kFirst), 0, 1, 42);
  SetCurrent(*Control(kSecond), 9, 1, 43);

  ASSERT_EQ(ReloadPageTreeFromNvram(PageOfForm(1)), EFI_SUCCESS);
  EXPECT_EQ(Current(*Control(kFirst), 0, 1), 7u);
  // Storage ends before byte 9: the current value stays as it was.
  EXPECT_EQ(Current(*Control(kSecond), 9, 1), 43u);
  EXPECT_EQ(At(0), 7);
}

}  // namespace
