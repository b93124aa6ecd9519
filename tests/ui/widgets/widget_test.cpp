// The conventions every widget shares: when the owner hears an event, that
// the widget survives an owner that removes it, the shared visual-state
// bodies, and the counted action delegate.
#include "ui/widgets/widget.h"

#include "tests/ui/widgets/widget_fixture.h"
#include "ui/widgets/action_delegate.h"
#include "ui/widgets/class_names.h"
#include "ui/widgets/widget_property.h"

namespace {

using namespace widget_test;

class ActivatingWidget : public CWidget {
 public:
  using CWidget::CWidget;
  void Activate() override {
    Notify(WidgetEvent::Activate, nullptr);
    // Still usable after an owner that removed the widget from the page.
    activations++;
    UpdateVisuals();
  }
  int activations = 0;
};

class WidgetConventions : public WidgetTest {};

int gCalls = 0;
void CountingCallback(void *, void *, void *) { ++gCalls; }

TEST_F(WidgetConventions, OwnerHearsOnlyWhatTheRuleAllows) {
  auto *widget = Make<ActivatingWidget>();
  void *unbound = reinterpret_cast<void *>(~UINTN{0});
  const struct {
    const char *name;
    bool callback;
    void *context;
    bool enabled;
    bool heardWhenBound;  // NotifyRule::BoundAndEnabled
    bool heardAlways;     // NotifyRule::CallbackOnly
  } cases[] = {
      {"bound", true, &owner_, true, true, true},      {"no callback", false, &owner_, true, false, false},
      {"context 0", true, nullptr, true, false, true}, {"context -1", true, unbound, true, false, true},
      {"disabled", true, &owner_, false, false, true},
  };
  for (const auto &c : cases) {
    widget->SetCallback(c.callback ? &CountingCallback : nullptr);
    widget->SetContext(c.context);
    widget->SetInteractive(c.enabled);
    gCalls = 0;
    EXPECT_EQ(widget->Notify(WidgetEvent::Activate, nullptr), c.heardWhenBound) << c.name;
    EXPECT_EQ(widget->Notify(WidgetEvent::Clicked, nullptr, NotifyRule::CallbackOnly), c.heardAlways) << c.name;
    EXPECT_EQ(gCalls, int(c.heardWhenBound) + int(c.heardAlways)) << c.name;
  }
}

TEST_F(WidgetConventions, AnOwnerThatRemovesTheWidgetDoesNotFreeItUnderTheCall) {
  auto *widget = Make<ActivatingWidget>();
  Bind(widget);
  CView *view = widget->GetView();
  owner_.OnEvent = [&](UINT32, void *) { page_->RemoveChild(view); };
  EXPECT_TRUE(widget->OnKey(9));  // Enter
  // The widget ran on after its owner returned, then went with its view;
  // the sanitizer would report a use after free otherwise.
  EXPECT_EQ(owner_.Codes(), std::vector<UINT32>{9});
  EXPECT_EQ(page_->GetFirstChild(), nullptr);
}

TEST_F(WidgetConventions, GreyedAndHiddenWidgetsIgnoreThePointerAndClicks) {
  auto *widget = Make<ActivatingWidget>();
  Bind(widget);
  for (ControlState state : {ControlState::Greyed, ControlState::Hidden}) {
    widget->SetState(state);
    widget->OnHover(1, 1, 0, nullptr);
    widget->OnClick(1, 1, 0, nullptr);
    EXPECT_FALSE(widget->IsHovered());
    EXPECT_EQ(widget->activations, 0);
  }
  EXPECT_FALSE(widget->GetView()->IsVisible());
  widget->SetState(ControlState::Normal);
  EXPECT_TRUE(widget->GetView()->IsVisible());
  widget->OnHover(1, 1, 0, nullptr);
  widget->OnClick(1, 1, 0, nullptr);
  EXPECT_TRUE(widget->IsHovered());
  EXPECT_EQ(widget->activations, 1);
  // Hover then leave tells the page; a navigation key becomes a command.
  widget->OnLeave(1, 1, 0, nullptr);
  EXPECT_TRUE(widget->OnKey(4));
  EXPECT_EQ(sink_->codes, (std::vector<UINT32>{0x10003, 0x10004, 0x9009}));
}

TEST_F(WidgetConventions, HoverAndFocusPickTheFrameColourOfTheirState) {
  auto *widget = Make<ActivatingWidget>();
  widget->borderColors[static_cast<int>(VisualState::Focus)] = 0xFF3DD6B5;
  widget->borderColors[static_cast<int>(VisualState::Hover)] = 0xFF28333F;
  widget->OnFocus();
  EXPECT_EQ(widget->GetBorderColor(), 0xFF3DD6B5u);
  widget->OnHover(0, 0, 0, nullptr);  // hover with focus has no colour: it stays
  EXPECT_EQ(widget->GetBorderColor(), 0xFF3DD6B5u);
  widget->OnBlur();
  EXPECT_EQ(widget->GetBorderColor(), 0xFF28333Fu);
}

class CountingTarget : public CActionTarget {
 public:
  void OnAction(UINTN value) override { values.push_back(value); }
  std::vector<UINTN> values;
};

TEST_F(WidgetConventions, DelegateRoutesToItsOwnerAndGoesWithItsLastReference) {
  CountingTarget target;
  auto *delegate = new CActionDelegate(&target);
  delegate->AddRef();
  delegate->Invoke(7);
  delegate->Release();
  EXPECT_EQ(delegate->GetRefCount(), 1u);
  delegate->Invoke(2);
  delegate->Release();  // freed here; the sanitizer checks the rest
  EXPECT_EQ(target.values, (std::vector<UINTN>{7, 2}));
}

TEST_F(WidgetConventions, ClassRecordsAreKnownByAddressNotByText) {
  CommandSink container;
  container.SetClassDescriptor(ClassDescriptor(kVerticalListContainerClass));
  static const CHAR16 sameText[] = u"CVerticalListContainer";
  EXPECT_TRUE(container.IsKindOf(ClassDescriptor(kVerticalListContainerClass)));
  EXPECT_FALSE(container.IsKindOf(ClassDescriptor(sameText)));
  container.SetView(nullptr);
}

TEST_F(WidgetConventions, PropertyReadersStopAtTheRecord) {
  PropertyList list;
  list.Add(402, {0x34}).AddU32(355, 1).Add(312, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(FindPropertyU32(list.Head(), WidgetProperty::FixedHeight), 0x34u);
  EXPECT_EQ(FindPropertyU32(list.Head(), WidgetProperty::TextAlign), 0x04030201u);
  EXPECT_EQ(FindPropertyU32(list.Head(), WidgetProperty::CommitOnChange), 1u);
  EXPECT_FALSE(FindPropertyU32(list.Head(), WidgetProperty::LabelX).has_value());
  EXPECT_FALSE(FindPropertyU32(nullptr, WidgetProperty::LabelX).has_value());
}

}  // namespace
