// What engine question items give their widgets: values and texts as
// display data (one-of values that match no option corrected first, at
// their whole width), payload records with whole steps, condition states
// and the input flag, on a driver's formset loaded into the engine.
#include <gtest/gtest.h>

#include "engine/core/boot/boot_option_list.h"
#include "engine/forms/callback_context.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/questions/control_conditions.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_items.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_payload.h"

namespace {

using forms::Expr;
using forms::NumericSize;

constexpr UINT16 kMode = 0x400;     // one-of at byte 0, standard default 1
constexpr UINT16 kSpeed = 0x401;    // one-of at byte 1 without a default
constexpr UINT16 kWide = 0x402;     // two-byte one-of at bytes 2-3
constexpr UINT16 kAddress = 0x403;  // two-byte hexadecimal numeric at bytes 4-5, step 300
constexpr UINT16 kLocked = 0x404;   // read-only checkbox at byte 6
constexpr UINT16 kLevel = 0x405;    // numeric at byte 7, hidden while the mode is 0
constexpr UINT16 kName = 0x406;     // string of up to 4 characters at bytes 8-15
constexpr UINT16 kSecret = 0x407;   // password at bytes 16-23
constexpr UINT16 kSigned = 0x408;   // signed numeric -100..100 at byte 24
constexpr UINT16 kButton = 0x409;   // action with a callback
constexpr UINT16 kApply = 0x40A;    // action with a QuestionConfig text and a callback
constexpr UINT16 kDrop = 0x40B;     // two-byte one-of at bytes 26-27 listing option numbers
constexpr char16_t kApplyConfig[] = u"GUID=0011&NAME=0041&PATH=7fff0400&OFFSET=0&WIDTH=1&VALUE=05";

class NodeItemsTest : public FormEngineTest {
 protected:
  void Build(std::vector<UINT8> stored) {
    forms::FormSet formSet = NewFormSet(kListGuid, 32);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.OneOf({.Prompt = strings_.Add(u"Mode"), .Id = kMode, .VarStore = 1, .VarOffset = 0}, NumericSize::U8,
               {{strings_.Add(u"Off"), 0}, {strings_.Add(u"On"), 1}, {strings_.Add(u"Fast"), 2}},
               {.StandardDefault = 1});
    form.OneOf({.Prompt = strings_.Add(u"Speed"), .Id = kSpeed, .VarStore = 1, .VarOffset = 1}, NumericSize::U8,
               {{strings_.Add(u"A"), 5}, {strings_.Add(u"B"), 3}, {strings_.Add(u"C"), 9}});
    form.OneOf({.Prompt = strings_.Add(u"Wide"), .Id = kWide, .VarStore = 1, .VarOffset = 2}, NumericSize::U16,
               {{strings_.Add(u"Low"), 0x0203}, {strings_.Add(u"High"), 0x0105}});
    form.Numeric({.Prompt = strings_.Add(u"Address"), .Id = kAddress, .VarStore = 1, .VarOffset = 4}, NumericSize::U16,
                 0x100, 0xF000, 300, forms::numeric_flags::kDisplayHex);
    form.CheckBox({.Prompt = strings_.Add(u"Locked"),
                   .Id = kLocked,
                   .VarStore = 1,
                   .VarOffset = 6,
                   .Flags = forms::question_flags::kReadOnly});
    form.SuppressIf(Expr::IdEquals(kMode, 0), [&] {
      form.Numeric({.Prompt = strings_.Add(u"Level"), .Id = kLevel, .VarStore = 1, .VarOffset = 7}, NumericSize::U8, 0,
                   9, 1);
    });
    form.String({.Prompt = strings_.Add(u"Name"), .Id = kName, .VarStore = 1, .VarOffset = 8}, 1, 4);
    form.Password({.Prompt = strings_.Add(u"Secret"), .Id = kSecret, .VarStore = 1, .VarOffset = 16}, 2, 4);
    form.Numeric({.Prompt = strings_.Add(u"Offset"), .Id = kSigned, .VarStore = 1, .VarOffset = 24}, NumericSize::U8,
                 static_cast<UINT8>(-100), 100, 1);
    form.Action({.Prompt = strings_.Add(u"Run"), .Id = kButton, .Flags = forms::question_flags::kCallback});
    form.Action({.Prompt = strings_.Add(u"Apply"), .Id = kApply, .Flags = forms::question_flags::kCallback},
                strings_.Add(kApplyConfig));
    form.OneOf({.Prompt = strings_.Add(u"Delete"), .Id = kDrop, .VarStore = 1, .VarOffset = 26}, NumericSize::U16,
               {{strings_.Add(u"None"), 0}, {strings_.Add(u"First"), 1}, {strings_.Add(u"Second"), 2}});
    form.Text(strings_.Add(u"Version"), 0, strings_.Add(u"1.25"));
    stored.resize(32, 0);
    Store(stored);
    Load(formSet);
  }

