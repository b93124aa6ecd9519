// The advanced mode over a small board formset: which forms get tabs, the
// rows a form page is made of, the parent link and its path, the page
// stack's openings (the slot page made anew each time, the favourites
// count), the refresh counts of the values, and the top-bar buttons that
// hear the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "board/advanced_mode/advanced_frame.h"
#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_layouts.h"
#include "board/advanced_mode/advanced_mode.h"
#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/default_pinlist.h"
#include "board/advanced_mode/faq_popup.h"
#include "board/advanced_mode/form_item_list.h"
#include "board/advanced_mode/form_page_stack.h"
#include "board/advanced_mode/frame_buttons.h"
#include "board/advanced_mode/language_popup.h"
#include "board/advanced_mode/top_menu.h"
#include "board/easy_mode/easy_mode.h"
#include "board/easy_mode/easy_mode_ids.h"
#include "board/easy_mode/easy_mode_state.h"
#include "board/favourites/pinlist_store.h"
#include "board/system_info/board_info_callbacks.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_ids.h"
#include "ui/runtime/setup/node_items.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/widget_property.h"

namespace {

constexpr EFI_GUID kBoardFormSet = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr UINT16 kSub = 10040;      // under Advanced
constexpr UINT16 kSubSub = 10041;   // under kSub
constexpr UINT16 kFlagged = 10050;  // a top page flagged as not top level
constexpr UINT16 kSlots = advanced_form::kSlots;

using forms::NumericSize;
namespace node = advanced_node;

// The board's readouts as the fixture's questions have them: the timing
// per memory channel (kind 1), the voltage (255); texts name the question
// and the type.
std::vector<EFI_STRING_ID> gReadoutPrompts;
bool ReadoutKind(UINT16 prompt, UINT8 *kind) {
  if (prompt == gReadoutPrompts[0] || prompt == gReadoutPrompts[2])
    *kind = 1;
  else if (prompt == gReadoutPrompts[1])
    *kind = 255;
  else
    return false;
  return true;
}
void ReadoutValue(UINT16 prompt, UINT8 type, CHAR16 **text) {
  const std::u16string value = u"q" + std::u16string(1, char16_t(u'0' + (prompt == gReadoutPrompts[1]))) + u"t" +
                               std::u16string(1, char16_t(u'0' + type % 10));
  *text = static_cast<CHAR16 *>(AllocateCopyPool((value.size() + 1) * sizeof(CHAR16), value.c_str()));
}

class AdvancedPagesTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet set = NewFormSet(kBoardFormSet, 32);
    forms::Form &root = set.AddForm(advanced_form::kRoot, strings_.Add(u"Root"));
    for (UINT16 form : {advanced_form::kPinlist, advanced_form::kMain, advanced_form::kAdvanced, kFlagged})
      root.Ref({.Prompt = strings_.Add(u"Tab"), .Id = NextId()}, form);
    set.AddForm(advanced_form::kPinlist, strings_.Add(u"Favourites")).Text(strings_.Add(u"Pinned"));
    forms::Form &main = set.AddForm(advanced_form::kMain, strings_.Add(u"Main"));
    main.Subtitle(strings_.Add(u"Overview"));
    main.Text(strings_.Add(u":--:"));
    main.Text(strings_.Add(u"Version"), 0, strings_.Add(u"1.0"));
    switchPrompt_ = strings_.Add(u"Switch");
    modePrompt_ = strings_.Add(u"Mode");
    // Its no-submit-if and inconsistent-if checks are records without a row.
    const EFI_QUESTION_ID switchId = NextId();
    forms::Extras checks;
    checks.NoSubmitIf = {{strings_.Add(u"Refused"), forms::Expr::IdEquals(switchId, 1)}};
    checks.InconsistentIf = {{strings_.Add(u"Inconsistent"), forms::Expr::IdEquals(switchId, 1)}};
    main.CheckBox(
        {.Prompt = switchPrompt_, .Help = strings_.Add(u"Turns it on"), .Id = switchId, .VarStore = 1, .VarOffset = 0},
        0, checks);
    main.OneOf({.Prompt = modePrompt_, .Id = NextId(), .VarStore = 1, .VarOffset = 2}, NumericSize::U8,
               {{strings_.Add(u"Off"), 0}, {strings_.Add(u"On"), 1}});
    main.Password({.Prompt = strings_.Add(u"Password"), .Id = NextId(), .VarStore = 1, .VarOffset = 4}, 0, 8);
    forms::Form &advanced = set.AddForm(advanced_form::kAdvanced, strings_.Add(u"Advanced"));
    advanced.Ref({.Prompt = strings_.Add(u"Sub"), .Id = NextId()}, kSub);
    advanced.Ref({.Prompt = strings_.Add(u"Slots"), .Id = NextId()}, kSlots);
    advanced.Ref({.Prompt = strings_.Add(u"Tweaker"), .Id = NextId()}, advanced_form::kOcTweaker);
    // The readout questions: a memory timing, a voltage, and one that has
    // none; the mode's prompt has a readout, but not on the main form.
    forms::Form &tweaker = set.AddForm(advanced_form::kOcTweaker, strings_.Add(u"Tweaker"));
    gReadoutPrompts = {strings_.Add(u"Timing"), strings_.Add(u"Voltage"), modePrompt_};
    tweaker.OneOf({.Prompt = gReadoutPrompts[0], .Id = NextId(), .VarStore = 1, .VarOffset = 8}, NumericSize::U8,
                  {{strings_.Add(u"Auto"), 0}});
    tweaker.Numeric({.Prompt = gReadoutPrompts[0], .Id = NextId(), .VarStore = 1, .VarOffset = 9}, NumericSize::U8, 0,
                    9, 1);
    tweaker.OneOf({.Prompt = gReadoutPrompts[1], .Id = NextId(), .VarStore = 1, .VarOffset = 10}, NumericSize::U8,
                  {{strings_.Add(u"Auto"), 0}});
    tweaker.OneOf({.Prompt = strings_.Add(u"Plain"), .Id = NextId(), .VarStore = 1, .VarOffset = 11}, NumericSize::U8,
                  {{strings_.Add(u"Auto"), 0}});
    set.AddForm(kSub, strings_.Add(u"Sub")).Ref({.Prompt = strings_.Add(u"Deeper"), .Id = NextId()}, kSubSub);
    set.AddForm(kSubSub, strings_.Add(u"Deeper")).Text(strings_.Add(u"Bottom"));
    set.AddForm(kSlots, strings_.Add(u"Slots")).Text(strings_.Add(u"Slot 1"));
    set.AddForm(kFlagged, strings_.Add(u"Flagged")).Text(strings_.Add(u"Hidden"));
    Store(std::vector<UINT8>(32, 0));
    Load(set);
    Page(kFlagged)->Flags |= page_flags::kNotTopLevel;
    gBoardInfoCallbacks.IsHardwareReadoutItem = ReadoutKind;
    gBoardInfoCallbacks.FormatHardwareReadoutValue = ReadoutValue;
    OpenAdvancedModeSetup();
    BuildAdvancedModePages();
    ASSERT_NE(gRefreshPageNode, nullptr);
  }
  void TearDown() override {
    FreeNodeTree(gRefreshPageNode);
    gRefreshPageNode = nullptr;
    FormEngineTest::TearDown();
  }
  UINT16 NextId() { return nextId_++; }
  PageInfo *Page(UINT16 formId) {
    PageInfo *page = nullptr;
    EXPECT_EQ(GetPageInfo(PageOfForm(formId), &page), EFI_SUCCESS);
    return page;
  }
  UINT16 PageId(UINT16 formId) { return Page(formId)->PageIndex; }
  std::vector<UINT16> TabForms() {
    std::vector<UINT16> forms;
    for (SetupNode *tab = TopMenuNode()->FirstChild; tab != nullptr; tab = tab->Next)
      forms.push_back(ReadTopMenuEntry(*tab->Item).FormId);
    return forms;
  }
  SetupNode *Rows(UINT16 formId) {
    SetupNode *page = FindFormPageByFormId(formId);
    return page != nullptr ? FindNodeById(page, node::kItemList) : nullptr;
  }
  std::u16string Text(CHAR16 *owned) {
    PoolPtr<CHAR16> text(owned);
    return text ? std::u16string(text.get()) : std::u16string();
  }
  UINT16 nextId_ = 0x2000;
  EFI_STRING_ID switchPrompt_ = 0;
  EFI_STRING_ID modePrompt_ = 0;
};

