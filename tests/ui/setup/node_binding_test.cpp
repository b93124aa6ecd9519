// Node trees turned into widgets and kept in step with the engine: widgets
// made inside their parents' content views, bound and loaded, released and
// made again; marks and update levels applied; and changes the widgets
// report written into the current values, with the formset's callback and
// the page's conditions following.
#include <gtest/gtest.h>

#include "engine/core/hook_defaults/key_actions.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/loop/input_dispatcher.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_ids.h"
#include "ui/runtime/setup/node_items.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

using forms::Expr;
using forms::NumericSize;

// Probes now alive, counted up in the constructor and down in the destructor, so a test can tell
// that releasing a tree destroyed its widgets and did not merely forget them.
int gWidgetsAlive = 0;

class Probe : public CControl {
 public:
  explicit Probe(CView *parent) : CControl(parent) { ++gWidgetsAlive; }
  ~Probe() override { --gWidgetsAlive; }
};
class ProbeContainer : public Probe {
 public:
  using Probe::Probe;
  // Goes straight to CPanel's content view, past CControl's own answer, so that children are made
  // inside the container.
  CView *GetContentView() override { return CPanel::GetContentView(); }
};

// A page that hears the keys it is given.
std::vector<UINT32> gPageKeys;
class KeyPage : public ProbeContainer {
 public:
  using ProbeContainer::ProbeContainer;
  bool OnKey(UINT32 action) override {
    gPageKeys.push_back(action);
    return true;
  }
};

// Widget classes by node type. TileContainer is left out so that a test can have a node for which
// no widget is made, and ScreenView is left out because such a node gets a plain view instead.
constexpr WidgetFactoryEntry kProbes[] = {
    {WidgetType::StaticText, &CreateWidget<Probe>},
    {WidgetType::EditBox, &CreateWidget<Probe>},
    {WidgetType::ToggleSwitch, &CreateWidget<Probe>},
    {WidgetType::ComboBox, &CreateWidget<Probe>},
    {WidgetType::FlowContainer, &CreateWidget<ProbeContainer>},
    {WidgetType::VerticalListContainer, &CreateWidget<ProbeContainer>},
    {WidgetType::PageContainer, &CreateWidget<ProbeContainer>},
    {WidgetType::PopupPageContainer, &CreateWidget<KeyPage>},
};

constexpr UINT16 kShowLevel = 0x500;  // checkbox at byte 0: hides Level while clear, greys Count while set
constexpr UINT16 kLevel = 0x501;      // numeric at byte 1, step 5 within 10..100
constexpr UINT16 kCount = 0x502;      // numeric at bytes 2-3
constexpr UINT16 kMode = 0x503;       // interactive one-of at bytes 4-5