  SetupNodeItem &Item(ControlInfo *control, UINT32 kind = item_kind::kValue) {
    SetupNodeItem &item = items_.emplace_back();
    item.Tag = ItemTag::Engine;
    item.Kind = kind;
    item.Data = control;
    return item;
  }
  void TearDown() override {
    for (SetupNodeItem &item : items_) FreeItemOptionList(&item);
    FormEngineTest::TearDown();
  }

  // The display data, freed, as bytes.
  static std::vector<UINT8> Take(DisplayBlock block) {
    std::vector<UINT8> bytes(block.Data, block.Data + block.Size);
    if (block.Data != nullptr) FreePool(block.Data);
    return bytes;
  }
  static UINT64 Index(DisplayBlock block) {
    std::vector<UINT8> bytes = Take(block);
    EXPECT_EQ(bytes.size(), sizeof(UINT64));
    UINT64 index = ~UINT64{0};
    if (bytes.size() == sizeof(UINT64)) std::memcpy(&index, bytes.data(), sizeof(index));
    return index;
  }
  static std::u16string Text(DisplayBlock block) {
    std::vector<UINT8> bytes = Take(block);
    if (bytes.size() < 2 || bytes[bytes.size() - 1] != 0 || bytes[bytes.size() - 2] != 0) return u"<unterminated>";
    return std::u16string(reinterpret_cast<const char16_t *>(bytes.data()));
  }