TEST_F(AdvancedPagesTest, TabsAreTheTopLevelFormsInPageOrder) {
  // Not the root, not a flagged page, not a page under another page.
  EXPECT_EQ(TabForms(), (std::vector<UINT16>{advanced_form::kPinlist, advanced_form::kMain, advanced_form::kAdvanced}));
  EXPECT_EQ(gRootPageId, PageId(advanced_form::kRoot));
  EXPECT_EQ(Text(TopMenuEntryTitle(*FindTopMenuEntry(advanced_form::kAdvanced)->Item)), u"Advanced");
}

TEST_F(AdvancedPagesTest, RowsTakeTheLookOfTheirControl) {
  // The page holds check records, which get no row.
  ASSERT_EQ(Record(control_type::kNoSubmitIf)->Type(), control_type::kNoSubmitIf);
  ASSERT_EQ(Record(control_type::kInconsistentIf)->Type(), control_type::kInconsistentIf);
  SetupNode *rows = Rows(advanced_form::kMain);
  ASSERT_NE(rows, nullptr);
  struct Expected {
    INT32 Row;
    WidgetType PromptType;
    INT32 Prompt;
    bool HasValue;
  };
  const std::vector<Expected> expected = {
      {node::kTextRow, WidgetType::StaticText, node::kSubtitlePrompt, false},  // subtitle
      {node::kTextRow, WidgetType::Divider, node::kDividerPrompt, false},      // ":--:"
      {node::kTextRow, WidgetType::StaticText, node::kTextPrompt, true},       // text with a value
      {node::kRow, WidgetType::StaticText, node::kCheckBoxPrompt, true},
      {node::kRow, WidgetType::StaticText, node::kOneOfPrompt, true},
      {node::kRow, WidgetType::TextButton, node::kButtonPrompt, false},  // password: the prompt opens it
  };
  std::vector<Expected> got;
  for (SetupNode *row = rows->FirstChild; row != nullptr; row = row->Next) {
    ASSERT_NE(row->FirstChild, nullptr);
    got.push_back({row->NodeId, row->FirstChild->TypeCode, row->FirstChild->NodeId, row->FirstChild->Next != nullptr});
  }
  ASSERT_EQ(got.size(), expected.size());
  for (UINTN i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].Row, expected[i].Row) << i;
    EXPECT_EQ(got[i].PromptType, expected[i].PromptType) << i;
    EXPECT_EQ(got[i].Prompt, expected[i].Prompt) << i;
    EXPECT_EQ(got[i].HasValue, expected[i].HasValue) << i;
  }
}