// Builds node trees by hand over a loaded formset. Build has to come before ShowForm, Row or any
// use of Control, since these need the engine's records. Nodes and items belong to the fixture,
// the widgets to the tree that made them.
class NodeBindingTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    gWidgetsAlive = 0;
    gScreenWidth = 1024;
    gScreenHeight = 768;
    CRootController *controller = GetRootController();
    controller->AddRef();  // the page layer's reference
    pageLayer_->SetController(controller);
    controller->RootView = nullptr;  // the test owns the root
  }
  void TearDown() override {
    // Widgets go first, while the nodes and items they are bound to still exist. Releasing them
    // leaves the property lists in place, so these are freed separately below, along with the
    // option lists and display data that the items hold.
    ReleaseNodeWidgets(&page_);
    ResetShownPages();
    GetRootController()->SetView(nullptr);
    for (SetupNode &node : nodes_) FreePropertyList(&node.Properties);
    for (SetupNodeItem &item : items_) {
      FreeItemOptionList(&item);
      FreePoolAndNull(item.DisplayData);
    }
    // The global points at a member of this fixture and must not outlive it.
    gCurrentFormPageNode = nullptr;
    FormEngineTest::TearDown();
  }

  void Build(std::vector<UINT8> stored) {
    forms::FormSet formSet = NewFormSet(kListGuid, 16);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.CheckBox({.Prompt = strings_.Add(u"Show level"), .Id = kShowLevel, .VarStore = 1, .VarOffset = 0});
    form.SuppressIf(Expr::IdEquals(kShowLevel, 0), [&] {
      form.Numeric({.Prompt = strings_.Add(u"Level"), .Id = kLevel, .VarStore = 1, .VarOffset = 1}, NumericSize::U8, 10,
                   100, 5);
    });
    form.GrayOutIf(Expr::IdEquals(kShowLevel, 1), [&] {
      form.Numeric({.Prompt = strings_.Add(u"Count"), .Id = kCount, .VarStore = 1, .VarOffset = 2}, NumericSize::U16, 0,
                   1000, 1);
    });
    // The option values 0x100 and 0x201 differ in both bytes and from their indexes 0 and 1, so
    // storing an index or only half of the value would show.
    form.OneOf({.Prompt = strings_.Add(u"Mode"),
                .Id = kMode,
                .VarStore = 1,
                .VarOffset = 4,
                .Flags = forms::question_flags::kCallback},
               NumericSize::U16, {{strings_.Add(u"Off"), 0x100}, {strings_.Add(u"On"), 0x201}});
    // Tests give only the bytes they care about; the rest of the 16-byte store is zero. Build({0,
    // 25}) would mean a clear check box, Level 25, and zero for Count and Mode.
    stored.resize(16, 0);
    Store(stored);
    Load(formSet);
  }

  SetupNodeItem *Item(ItemTag tag, UINT32 kind, void *data = nullptr) {
    // Growing a deque at its end leaves its elements where they are, so the pointers handed out
    // here stay good as more items are added. A vector could move them.
    SetupNodeItem &item = items_.emplace_back();
    item.Tag = tag;
    item.Kind = kind;
    item.Data = data;
    return &item;
  }
  SetupNode *Node(SetupNode *parent, WidgetType type, SetupNodeItem *item, INT32 id = 0) {
    SetupNode &node = nodes_.emplace_back();
    node.TypeCode = type;
    node.Item = item;
    node.NodeId = id;
    // Each node starts out owing a content load, which the first showing of its page pays off.
    node.Level = UpdateLevel::Content;
    if (parent != nullptr) AppendChildNode(parent, &node);
    return &node;
  }
  // A question row as the form builders make it: prompt, then value.
  SetupNode *Row(UINT16 questionId, WidgetType valueType, ValueFormat format, NodePayloadKind payload, INT32 valueId) {
    // The row, its prompt and its value share one control record; the item's kind tells which part
    // of the question a node stands for.
    ControlInfo *control = Control(questionId);
    SetupNode *row = Node(form_, WidgetType::FlowContainer, Item(ItemTag::Engine, item_kind::kQuestionRow, control),
                          node_id::kQuestionRow);
    SetupNode *prompt = Node(row, WidgetType::StaticText, Item(ItemTag::Engine, item_kind::kPrompt, control));
    prompt->FormatCode = ValueFormat::Text;
    SetupNode *value = Node(row, valueType, Item(ItemTag::Engine, item_kind::kValue, control), valueId);
    value->FormatCode = format;
    value->PayloadKind = payload;
    value->HasCallback = true;
    return row;
  }
  // The form page of the four questions, shown.
  void ShowForm() {
    // The rows are appended to this container, so it has to exist before the calls to Row below.
    form_ = Node(&page_, WidgetType::VerticalListContainer, Item(ItemTag::Engine, item_kind::kFormPage),
                 node_id::kFormRows);
    checkRow_ =
        Row(kShowLevel, WidgetType::ToggleSwitch, ValueFormat::Boolean, NodePayloadKind::None, node_id::kCheckBoxValue);
    levelRow_ = Row(kLevel, WidgetType::EditBox, ValueFormat::Int8, NodePayloadKind::Int8, node_id::kEntryValue);
    countRow_ = Row(kCount, WidgetType::EditBox, ValueFormat::UInt16, NodePayloadKind::UInt16, node_id::kEntryValue);
    modeRow_ = Row(kMode, WidgetType::ComboBox, ValueFormat::OneOf, NodePayloadKind::OptionList, node_id::kOneOfValue);
    page_.TypeCode = WidgetType::PageContainer;
    page_.Item = Item(ItemTag::Engine, item_kind::kFormPageNode);
    // Made from the probe classes and bound as a first showing does.
    CreateNodeWidgets(&page_, kProbes);
    // Binding needs the widgets made just above, and showing needs them bound. The page is also
    // named as the current form page before it is shown, so that changes reported by its widgets
    // find the rows to update.
    InitNodeWidgets(&page_, NodeInitStep::Bind);
    gCurrentFormPageNode = &page_;
    ShowPageNode(&page_, nullptr);
  }
  // Relies on the order in which Row adds its children: the prompt first, then the value.
  static SetupNode *Value(const SetupNode *row) { return row->FirstChild->Next; }
  static std::vector<UINT8> TextBytes(const SetupNode *node, UINTN size) {
    // For these formats the text pointer carries raw value bytes, not characters, so there is no
    // terminator to look for. The caller must ask for no more bytes than the format holds: 2 for
    // Count, 8 for an option index.
    const auto *bytes = reinterpret_cast<const UINT8 *>(node->Widget->GetText());
    return bytes != nullptr ? std::vector<UINT8>(bytes, bytes + size) : std::vector<UINT8>{};
  }
  static ControlState StateOf(const SetupNode *row) { return Value(row)->Widget->GetState(); }
  void Activate(SetupNode *node, const void *payload) {
    WidgetEventRecord record{WidgetEvent::Activate};
    // Reports a change the way a widget does, through the callback and context that binding gave
    // it. The payload has to suit the node: a UINT8 for the switch, a UINT32 index for the choice,
    // a UINT64 for a number.
    node->Widget->GetCallback()(node->Widget->GetContext(), &record, const_cast<void *>(payload));
  }

  // Declared before the page layer, because the layer is constructed as its child and members are
  // constructed in order of declaration.
  CView root_{nullptr};
  CView *pageLayer_ = new CView(&root_);
  std::deque<SetupNode> nodes_;
  std::deque<SetupNodeItem> items_;
  SetupNode page_;
  SetupNode *form_ = nullptr;
  SetupNode *checkRow_ = nullptr;
  SetupNode *levelRow_ = nullptr;
  SetupNode *countRow_ = nullptr;
  SetupNode *modeRow_ = nullptr;
};