  std::deque<SetupNodeItem> items_;
};

TEST_F(NodeItemsTest, OneOfValuesMatchingNoOptionAreCorrectedAtTheirWholeWidth) {
  Build({7, 7, 0x99, 0x09});
  // The default when an option has it, else the smallest option.
  EXPECT_EQ(Index(GetItemDisplayData(&Item(Control(kMode)))), 1u);
  EXPECT_EQ(Index(GetItemDisplayData(&Item(Control(kSpeed)))), 1u);
  EXPECT_EQ(Index(GetItemDisplayData(&Item(Control(kWide)))), 1u);
  std::vector<UINT8> current(4);
  ASSERT_EQ(GetVariableValue(Control(kMode)->VariableIndex, 0, 4, current.data(), FALSE), EFI_SUCCESS);
  EXPECT_EQ(current, (std::vector<UINT8>{1, 3, 0x05, 0x01}));

  // A value that matches is shown as it is and nothing is written.
  SetCurrent(*Control(kSpeed), 1, 1, 9);
  EXPECT_EQ(Index(GetItemDisplayData(&Item(Control(kSpeed)))), 2u);
  EXPECT_EQ(Current(*Control(kSpeed), 1, 1), 9u);
}

TEST_F(NodeItemsTest, ValuesAndTextsShowAsTheirQuestionStoresThem) {
  std::vector<UINT8> stored(32, 0);
  stored[4] = 0x34;
  stored[5] = 0x12;
  stored[6] = 1;
  const char16_t name[] = u"ABCD";  // fills its storage, without a terminator
  std::memcpy(stored.data() + 8, name, 8);
  const char16_t secret[] = u"pw";
  std::memcpy(stored.data() + 16, secret, 4);
  Build(stored);

  EXPECT_EQ(Take(GetItemDisplayData(&Item(Control(kAddress)))), (std::vector<UINT8>{0x34, 0x12}));
  EXPECT_EQ(Take(GetItemDisplayData(&Item(Control(kLocked)))), (std::vector<UINT8>{1}));
  EXPECT_EQ(Text(GetItemDisplayData(&Item(Control(kName)))), u"ABCD");
  // A password never shows what is stored.
  std::vector<UINT8> password = Take(GetItemDisplayData(&Item(Control(kSecret))));
  EXPECT_FALSE(password.empty());
  EXPECT_EQ(std::count(password.begin(), password.end(), 0), static_cast<std::ptrdiff_t>(password.size()));
  EXPECT_EQ(Text(GetItemDisplayData(&Item(Record(control_type::kText)))), u"1.25");
  EXPECT_EQ(Text(GetItemDisplayData(&Item(Control(kName), item_kind::kPrompt))), u"Name");
  EXPECT_EQ(Text(GetItemDisplayData(&Item(Record(control_type::kText), item_kind::kPrompt))), u"Version");
}

TEST_F(NodeItemsTest, PayloadsCarryLimitsWholeStepsAndOptionTexts) {
  Build({1});
  SetupNode node;
  node.PayloadKind = NodePayloadKind::UInt16;
  node.Item = &Item(Control(kAddress));
  auto *numeric = static_cast<NumericPayload *>(BuildNodePayload(node));
  ASSERT_NE(numeric, nullptr);
  EXPECT_EQ(numeric->Kind, NodePayloadKind::UInt16);
  EXPECT_EQ(numeric->Display, NumericDisplay::Hexadecimal);
  EXPECT_EQ(numeric->Width, 2);
  EXPECT_EQ(numeric->Minimum, 0x100u);
  EXPECT_EQ(numeric->Maximum, 0xF000u);
  EXPECT_EQ(numeric->Step, 300u);
  FreeNodePayload(numeric);

  // A signed byte's limits come as the numbers they mean.
  node.PayloadKind = NodePayloadKind::Int8;
  node.Item = &Item(Control(kSigned));
  numeric = static_cast<NumericPayload *>(BuildNodePayload(node));
  ASSERT_NE(numeric, nullptr);
  EXPECT_EQ(numeric->Kind, NodePayloadKind::Int8);
  EXPECT_EQ(static_cast<INT64>(numeric->Minimum), -100);
  EXPECT_EQ(static_cast<INT64>(numeric->Maximum), 100);
  FreeNodePayload(numeric);

  node.PayloadKind = NodePayloadKind::OptionList;
  node.Item = &Item(Control(kMode));
  auto *list = static_cast<OptionListPayload *>(BuildNodePayload(node));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count, 3u);
  std::vector<std::u16string> texts;
  for (UINT32 index = 0; index < list->Count; ++index)
    texts.emplace_back(reinterpret_cast<const char16_t *>(list->Entries[index].Text));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Off", u"On", u"Fast"}));
  FreeNodePayload(list);

  node.PayloadKind = NodePayloadKind::LengthLimits;
  node.Item = &Item(Control(kName));
  auto *limits = static_cast<LengthLimitsPayload *>(BuildNodePayload(node));
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(limits->Minimum, 1);
  EXPECT_EQ(limits->Maximum, 4);
  FreeNodePayload(limits);

  node.PayloadKind = NodePayloadKind::None;
  EXPECT_EQ(BuildNodePayload(node), nullptr);
}

TEST_F(NodeItemsTest, StatesFollowConditionsAndReadOnlyAndTheInputFlagFollowsTheQuestion) {
  Build({0});
  EXPECT_EQ(ComputeItemState(&Item(Control(kLevel)), ItemState::Normal), ItemState::Hidden);
  EXPECT_EQ(ComputeItemState(&Item(Control(kLocked)), ItemState::Normal), ItemState::Greyed);
  EXPECT_EQ(ComputeItemState(&Item(Control(kName)), ItemState::Hidden), ItemState::Normal);
  SetCurrent(*Control(kMode), 0, 1, 1);
  EXPECT_EQ(ComputeItemState(&Item(Control(kLevel)), ItemState::Hidden), ItemState::Normal);
  // Items that are not engine questions keep the state they had.
  SetupNodeItem board;
  board.Tag = ItemTag::Board;
  board.Kind = item_kind::kBoardLabel;
  EXPECT_EQ(ComputeItemState(&board, ItemState::Greyed), ItemState::Greyed);

  struct Case {
    ControlInfo *control;
    UINT32 kind;
    bool interactive;
  };
  const Case cases[] = {
      {Control(kName), item_kind::kValue, true},
      {Control(kName), item_kind::kPrompt, false},
      {Control(kSecret), item_kind::kPrompt, true},
      {Control(kLocked), item_kind::kValue, false},
      {Record(control_type::kText), item_kind::kValue, false},
      {Control(kName), item_kind::kHelp, false},
      {Control(kLocked), item_kind::kActivePrompt, true},
  };
  for (const Case &c : cases) {
    SetupNode node;
    node.Item = &Item(c.control, c.kind);
    EXPECT_EQ(IsNodeInteractive(node), c.interactive) << c.control->QuestionId << " kind " << c.kind;
  }
  SetupNode none;
  EXPECT_FALSE(IsNodeInteractive(none));
}