// On the overclocking forms a one-of with readouts gets a narrowed prompt
// and one readout per channel, or one for a voltage, before its value;
// other rows and other forms get none.
TEST_F(AdvancedPagesTest, ReadoutQuestionsShowTheirLiveValuesBesideTheirValue) {
  SetupNode *rows = Rows(advanced_form::kOcTweaker);
  ASSERT_NE(rows, nullptr);
  std::vector<std::vector<INT32>> got;
  for (SetupNode *row = rows->FirstChild; row != nullptr; row = row->Next) {
    if (row->NodeId == node::kParentLinkGroup) continue;
    std::vector<INT32> looks;
    for (SetupNode *child = row->FirstChild; child != nullptr; child = child->Next) looks.push_back(child->NodeId);
    got.push_back(looks);
  }
  const std::vector<std::vector<INT32>> expected = {
      {node::kReadoutOneOfPrompt + 1, node::kReadoutValue, node::kReadoutValue + 1, node_id::kOneOfValue},
      {node::kPrompt, node_id::kEntryValue},  // a numeric: no readouts
      {node::kReadoutOneOfPrompt + 4, node::kReadoutVoltage, node_id::kOneOfValue},
      {node::kOneOfPrompt, node_id::kOneOfValue},
  };
  EXPECT_EQ(got, expected);
  for (SetupNode *row = Rows(advanced_form::kMain)->FirstChild; row != nullptr; row = row->Next)
    for (SetupNode *child = row->FirstChild; child != nullptr; child = child->Next)
      EXPECT_NE(child->Item->Kind, item_kind::kReadout) << "a readout on the main form";

  // Each readout reads its channel while its form is shown, nothing else.
  SetupNode *second = rows->FirstChild;
  while (second != nullptr && second->NodeId == node::kParentLinkGroup) second = second->Next;
  ASSERT_NE(second, nullptr);
  SetupNode *channel1 = second->FirstChild->Next->Next;
  SetupNode *voltage = second->Next->Next->FirstChild->Next;
  EXPECT_EQ(channel1->Item->RefreshCountdown, 3);
  gCurrentFormId = advanced_form::kOcTweaker;
  EXPECT_EQ(Text(ReadoutText(*channel1->Item)), u"q0t1");
  EXPECT_EQ(Text(ReadoutText(*voltage->Item)), u"q1t5");  // 255
  // The node shows that text.
  const DisplayBlock shown = GetItemDisplayData(voltage->Item);
  EXPECT_EQ(shown.Data != nullptr ? std::u16string(reinterpret_cast<const CHAR16 *>(shown.Data)) : u"", u"q1t5");
  FreePool(shown.Data);
  gCurrentFormId = advanced_form::kMain;
  EXPECT_EQ(ReadoutText(*channel1->Item), nullptr);
}

