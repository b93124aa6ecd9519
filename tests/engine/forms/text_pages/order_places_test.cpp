// Plus and minus on one-of questions that hold a place of the boot, driver
// or legacy device order: the option of the neighbouring place moves in,
// and the order stays whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/load_option.h"
#include "engine/core/cached_values.h"
#include "engine/core/order_markers.h"
#include "engine/forms/text_pages/one_of_control.h"
#include "tests/engine/forms/text_pages/text_pages_test.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using forms::NumericSize;

constexpr UINT16 M = 0xFFFF;  // the disabled marker: no option has that number

enum Question : UINT16 {
  kBootPlace = 0x200,    // the second place of "BootOrder"
  kDriverPlace = 0x201,  // the first place of "DriverOrder"
  kLegacyPlace = 0x202,  // the second device of the hard-disk group
  kPlain = 0x203,        // an ordinary one-of, for contrast
};

// "LegacyDevOrder": a CD-ROM group of one device at 0, then a hard-disk
// group at 8 whose device p lies at 14 + 2p.
std::vector<UINT16> LegacyOrder(std::vector<UINT16> hdd) {
  std::vector<UINT16> order = {3, 0, 4, 7, 2, 0, static_cast<UINT16>(2 + 2 * hdd.size())};
  order.insert(order.end(), hdd.begin(), hdd.end());
  return order;
}
constexpr UINT16 kLegacyGroupAt = 8;
constexpr UINT16 kLegacySecondDeviceAt = 16;

std::string Text(const std::vector<UINT16> &order) {
  std::string text;
  for (UINT16 e : order) text += (e == M ? std::string("M") : std::to_string(e)) + " ";
  return text;
}

class OrderPlaces : public TextPagesTest<FormEngineTest> {
 protected:
  void SetUp() override {
    TextPagesTest::SetUp();
    forms::FormSet formSet = NewFormSet(kListGuid, 24);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Boot"));
    const UINT16 disk = strings_.Add(u"Disk");
    const UINT16 network = strings_.Add(u"Network");
    const UINT16 shell = strings_.Add(u"Shell");
    const std::vector<forms::Option> bootOptions = {{disk, 1}, {network, 2}, {shell, 3}};
    form.OneOf({.Prompt = strings_.Add(u"Boot Option #2"), .Id = kBootPlace, .VarStore = 1, .VarOffset = 2},
               NumericSize::U16, bootOptions);
    form.OneOf({.Prompt = strings_.Add(u"Driver #1"), .Id = kDriverPlace, .VarStore = 1, .VarOffset = 0},
               NumericSize::U16, {{strings_.Add(u"Storage"), 4}, {strings_.Add(u"Video"), 5}});
    form.OneOf({.Prompt = strings_.Add(u"Hard Disk #2"),
                .Id = kLegacyPlace,
                .VarStore = 1,
                .VarOffset = kLegacySecondDeviceAt},
               NumericSize::U16, bootOptions);
    form.OneOf({.Prompt = strings_.Add(u"Mode"), .Id = kPlain, .VarStore = 1, .VarOffset = 8}, NumericSize::U16,
               bootOptions);
    std::vector<UINT8> store(24, 0);
    store[8] = 3;
    Store(store);
    Load(formSet);
    // The engine's setup data places these questions on its order variables.
    Control(kBootPlace)->VariableIndex = setup_index::kBootOrder;
    Control(kDriverPlace)->VariableIndex = setup_index::kDriverOrder;
    Control(kLegacyPlace)->VariableIndex = setup_index::kLegacyDevOrder;
    for (UINT16 n = 1; n <= 3; ++n) boot_[n - 1] = {.Number = n, .Attributes = kLoadOptionActive};
    driver_[0] = {.Number = 4, .Attributes = kLoadOptionActive};
    driver_[1] = {.Number = 5, .Attributes = kLoadOptionActive};
    gBootOptions = boot_;
    gBootOptionCount = 3;
    gDriverOptions = driver_;
    gDriverOptionCount = 2;
    gDisabledBootMarker = M;
    gDisabledDriverMarker = M;
    hddGroup_.GroupOffset = kLegacyGroupAt;
    gCurrentLegacyGroup = &hddGroup_;
  }
  void TearDown() override {
    gBootOptions = nullptr;
    gBootOptionCount = 0;
    gDriverOptions = nullptr;
    gDriverOptionCount = 0;
    gCurrentLegacyGroup = nullptr;
    TextPagesTest::TearDown();
  }