// A board page's list fills its texts when its payload is built, and hears
// the row chosen and, for kBoardList, Escape; an item whose data is its
// own BoardData is no list.
std::vector<INT32> gListChoices;
const CHAR16 *const kListTexts[] = {u"First", u"Second"};
INT32 ListCallback(SetupNodeItem *item, INT32 *choice) {
  gListChoices.push_back(*choice);
  if (*choice == kBoardListFill) {
    auto *list = static_cast<BoardListRecord *>(item->Data);
    list->Texts = kListTexts;
    list->Count = 2;
  }
  return 0;
}

TEST_F(NodeItemsTest, BoardListsFillThemselvesAndHearTheirChoices) {
  Build({});
  BoardListRecord record{.Callback = &ListCallback};
  SetupNodeItem &item = items_.emplace_back();
  item.Tag = ItemTag::Board;
  item.Kind = item_kind::kBoardList;
  item.Data = &record;
  SetupNode node;
  node.Item = &item;
  node.PayloadKind = NodePayloadKind::OptionList;

  auto *payload = static_cast<OptionListPayload *>(BuildNodePayload(node));
  ASSERT_NE(payload, nullptr);
  ASSERT_EQ(payload->Count, 2u);
  EXPECT_EQ(std::u16string(payload->Entries[1].Text), u"Second");
  FreeNodePayload(payload);

  const UINT32 row = 1;
  WidgetEventRecord activate{WidgetEvent::Activate};
  OnNodeWidgetEvent(&item, &activate, const_cast<UINT32 *>(&row));
  WidgetEventRecord cancel{WidgetEvent::Cancel};
  OnNodeWidgetEvent(&item, &cancel, nullptr);
  EXPECT_EQ(gListChoices, (std::vector<INT32>{kBoardListFill, 1, kBoardListEscape}));

  item.Data = item.BoardData;
  EXPECT_EQ(BoardListOf(&item), nullptr);
  EXPECT_EQ(BuildNodePayload(node), nullptr);
}

TEST_F(NodeItemsTest, ChoosingAnActionCallsItsDriverOnce) {
  Build({1});
  SetupNodeItem &prompt = Item(Control(kButton), item_kind::kPrompt);
  calls_.clear();
  WidgetEventRecord activate{WidgetEvent::Activate};
  OnNodeWidgetEvent(&prompt, &activate, nullptr);
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_[0].Action, EFI_BROWSER_ACTION_CHANGING);
  EXPECT_EQ(calls_[0].Question, kButton);
  size_t changing = 0;
  for (const CallbackCall &call : calls_) changing += call.Action == EFI_BROWSER_ACTION_CHANGING ? 1 : 0;
  EXPECT_EQ(changing, 1u);
}

// The firmware's routing, with RouteConfig recording what it is sent and
// whether the engine had its callback state set, until the scope ends.
class RoutedConfigs {
 public:
  RoutedConfigs() {
    void *routing = nullptr;
    EXPECT_EQ(gBS->LocateProtocol(&gEfiHiiConfigRoutingProtocolGuid, nullptr, &routing), EFI_SUCCESS);
    routing_ = static_cast<EFI_HII_CONFIG_ROUTING_PROTOCOL *>(routing);
    if (routing_ == nullptr) return;
    original_ = routing_->RouteConfig;
    routing_->RouteConfig = Record;
  }
  ~RoutedConfigs() {
    if (routing_ != nullptr) routing_->RouteConfig = original_;
    sent_.clear();
  }
  struct Sent {
    std::u16string Text;
    bool InCallback = false;
    size_t CallbacksBefore = 0;
  };
  static inline std::vector<Sent> sent_;
  static inline const std::vector<CallbackCall> *calls_ = nullptr;