TEST_F(AdvancedPagesTest, EntryBoxesStoreAValueAsSoonAsItIsSteppedOrLeft) {
  bool found = false;
  for (const LayoutRow &row : FormItemLayout()) {
    if (row.NodeId != node_id::kEntryValue || row.PropertyId != static_cast<UINT32>(WidgetProperty::CommitOnChange))
      continue;
    found = true;
    EXPECT_NE(row.Value[0], 0);
  }
  EXPECT_TRUE(found);
}

// The value a form row's look gives a property last, which is the one in
// force; 0 when it gives none.
UINT32 LookValue(INT32 look, UINT32 property) {
  UINT32 value = 0;
  for (const LayoutRow &row : FormItemLayout()) {
    if (row.NodeId != look || row.PropertyId != property) continue;
    value = row.Value[0] | row.Value[1] << 8 | row.Value[2] << 16 | static_cast<UINT32>(row.Value[3]) << 24;
  }
  return value;
}

// A row lights up with one fill, centred on the row: what the row holds is
// laid out from its top, so each part must stand in the middle of the row,
// and the buttons inside a row must not light up as a box of their own.
TEST_F(AdvancedPagesTest, TheRowsPartsStandInTheMiddleOfItsOneHighlight) {
  constexpr auto kHeight = static_cast<UINT32>(layout::Id::Height);
  constexpr UINT32 kMarginTop = 343;  // the flow's space above its items
  const struct {
    INT32 Row;
    std::vector<INT32> Parts;
  } rows[] = {
      {node::kRow,
       {node::kPrompt, node::kButtonPrompt, node::kCheckBoxPrompt, node::kOneOfPrompt, node_id::kOneOfValue,
        node_id::kCheckBoxValue, node_id::kEntryValue, node_id::kPasswordValue}},
      {node::kTextRow, {node::kSubtitlePrompt, node::kTextPrompt, node_id::kTextValue}},
      {node::kDateTimeRow, {node_id::kDateValue, node_id::kTimeValue}},
      {node::kLinkRow, {node::kLinkArrow, node::kButtonPrompt}},
      {node::kParentLinkGroup, {node::kBackIcon, node::kParentLinkButton}},
  };
  for (const auto &row : rows) {
    const UINT32 rowHeight = LookValue(row.Row, kHeight);
    const UINT32 top = LookValue(row.Row, kMarginTop);
    ASSERT_NE(rowHeight, 0u) << row.Row;
    EXPECT_NE(LookValue(row.Row, static_cast<UINT32>(layout::Id::FocusBackgroundColor)), 0u)
        << "row " << row.Row << " lights up when focused";
    for (INT32 part : row.Parts) {
      const UINT32 height = LookValue(part, kHeight);
      EXPECT_EQ(2 * top + height, rowHeight) << "part " << part << " of row " << row.Row;
    }
  }
  for (INT32 button : {node::kButtonPrompt, node::kParentLinkButton}) {
    for (layout::Id fill :
         {layout::Id::HoverBackgroundColor, layout::Id::FocusBackgroundColor, layout::Id::HoverFocusBackgroundColor})
      EXPECT_EQ(LookValue(button, static_cast<UINT32>(fill)), 0u) << "button " << button;
  }
}

TEST_F(AdvancedPagesTest, ALinkRowEndsInAnArrowAndOpensItsPage) {
  SetupNode *row = Rows(advanced_form::kAdvanced)->FirstChild;
  EXPECT_EQ(row->NodeId, node::kLinkRow);
  EXPECT_EQ(row->FirstChild->NodeId, node::kLinkArrow);
  EXPECT_EQ(row->FirstChild->Next->TypeCode, WidgetType::TextButton);
  EXPECT_EQ(row->FirstChild->Next->Next, nullptr);
  ASSERT_EQ(FindFormPageByFormId(kSub), nullptr);  // not prebuilt
  gOpenEnginePage(PageId(kSub));
  ASSERT_NE(FindFormPageByFormId(kSub), nullptr);
  EXPECT_EQ(gAdvancedFormPageNode, FindFormPageByFormId(kSub));
  EXPECT_EQ(gCurrentFormId, kSub);
  // The tab of the page's top-level form reopens it.
  EXPECT_EQ(ReadTopMenuEntry(*FindTopMenuEntry(advanced_form::kAdvanced)->Item).LastPageId, PageId(kSub));
}