  void Cache(UINT32 index, std::vector<UINT16> order) {
    VariableCacheEntry *entry = gVariableCache.Entry(index);
    ASSERT_NE(entry, nullptr);
    entry->Size = 0;
    ASSERT_EQ(ReadWriteCachedValue(true, gVariableCache, index, 0, order.size() * 2, order.data()), EFI_SUCCESS);
    entry->Size = order.size() * 2;
  }
  std::vector<UINT16> Cached(UINT32 index) {
    const VariableCacheEntry *entry = gVariableCache.Entry(index);
    if (entry == nullptr || entry->Buffer == nullptr) return {};
    const auto *words = reinterpret_cast<const UINT16 *>(entry->Buffer);
    return std::vector<UINT16>(words, words + entry->Size / 2);
  }
  OneOfControl &Focus(UINT16 question) {
    FrameObject &frame = *gApplication->CurrentPage()->Frame(FrameType::Controls);
    EXPECT_TRUE(frame.FocusQuestion(question)) << question;
    gApplication->CurrentPage()->Draw();
    return *static_cast<OneOfControl *>(frame.Focused());
  }
  std::u16string ValueShown(const PageControl &control, UINTN count) {
    return ScreenRow(control.Row(), UINTN{control.Column()} + gLabelColumn, count);
  }

  BootOption boot_[3];
  BootOption driver_[2];
  BootOption hddGroup_;
};

TEST_F(OrderPlaces, PlusAndMinusTakeTheNeighbouringPlacesOptionAndKeepTheOrderWhole) {
  struct Case {
    const char *What;
    UINT16 Question;
    UINT32 Variable;
    std::vector<UINT16> Before;
    TypedKey Key;
    std::vector<UINT16> After;
    const char16_t *Shown;
  };
  const Case cases[] = {
      {"boot plus: the earlier option", kBootPlace, setup_index::kBootOrder, {1, 2, 3}, kPlusKey, {2, 1, 3}, u"[Disk]"},
      {"boot minus: the later option",
       kBootPlace,
       setup_index::kBootOrder,
       {1, 2, 3},
       kMinusKey,
       {1, 3, 2},
       u"[Shell]"},
      {"boot minus before a disabled place",
       kBootPlace,
       setup_index::kBootOrder,
       {1, 2, M},
       kMinusKey,
       {1, 2, M},
       u"[Network]"},
      {"driver plus on the first place",
       kDriverPlace,
       setup_index::kDriverOrder,
       {4, 5},
       kPlusKey,
       {4, 5},
       u"[Storage]"},
      {"driver minus", kDriverPlace, setup_index::kDriverOrder, {4, 5}, kMinusKey, {5, 4}, u"[Video]"},
      {"legacy plus", kLegacyPlace, setup_index::kLegacyDevOrder, LegacyOrder({1, 2, 3, M}), kPlusKey,
       LegacyOrder({2, 1, 3, M}), u"[Disk]"},
      {"legacy minus", kLegacyPlace, setup_index::kLegacyDevOrder, LegacyOrder({1, 2, 3, M}), kMinusKey,
       LegacyOrder({1, 3, 2, M}), u"[Shell]"},
  };
  StartApplication(Control(kBootPlace)->PageIndex);
  for (const Case &c : cases) {
    Cache(c.Variable, c.Before);
    OneOfControl &place = Focus(c.Question);
    Press({c.Key});
    EXPECT_EQ(Text(Cached(c.Variable)), Text(c.After)) << c.What;
    EXPECT_EQ(ValueShown(place, std::char_traits<char16_t>::length(c.Shown)), c.Shown) << c.What;
  }
  // An ordinary one-of still walks its own list, with wrap.
  Focus(kPlain);
  Press({kPlusKey});
  EXPECT_EQ(Current(*Control(kPlain), 8, 2), 1u);
}

}  // namespace