TEST_F(NodeBindingTest, WidgetsGrowInsideTheirParentsAndAreBoundToTheirNodes) {
  Build({});
  SetupNode *row = Node(&page_, WidgetType::FlowContainer, Item(ItemTag::Board, item_kind::kBoardLabel));
  SetupNode *label = Node(row, WidgetType::StaticText, Item(ItemTag::Engine, item_kind::kPrompt, Control(kLevel)));
  SetupNode *plain = Node(row, WidgetType::StaticText, Item(ItemTag::Board, item_kind::kBoardLabel));
  SetupNode *button = Node(row, WidgetType::EditBox, Item(ItemTag::Board, item_kind::kBoardLabel));
  button->HasCallback = true;
  SetupNode *orphanParent = Node(row, WidgetType::TileContainer, nullptr);  // no class: no widget
  SetupNode *orphan = Node(orphanParent, WidgetType::StaticText, nullptr);
  SetupNode *screen = Node(&page_, WidgetType::ScreenView, nullptr);
  SetupNode *onScreen = Node(screen, WidgetType::StaticText, Item(ItemTag::Board, item_kind::kBoardLabel));
  // Four bytes, lowest first: 0x90 and 0x01 make 0x190, or 400, which is the view width expected
  // after binding.
  const UINT8 width[] = {0x90, 0x01, 0, 0};
  AppendPropertyRecord(&plain->Properties, 303, width);
  page_.TypeCode = WidgetType::PageContainer;
  page_.Item = Item(ItemTag::Board, item_kind::kBoardLabel);

  CreateNodeWidgets(&page_, kProbes);
  InitNodeWidgets(&page_, NodeInitStep::Bind);
  ASSERT_NE(page_.Widget, nullptr);
  EXPECT_EQ(page_.Widget->GetView()->GetParent(), pageLayer_);
  EXPECT_NE(page_.Widget->GetView()->GetId(), 0u);
  // Making the page's view gives it an identifier other than zero, and the item remembers it as
  // its tag.
  EXPECT_EQ(page_.Widget->GetView()->GetId(), page_.Item->PageTag);
  EXPECT_EQ(row->Widget->GetView()->GetParent(), page_.Widget->GetContentView());
  EXPECT_EQ(label->Widget->GetView()->GetParent(), row->Widget->GetContentView());
  EXPECT_EQ(orphanParent->Widget, nullptr);
  EXPECT_EQ(orphan->Widget, nullptr);
  ASSERT_NE(screen->ScreenView, nullptr);
  EXPECT_EQ(screen->ScreenView->GetWidth(), 1024);
  EXPECT_EQ(onScreen->Widget->GetView()->GetParent(), screen->ScreenView);
  // The six are the page, row, label, plain text, button and the text on the screen view. The two
  // orphans have no widget, and the screen node has a view but no probe.
  EXPECT_EQ(gWidgetsAlive, 6);

  EXPECT_EQ(label->Widget->GetContext(), label->Item);
  // The callback goes to nodes that ask for it and to engine texts.
  EXPECT_EQ(label->Widget->GetCallback(), &OnNodeWidgetEvent);
  EXPECT_EQ(button->Widget->GetCallback(), &OnNodeWidgetEvent);
  // A board item that did not ask for a callback gets none, unlike the button, which differs from
  // it by that flag.
  EXPECT_EQ(plain->Widget->GetCallback(), nullptr);
  EXPECT_EQ(plain->Widget->GetView()->GetWidth(), 0x190);

  ReleaseNodeWidgets(&page_);
  // Releasing destroys the probes, empties the page layer and clears the nodes' pointers, but
  // keeps the property lists, so the same tree can be made again.
  EXPECT_EQ(gWidgetsAlive, 0);
  EXPECT_EQ(pageLayer_->GetFirstChild(), nullptr);
  for (SetupNode &node : nodes_) EXPECT_EQ(node.Widget, nullptr);
  EXPECT_EQ(screen->ScreenView, nullptr);
  ASSERT_NE(plain->Properties, nullptr);
  // Made again, the page keeps its tag.
  UINT32 tag = page_.Item->PageTag;
  CreateNodeWidgets(&page_, kProbes);
  EXPECT_EQ(gWidgetsAlive, 6);
  EXPECT_EQ(page_.Widget->GetView()->GetId(), tag);
}