TEST_F(AdvancedPagesTest, OnlyPagesBelowATabGetAParentLinkNamedByTheirPath) {
  EXPECT_NE(Rows(advanced_form::kAdvanced)->FirstChild->NodeId, node::kParentLinkGroup);
  OpenAdvancedFormPage(PageId(kSubSub));
  SetupNode *group = Rows(kSubSub)->FirstChild;
  ASSERT_EQ(group->NodeId, node::kParentLinkGroup);
  SetupNode *link = group->FirstChild->Next;
  ASSERT_EQ(link->Item->Kind, advanced_kind::kParentLink);
  EXPECT_EQ(Text(ParentLinkPath(*link->Item)), u"Advanced\\Sub\\Deeper");
  // The link goes up one page.
  link->Item->Handler(link->Item, nullptr, link->Item->Kind, nullptr);
  EXPECT_EQ(gCurrentFormId, kSub);
}

TEST_F(AdvancedPagesTest, TheSlotPageIsMadeAnewOnEveryOpeningAndTheOldOneFreed) {
  OpenAdvancedFormPage(PageId(kSlots));
  ASSERT_NE(FindFormPageByPageId(PageId(kSlots)), nullptr);
  OpenAdvancedFormPage(PageId(kSlots));
  const size_t blocks = Machine().LivePoolBlocks();
  // Far more openings than any fixed list of old pages could hold: each
  // one finds the page just made, and the pool ends where it started.
  for (int opening = 0; opening < 40; ++opening) {
    OpenAdvancedFormPage(PageId(kSlots));
    SetupNode *shown = FindFormPageByPageId(PageId(kSlots));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(gAdvancedFormPageNode, shown) << "opening " << opening;
  }
  EXPECT_EQ(Machine().LivePoolBlocks(), blocks);
  int slotPages = 0;
  for (SetupNode *page = FormPageStackNode()->FirstChild; page != nullptr; page = page->Next)
    slotPages += page->Item != nullptr && page->Item->FormId == kSlots;
  EXPECT_EQ(slotPages, 1);
  // An ordinary page is reused.
  OpenAdvancedFormPage(PageId(kSub));
  SetupNode *sub = gAdvancedFormPageNode;
  OpenAdvancedFormPage(PageId(kSub));
  EXPECT_EQ(gAdvancedFormPageNode, sub);
}

TEST_F(AdvancedPagesTest, FavouritesCountTheirDepthAndLeadBackToTheFavouritesPage) {
  gFavouritesNavigation = true;
  gFavouritesDirection = FavouritesDirection::None;
  OpenAdvancedFormPage(PageId(advanced_form::kPinlist));
  EXPECT_EQ(gFavouritesDepth, 0);
  OpenAdvancedFormPage(PageId(kSub));
  OpenAdvancedFormPage(PageId(kSubSub));
  EXPECT_EQ(gFavouritesDepth, 2);
  // Back from two down goes to the real parent, from one down to the
  // favourites, not to the page's own parent.
  EXPECT_TRUE(GoBackFromFormPage());
  EXPECT_EQ(gCurrentFormId, kSub);
  EXPECT_EQ(gFavouritesDepth, 1);
  EXPECT_TRUE(GoBackFromFormPage());
  EXPECT_EQ(gCurrentFormId, advanced_form::kPinlist);
  EXPECT_EQ(gFavouritesDepth, 0);
  // A tab ends the favourites' lead.
  SetupNodeItem *tab = FindTopMenuEntry(advanced_form::kAdvanced)->Item;
  tab->Handler(tab, nullptr, tab->Kind, nullptr);
  EXPECT_FALSE(gFavouritesNavigation);
  EXPECT_EQ(gCurrentFormId, advanced_form::kAdvanced);
}

TEST_F(AdvancedPagesTest, ATabReopensThePageLastShownUnderIt) {
  OpenAdvancedFormPage(PageId(kSubSub));
  OpenAdvancedFormPage(PageId(advanced_form::kMain));
  SetupNodeItem *tab = FindTopMenuEntry(advanced_form::kAdvanced)->Item;
  tab->Handler(tab, nullptr, tab->Kind, nullptr);
  EXPECT_EQ(gCurrentFormId, kSubSub);
  EXPECT_EQ(gFocusItem, tab);
}