 private:
  static EFI_STATUS EFIAPI Record(const EFI_HII_CONFIG_ROUTING_PROTOCOL *, const CHAR16 *config, EFI_STRING *progress) {
    sent_.push_back({reinterpret_cast<const char16_t *>(config), gInFormCallback, calls_ ? calls_->size() : 0});
    *progress = nullptr;
    return EFI_SUCCESS;
  }
  EFI_HII_CONFIG_ROUTING_PROTOCOL *routing_ = nullptr;
  decltype(EFI_HII_CONFIG_ROUTING_PROTOCOL::RouteConfig) original_ = nullptr;
};

TEST_F(NodeItemsTest, ChoosingAnActionSendsItsQuestionConfigOnceBeforeItsCallback) {
  Build({1});
  RoutedConfigs routed;
  RoutedConfigs::calls_ = &calls_;
  calls_.clear();
  WidgetEventRecord activate{WidgetEvent::Activate};
  OnNodeWidgetEvent(&Item(Control(kApply), item_kind::kPrompt), &activate, nullptr);
  ASSERT_EQ(RoutedConfigs::sent_.size(), 1u);
  EXPECT_EQ(RoutedConfigs::sent_[0].Text, kApplyConfig);
  EXPECT_TRUE(RoutedConfigs::sent_[0].InCallback);
  EXPECT_FALSE(gInFormCallback);
  EXPECT_EQ(RoutedConfigs::sent_[0].CallbacksBefore, 0u);
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_[0].Question, kApply);

  // An action without a QuestionConfig text sends nothing.
  RoutedConfigs::sent_.clear();
  OnNodeWidgetEvent(&Item(Control(kButton), item_kind::kPrompt), &activate, nullptr);
  EXPECT_TRUE(RoutedConfigs::sent_.empty());
  RoutedConfigs::calls_ = nullptr;
}

// A load option with an empty device path, as Boot#### holds it.
std::vector<UINT8> ActiveLoadOption(const std::u16string &description) {
  const UINT8 end[] = {0x7F, 0xFF, 4, 0};
  std::vector<UINT8> option = {1, 0, 0, 0, sizeof(end), 0};
  for (char16_t c : description) option.insert(option.end(), {static_cast<UINT8>(c), static_cast<UINT8>(c >> 8)});
  option.insert(option.end(), {0, 0});
  option.insert(option.end(), std::begin(end), std::end(end));
  return option;
}

UINT16 gReopenedPage = 0;

TEST_F(NodeItemsTest, AChoiceOnTheBootDeletionListDeletesThatOptionAndOpensThePageAgain) {
  Machine().GetStore()->Set(u"Boot0001", gEfiGlobalVariableGuid, 7, ActiveLoadOption(u"First"));
  Machine().GetStore()->Set(u"Boot0002", gEfiGlobalVariableGuid, 7, ActiveLoadOption(u"Second"));
  Machine().GetStore()->Set(u"BootOrder", gEfiGlobalVariableGuid, 7, {1, 0, 2, 0});
  Build({1});
  ASSERT_EQ(BuildBootOptionList(), EFI_SUCCESS);
  ASSERT_EQ(gBootOptionCount, 2u);
  ControlInfo *drop = Control(kDrop);
  constexpr UINT32 kBootDeletionList = 9;
  drop->VariableIndex = kBootDeletionList;
  gOpenEnginePage = [](UINT16 page) { gReopenedPage = page; };
  gCurrentPageId = 3;
  gReopenedPage = 0;
  WidgetEventRecord activate{WidgetEvent::Activate};

  // The list's first row names no option.
  const UINT32 none = 0;
  OnNodeWidgetEvent(&Item(drop), &activate, const_cast<UINT32 *>(&none));
  EXPECT_EQ(gBootOptionCount, 2u);
  EXPECT_EQ(gReopenedPage, 0u);

  const UINT32 second = 2;
  OnNodeWidgetEvent(&Item(drop), &activate, const_cast<UINT32 *>(&second));
  EXPECT_EQ(FindBootOption(2), nullptr);
  EXPECT_NE(FindBootOption(1), nullptr);
  EXPECT_EQ(gBootOptionCount, 1u);
  EXPECT_EQ(gReopenedPage, 3u);
  gOpenEnginePage = &OpenFormPageById;
}

}  // namespace