TEST_F(NodeBindingTest, ShowingLoadsContentAndMarksBringChangedValuesBack) {
  // The check box is clear, Level is 25, Count is 0x1234 and Mode is 0x201, with the low byte
  // first in each two-byte value.
  Build({0, 25, 0x34, 0x12, 0x01, 0x02});
  ShowForm();
  SetupNode *level = Value(levelRow_);
  SetupNode *count = Value(countRow_);
  // Loaded by the first showing: value bytes, payload with its whole step,
  // input flag, and the state of the conditions.
  EXPECT_EQ(TextBytes(count, 2), (std::vector<UINT8>{0x34, 0x12}));
  auto *payload = static_cast<const NumericPayload *>(level->Widget->GetPayload());
  ASSERT_NE(payload, nullptr);
  // A numeric question without display flags is signed decimal.
  EXPECT_EQ(GetNodePayloadKind(payload), NodePayloadKind::Int8);
  EXPECT_EQ(payload->Step, 5u);
  EXPECT_TRUE(count->Widget->GetView()->IsEnabled());
  // Level is suppressed while the check box is clear, and the condition reaches the whole row: the
  // prompt is disabled and the value is hidden.
  EXPECT_FALSE(levelRow_->FirstChild->Widget->GetView()->IsEnabled());
  EXPECT_EQ(level->Widget->GetState(), ControlState::Hidden);
  auto *options = static_cast<const OptionListPayload *>(Value(modeRow_)->Widget->GetPayload());
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->Count, 2u);
  // A choice is shown as an eight-byte option index, not as its stored value: 0x201 is the second
  // option, hence 1.
  EXPECT_EQ(TextBytes(Value(modeRow_), 8), (std::vector<UINT8>{1, 0, 0, 0, 0, 0, 0, 0}));
  for (SetupNode &node : nodes_) EXPECT_EQ(node.Level, UpdateLevel::None);

  // This changes the engine's value alone. Marking the row then sets the level of the value node
  // beneath it, and the sync loads the new bytes and clears the level.
  SetCurrent(*Control(kCount), 2, 2, 0x0777);
  MarkNodeForUpdate(countRow_);
  EXPECT_EQ(count->Level, UpdateLevel::Content);
  SyncNodeWidget(countRow_);
  EXPECT_EQ(TextBytes(count, 2), (std::vector<UINT8>{0x77, 0x07}));
  EXPECT_EQ(count->Level, UpdateLevel::None);

  // A rebuild drops what the row's children still owed: they are made
  // and loaded with it.
  countRow_->Level = UpdateLevel::Rebuild;
  count->Level = UpdateLevel::Text;
  SyncNodeWidget(countRow_);
  EXPECT_EQ(countRow_->Level, UpdateLevel::None);
  EXPECT_EQ(count->Level, UpdateLevel::None);
}