// The nodes of a page whose handler hears the pointer, and those of them
// whose widget would not report it.
std::pair<std::vector<INT32>, std::vector<INT32>> PointerButtons(SetupNode *page) {
  std::vector<INT32> hearing;
  std::vector<INT32> deaf;
  ForEachNode(page, [&](SetupNode *n) {
    if (n->Item == nullptr || n->Item->Kind != item_kind::kBoardHoverLabel) return;
    hearing.push_back(n->NodeId);
    bool on = false;
    for (const PropertyRecord *p = n->Properties; p != nullptr; p = p->Next)
      if (p->Id == static_cast<UINT32>(WidgetProperty::HoverEvents) && p->Length != 0) on = p->Value()[0] != 0;
    if (!on) deaf.push_back(n->NodeId);
  });
  return {hearing, deaf};
}

TEST_F(AdvancedPagesTest, EveryButtonWhoseHandlerHearsThePointerGetsItsEvents) {
  // Their tooltips and the FAQ pop-up follow the pointer: a widget without
  // hover events never tells their handlers.
  const auto [hearing, deaf] = PointerButtons(gRefreshPageNode);
  EXPECT_EQ(hearing, (std::vector<INT32>{node::kLanguageButton, node::kPinlistButton, node::kFanButton,
                                         node::kWizardButton, node::kHotKeysButton, node::kFaqButton}));
  EXPECT_EQ(deaf, std::vector<INT32>{});
}

TEST_F(AdvancedPagesTest, TheEasyPagesTooltipButtonsHearThePointerAndItsPopUpsOpenByTheirButtons) {
  FillLumoModeSystemInfo();
  ASSERT_NE(gLumoModePageNode, nullptr);
  const auto [hearing, deaf] = PointerButtons(gLumoModePageNode);
  const auto look = [](EasyNode n) { return static_cast<INT32>(n); };
  EXPECT_EQ(hearing, (std::vector<INT32>{look(EasyNode::Language), look(EasyNode::Wizard), look(EasyNode::FanPage),
                                         look(EasyNode::Faq)}));
  EXPECT_EQ(deaf, std::vector<INT32>{});

  // Its FAQ button shows the pop-up over the easy page, not the frame, and
  // just above the button at the page's left, not where the frame's is.
  gScreenWidth = 1024;
  gScreenHeight = 768;
  gCurrentFormPageNode = gLumoModePageNode;
  // The pages go on a screen's page layer, as the setup's start makes it.
  CView screen(nullptr);
  auto *layer = new CView(&screen);
  CRootController *root = GetRootController();
  root->AddRef();
  layer->SetController(root);
  ShowPageNode(gLumoModePageNode, nullptr);
  SetupNode *faq = FindNodeById(gLumoModePageNode, look(EasyNode::Faq));
  ASSERT_NE(faq, nullptr);
  FaqButtonCallback(faq->Item, nullptr, faq->Item->Kind, nullptr);
  EXPECT_EQ(gLastShownPageNode, gLumoModePageNode);
  const CView *button = NodeView(*faq);
  const CView *popup = gFaqPopupNode != nullptr ? NodeView(*gFaqPopupNode) : nullptr;
  ASSERT_NE(button, nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetAbsoluteX(), button->GetAbsoluteX());
  EXPECT_EQ(popup->GetAbsoluteY() + popup->GetHeight() + 4, button->GetAbsoluteY());

  // Its language button opens the language list just below it.
  SetupNode *language = FindNodeById(gLumoModePageNode, look(EasyNode::Language));
  ASSERT_NE(language, nullptr);
  ShowLanguagePopup(language->Item);
  const CView *languageButton = NodeView(*language);
  const CView *list = gLanguagePopupNode != nullptr ? NodeView(*gLanguagePopupNode) : nullptr;
  ASSERT_NE(languageButton, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetAbsoluteX(), languageButton->GetAbsoluteX());
  EXPECT_EQ(list->GetAbsoluteY(), languageButton->GetAbsoluteY() + languageButton->GetHeight() + 3);

  gScreenWidth = gScreenHeight = 0;
  ReleaseNodeWidgets(gLumoModePageNode);
  ReleaseNodeWidgets(gFaqPopupNode);
  ReleaseNodeWidgets(gLanguagePopupNode);
  FreeNodeTree(gLanguagePopupNode);
  gLanguagePopupNode = nullptr;
  ResetShownPages();
  root->SetView(nullptr);
  gCurrentFormPageNode = nullptr;
  FreeNodeTree(gLumoModePageNode);
  gLumoModePageNode = nullptr;
  gEasyMode = EasyModeState{};
}

TEST(PopupSpotByButton, SitsAboveItsButtonAndStaysOnTheScreen) {
  struct Case {
    const char *What;
    ViewRect Button;
    INT32 ScreenWidth, ScreenHeight;
    PopupSpot Expected;
  };
  // A 300 x 100 pop-up; the buttons are 150 x 26.
  const Case cases[] = {
      {"left of the bottom bar: the same left edge", {24, 727, 174, 753}, 1024, 768, {24, 623}},
      {"right of the bottom bar: the same right edge", {850, 708, 1000, 734}, 1024, 768, {700, 604}},
      {"in a top bar: below it", {24, 15, 174, 41}, 1024, 768, {24, 45}},
      {"wider than the room either side: inside the screen", {10, 300, 160, 326}, 200, 600, {0, 196}},
  };
  for (const Case &c : cases) {
    const PopupSpot spot = PopupSpotByButton(c.Button, 300, 100, c.ScreenWidth, c.ScreenHeight);
    EXPECT_EQ(spot.X, c.Expected.X) << c.What;
    EXPECT_EQ(spot.Y, c.Expected.Y) << c.What;
  }
}

TEST(TopBarTooltipX, FollowsThePointerUnlessTheBoxWouldReachAnEdge) {
  struct Case {
    INT32 PointerX, PointerY, Expected;
  };
  // 1024 x 768: the box is 115 wide and needs 57 below the pointer.
  for (const Case c :
       {Case{500, 20, 500}, Case{908, 20, 908}, Case{909, 20, 899}, Case{500, 710, 500}, Case{500, 711, 899}}) {
    EXPECT_EQ(TopBarTooltipX(c.PointerX, c.PointerY, 1024, 768), c.Expected) << c.PointerX << "," << c.PointerY;
  }
}

class DefaultPinlistTest : public AdvancedPagesTest {
 protected:
  void SetUp() override {
    AdvancedPagesTest::SetUp();
    FreePoolAndNull(gPinlistRecords);
    gPinlistVariableState = PinlistState::Unknown;
    gPinlistCount = gPinlistRoom = 0;
    gAddingDefaultPinlistItems = false;
  }
  void TearDown() override {
    FreePoolAndNull(gPinlistRecords);
    AdvancedPagesTest::TearDown();
  }
  std::vector<UINT16> Forms() {
    std::vector<UINT16> forms;
    for (UINT32 i = 0; i < gPinlistCount; ++i) forms.push_back(gPinlistRecords[i].FormId);
    return forms;
  }
  // The table names both, and one prompt on a form that lacks it.
  std::vector<DefaultPin> Table() {
    return {{static_cast<UINT16>(modePrompt_), advanced_form::kMain},
            {static_cast<UINT16>(switchPrompt_), advanced_form::kMain},
            {static_cast<UINT16>(switchPrompt_), advanced_form::kAdvanced}};
  }
};

TEST_F(DefaultPinlistTest, WithoutAStoredListTheNamedControlsStartOne) {
  AddPinlistDefaults(Table());
  EXPECT_EQ(gPinlistVariableState, PinlistState::Fresh);
  ASSERT_EQ(gPinlistCount, 2u);
  EXPECT_EQ(Forms(), (std::vector<UINT16>{advanced_form::kMain, advanced_form::kMain}));
  // In page order: the switch first, then the mode.
  EXPECT_EQ(gPinlistRecords[0].QuestionKey, Record(control_type::kCheckBox)->QuestionId);
  EXPECT_EQ(gPinlistRecords[1].QuestionKey, Record(control_type::kOneOf)->QuestionId);
  EXPECT_LT(gPinlistRecords[0].ControlNumber, gPinlistRecords[1].ControlNumber);
}

TEST_F(DefaultPinlistTest, AStoredListKeepsTheDefaultsOutUnlessTheyAreRestored) {
  ASSERT_EQ(RT()->SetVariable(const_cast<CHAR16 *>(kPinlistVariableName), const_cast<EFI_GUID *>(&kBoardVariableGuid),
                              EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS, 6,
                              std::vector<UINT8>(6, 0).data()),
            EFI_SUCCESS);
  AddPinlistDefaults(Table());
  EXPECT_EQ(gPinlistVariableState, PinlistState::Stored);
  EXPECT_EQ(gPinlistCount, 0u);
}