TEST_F(NodeBindingTest, ACheckboxChangeHidesOneRowAndGreysAnother) {
  Build({0});
  ShowForm();
  EXPECT_EQ(StateOf(levelRow_), ControlState::Hidden);
  EXPECT_EQ(StateOf(countRow_), ControlState::Normal);
  const UINT8 on = 1;
  // One event does it all: the new value is written, then the page's conditions are worked out
  // again. With 1 stored, Level's suppression ends and Count's greying starts; writing 0 turns
  // both around.
  Activate(Value(checkRow_), &on);
  EXPECT_EQ(Current(*Control(kShowLevel), 0, 1), 1u);
  EXPECT_EQ(StateOf(levelRow_), ControlState::Normal);
  EXPECT_EQ(StateOf(countRow_), ControlState::Greyed);
  EXPECT_TRUE(Value(levelRow_)->Widget->GetView()->IsVisible());
  const UINT8 off = 0;
  Activate(Value(checkRow_), &off);
  EXPECT_EQ(StateOf(levelRow_), ControlState::Hidden);
  EXPECT_FALSE(Value(levelRow_)->Widget->GetView()->IsVisible());
  EXPECT_EQ(StateOf(countRow_), ControlState::Normal);
}

TEST_F(NodeBindingTest, AOneOfChoiceWritesItsWholeValueAndARefusalBringsTheOldOneBack) {
  // The stored bytes make 0x100, so the first option is the current one when the page is shown.
  Build({0, 0, 0, 0, 0x00, 0x01});
  ShowForm();
  SetupNode *mode = Value(modeRow_);
  UINT32 index = 1;
  Activate(mode, &index);
  EXPECT_EQ(Current(*Control(kMode), 4, 2), 0x201u);
  // The formset's callback hears of one choice twice, as changing and then as changed.
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[0].Action, EFI_BROWSER_ACTION_CHANGING);
  EXPECT_EQ(calls_[1].Action, EFI_BROWSER_ACTION_CHANGED);
  EXPECT_EQ(TextBytes(mode, 8), (std::vector<UINT8>{1, 0, 0, 0, 0, 0, 0, 0}));

  // An index past the options writes nothing and calls nobody.
  calls_.clear();
  index = 2;
  Activate(mode, &index);
  EXPECT_EQ(Current(*Control(kMode), 4, 2), 0x201u);
  EXPECT_TRUE(calls_.empty());

  // The driver refuses: the old option stays and shows again.
  respond_ = [](const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) { return EFI_ACCESS_DENIED; };
  index = 0;
  Activate(mode, &index);
  EXPECT_EQ(Current(*Control(kMode), 4, 2), 0x201u);
  // The widget reported option 0, yet it must show 1 again: after a refusal its content is loaded
  // anew from the value that was kept.
  EXPECT_EQ(TextBytes(mode, 8), (std::vector<UINT8>{1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(NodeBindingTest, AnEntryWritesItsQuestionsWidthOnly) {
  Build({0, 25, 0xAA, 0xBB, 0x00, 0x01});
  ShowForm();
  // Only the low two bytes, 0x67 and 0x45, may be stored.
  const UINT64 typed = 0x1234567;  // wider than the question
  Activate(Value(countRow_), &typed);
  std::vector<UINT8> current(4);
  // Reads bytes 1 to 4, one more on either side of Count, so that a write that was too wide or
  // misplaced would show. Level's 25 before it and Mode's 0x00 after it must be unchanged.
  ASSERT_EQ(GetVariableValue(Control(kCount)->VariableIndex, 1, 4, current.data(), FALSE), EFI_SUCCESS);
  EXPECT_EQ(current, (std::vector<UINT8>{25, 0x67, 0x45, 0x00}));
  EXPECT_EQ(TextBytes(Value(countRow_), 2), (std::vector<UINT8>{0x67, 0x45}));
}

// A page on which nothing can take the focus (a notice with no button)
// still hears Esc and the other keys; a page shown after it takes them over.
TEST_F(NodeBindingTest, KeysReachAShownPageOnWhichNothingHasTheFocus) {
  gPageKeys.clear();
  // This node is local, so its widgets are released at the end of the test; TearDown only knows
  // the fixture's own page.
  SetupNode notice;
  notice.TypeCode = WidgetType::PopupPageContainer;
  notice.Item = Item(ItemTag::Board, item_kind::kBoardStatic);
  Node(&notice, WidgetType::StaticText, Item(ItemTag::Board, item_kind::kBoardStatic));
  CreateNodeWidgets(&notice, kProbes);
  InitNodeWidgets(&notice, NodeInitStep::Bind);
  ShowPageNode(&notice, nullptr);

  CKeyListener *focus = GetInputDispatcher()->FocusManager();
  focus->OnKey(KeyAction::Esc);
  EXPECT_EQ(gPageKeys, (std::vector<UINT32>{static_cast<UINT32>(KeyAction::Esc)}));

  Build({});
  ShowForm();
  focus->OnKey(KeyAction::Esc);
  // The form page is a plain probe container that records no keys, so an unchanged count shows
  // that the notice did not get the second Esc.
  EXPECT_EQ(gPageKeys.size(), 1u) << "the form page has the keys now";
  ReleaseNodeWidgets(&notice);
}

TEST_F(NodeBindingTest, TheFrameHidesTheWholeScreenPagesBehindItUntilTheyAreShownAgain) {
  pageLayer_->SetWidth(gScreenWidth);
  pageLayer_->SetHeight(gScreenHeight);
  SetupNode pages[3];
  const INT32 width = static_cast<INT32>(gScreenWidth);
  // The board and the frame fill the screen while the panel takes half its width, so the panel is
  // not a whole-screen page and has to stay visible.
  const INT32 widths[3] = {width, width, width / 2};
  for (int i = 0; i < 3; ++i) {
    pages[i].TypeCode = WidgetType::PageContainer;
    pages[i].Item = Item(ItemTag::Board, item_kind::kBoardStatic);
    CreateNodeWidgets(&pages[i], kProbes);
    InitNodeWidgets(&pages[i], NodeInitStep::Bind);
    NodeView(pages[i])->SetWidth(widths[i]);
    NodeView(pages[i])->SetHeight(gScreenHeight);
  }
  SetupNode &board = pages[0], &frame = pages[1], &panel = pages[2];
  ShowPageNode(&board, nullptr);
  ShowPageNode(&panel, nullptr);
  // Asking for the pixels gives the board a cache surface; without one, the check below that it
  // was given back would prove nothing.
  NodeView(board)->GetCachePixels();
  // This global is what makes a page the frame, so it has to be set before that page is shown. The
  // board and the panel, shown earlier, hid nothing.
  gRefreshPageNode = &frame;

  ShowPageNode(&frame, nullptr);
  EXPECT_FALSE(NodeView(board)->IsVisible());
  EXPECT_EQ(NodeView(board)->GetCacheSurface(), nullptr) << "its pixels are given back";
  EXPECT_TRUE(NodeView(panel)->IsVisible()) << "a page the frame does not cover stays";
  EXPECT_TRUE(NodeView(frame)->IsVisible());

  // Showing the board again brings it back in front, and since it is not the frame, the frame
  // behind it stays visible.
  ShowPageNode(&board, nullptr);
  EXPECT_TRUE(NodeView(board)->IsVisible());
  EXPECT_TRUE(NodeView(frame)->IsVisible()) << "only the frame hides what is behind it";

  // The nodes are local, so the global must let go of the frame before they leave scope, and their
  // widgets are released here too.
  gRefreshPageNode = nullptr;
  for (SetupNode &page : pages) ReleaseNodeWidgets(&page);
}

}  // namespace