TEST_F(DefaultPinlistTest, AFullListGrowsAndKeepsItsRecords) {
  AddPinlistDefaults(Table());
  ASSERT_EQ(gPinlistRoom, kPinlistInitialRoom);
  // Fill it to the brim with the records made so far.
  while (gPinlistCount < gPinlistRoom) gPinlistRecords[gPinlistCount++] = gPinlistRecords[0];
  AddPinlistDefaults(Table());
  EXPECT_EQ(gPinlistCount, kPinlistInitialRoom + 2);
  EXPECT_GT(gPinlistRoom, kPinlistInitialRoom);
  EXPECT_EQ(gPinlistRecords[kPinlistInitialRoom - 1].QuestionKey, gPinlistRecords[0].QuestionKey);
  EXPECT_EQ(gPinlistRecords[kPinlistInitialRoom + 1].FormId, advanced_form::kMain);
}

TEST_F(DefaultPinlistTest, TheFavouritesTabListsTheFavouriteSettingsAndFollowsTheList) {
  AddPinlistDefaults(Table());
  ASSERT_EQ(gPinlistCount, 2u);
  const PinlistRecord first = gPinlistRecords[0];
  gPinlistChanged = true;
  auto listed = [this] {
    OpenAdvancedFormPage(PageId(advanced_form::kPinlist));
    std::vector<UINT16> keys;
    // The page built last; the one it replaced waits to be released.
    SetupNode *page = FindFormPageByPageId(PageId(advanced_form::kPinlist));
    SetupNode *rows = page != nullptr ? FindNodeById(page, node::kItemList) : nullptr;
    for (SetupNode *row = rows != nullptr ? rows->FirstChild : nullptr; row != nullptr; row = row->Next)
      if (row->Item != nullptr && row->Item->Data != nullptr)
        keys.push_back(static_cast<const ControlInfo *>(row->Item->Data)->QuestionId);
    return keys;
  };
  // The settings of Main, not the favourites form's own text.
  EXPECT_EQ(listed(), (std::vector<UINT16>{Record(control_type::kCheckBox)->QuestionId,
                                           Record(control_type::kOneOf)->QuestionId}));
  ASSERT_TRUE(RemovePinlistRecord(first));
  EXPECT_EQ(listed(), (std::vector<UINT16>{Record(control_type::kOneOf)->QuestionId}));
}

TEST(LanguageChoice, OnlyARowOfTheListChangesTheLanguage) {
  struct Case {
    INT32 Choice;
    LanguageChoice Expected;
  };
  // Nine languages, the fourth in force.
  const Case cases[] = {
      {-1, LanguageChoice::FillRows}, {-2, LanguageChoice::Close},  {-7, LanguageChoice::Close},
      {9, LanguageChoice::Close},     {400, LanguageChoice::Close}, {3, LanguageChoice::Keep},
      {0, LanguageChoice::Switch},    {8, LanguageChoice::Switch},
  };
  for (const Case &c : cases) EXPECT_EQ(DecideLanguageChoice(c.Choice, 9, 3), c.Expected) << c.Choice;
}

TEST(ControlRefreshCount, FollowsTheIntervalByControlType) {
  struct Case {
    UINT16 Type;
    UINT32 Flags;
    UINT16 Form;
    UINT8 Count;
  };
  constexpr UINT32 k25 = 25u << control_flags::kRefreshShift;
  const Case cases[] = {
      {control_type::kCheckBox, k25, advanced_form::kMain, 2},
      {control_type::kDate, k25, advanced_form::kMain, 5},
      {control_type::kTime, k25, advanced_form::kMain, 5},
      {control_type::kAction, k25, advanced_form::kMain, 25},
      {control_type::kOneOf, k25, advanced_form::kMain, 2},
      {control_type::kOneOf, 0, advanced_form::kMain, 0},
      // Without an interval, a one-of with a callback on the tool form.
      {control_type::kOneOf, control_flags::kInteractive, advanced_form::kTool, 3},
      {control_type::kOneOf, control_flags::kInteractive, advanced_form::kMain, 0},
      {control_type::kCheckBox, control_flags::kInteractive, advanced_form::kTool, 0},
  };
  for (const Case &c : cases) {
    ControlInfo control{};
    control.ControlType = c.Type;
    control.Flags = c.Flags;
    EXPECT_EQ(ControlRefreshCount(control, c.Form), c.Count) << c.Type << " " << c.Flags;
  }
}

}  // namespace
