// The widgets of the library in each visual state (normal, hover, focus,
// hover with focus, greyed) and in their own states: lists and pickers
// open, switches on and off, an edit box while editing, progress values.
#include <string>
#include <vector>

#include "platform/pool.h"
#include "resources/theme/theme.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/widgets/calendar_clock.h"
#include "ui/widgets/combo_box.h"
#include "ui/widgets/date_time_editor.h"
#include "ui/widgets/divider.h"
#include "ui/widgets/edit_box.h"
#include "ui/widgets/flow_container.h"
#include "ui/widgets/horizontal_list_container.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/option_list.h"
#include "ui/widgets/progress_bar.h"
#include "ui/widgets/setup_page_container.h"
#include "ui/widgets/static_text.h"
#include "ui/widgets/text_button.h"
#include "ui/widgets/toggle_switch.h"
#include "ui/widgets/vertical_list_container.h"

namespace {

// Fills the rig's registry with shots of single controls and containers while the program starts,
// before main draws them. A maker builds one control on the stage and leaves it in the normal
// state; Show then drives it into a hover, focus or greyed look with the calls a live page would
// make. Controls with states of their own get separate builders that go on to press keys, click or
// open a list. Most makers keep one order: make the widget, bind it to a property list the stage
// owns, set its format, hand over its value, then set its state. Nothing is drawn here, so a
// builder's last call decides what the picture shows.
enum class Look { Normal, Hover, Focus, HoverFocus, Greyed };
// The suffix ends the picture's file name, so it must differ between looks: two shots of one name
// would write to the same file.
constexpr struct {
  Look Shown;
  const char *Suffix;
} kLooks[] = {
    {Look::Normal, "normal"},          {Look::Hover, "hover"},   {Look::Focus, "focus"},
    {Look::HoverFocus, "hover_focus"}, {Look::Greyed, "greyed"},
};

// SetFormat gets one of these before SetText. SetText takes the same pointer type for a string, a
// single byte, an INT16 or an EFI_TIME, so the format has to match what the maker puts behind the
// pointer.
constexpr UINT32 kTextFormat = 105;
constexpr UINT32 kOneOfFormat = 106;
constexpr UINT32 kCheckboxFormat = 107;
constexpr UINT32 kDateFormat = 108;
constexpr UINT32 kTimeFormat = 109;
constexpr UINT32 kNumberFormat = 102;  // two bytes, unsigned

// Counts the characters up to the terminator and copies them with it into pool memory: "Save" is 4
// characters, so (4 + 1) * 2 = 10 bytes. The text must not be null, and nothing in this file frees
// the copy.
CHAR16 *PoolText(const char16_t *text) {
  UINTN length = 0;
  while (text[length] != 0) ++length;
  return static_cast<CHAR16 *>(AllocateCopyPool((length + 1) * sizeof(CHAR16), text));
}

// Copies the bytes of any plain value into pool memory. The CHAR16 pointer is only the type
// SetText takes; what it points to is no string and has no terminator. The argument's type sets
// the size: a UINT8 gives one byte, a UINT16 two, and a bare 45 would give the four of an int.
template <typename T>
CHAR16 *PoolValue(const T &value) {
  return static_cast<CHAR16 *>(AllocateCopyPool(sizeof(T), &value));
}

// The vector of pointers is gone when this returns, while the texts behind it are literals that
// last for the whole run. A caller with texts built at run time would have to keep them alive
// itself.
void *Options(const std::vector<const char16_t *> &texts) {
  std::vector<const CHAR16 *> pointers;
  pointers.reserve(texts.size());
  for (const char16_t *text : texts) pointers.push_back(reinterpret_cast<const CHAR16 *>(text));
  return NewOptionListPayload(pointers);
}

// The theme as a page table gives it to its controls: text colours per
// state and the panel's border and fill per state. Focus draws the accent
// frame; hover only lightens the fill.
ScreenProperties &Themed(ScreenStage &stage) {
  // The list belongs to the stage, so the reference stays good after the maker returns and callers
  // may add to it before Bind.
  ScreenProperties &p = stage.Properties();
  p.AddU32(305, theme::Text)
      .AddU32(314, theme::Text)
      .AddU32(315, theme::Greyed)
      .AddU32(316, theme::Text)
      .AddU32(317, theme::Text)
      .AddU32(310, theme::RowText)
      .AddU32(1000, theme::Divider)
      .AddU32(1001, theme::FocusBorder)
      .AddU32(1002, theme::Divider)
      .AddU32(1003, theme::Divider)
      .AddU32(1004, theme::FocusBorder)
      .AddU32(1005, theme::Card)
      .AddU32(1006, theme::FocusedRow)
      .AddU32(1007, theme::Bar)
      .AddU32(1008, theme::HoverFill)
      .AddU32(1009, theme::FocusedRow);
  return p;
}

// List colours: rows on the card, the highlighted row in the focus colours.
ScreenProperties &ThemedList(ScreenStage &stage) {
  // Starts from the colours of Themed and adds to the same list, so a list control carries both
  // sets.
  ScreenProperties &p = Themed(stage);
  p.AddU32(1016, theme::Text)
      .AddU32(1017, theme::Card)
      .AddU32(1018, theme::Text)
      .AddU32(1019, theme::FocusedRow)
      .AddU32(1020, theme::Text)
      .AddU32(1021, theme::HoverFill)
      .AddU32(1022, theme::Text)
      .AddU32(1023, theme::FocusedRow);
  return p;
}

// Expects a control that its maker has already bound and set to Normal; each case starts from
// there.
void Show(CControl *control, Look look) {
  CView *view = control->GetView();
  switch (look) {
    case Look::Normal:
      control->UpdateVisuals();
      break;
    case Look::Hover:
      // The pointer is put at 1, 1 of the control's own view, just inside its corner, so the spot
      // is valid for a control of any size used here.
      control->OnHover(1, 1, 0, view);
      break;
    case Look::Focus:
      control->OnFocus();
      break;
    case Look::HoverFocus:
      // Focus comes first and hover second, so the picture shows a focused control that the
      // pointer then reaches.
      control->OnFocus();
      control->OnHover(1, 1, 0, view);
      break;
    case Look::Greyed:
      // Replaces the Normal state that the maker set last.
      control->SetState(ControlState::Greyed);
      break;
  }
}

using Maker = CControl *(*)(ScreenStage &stage);

// One shot per visual state of what make builds.
void RegisterLooks(const char *widget, Maker make, INT32 width = 360, INT32 height = 80) {
  // One call adds five shots. With "toggle_switch_on" they run from toggle_switch_on_normal to
  // toggle_switch_on_greyed, in the order of kLooks, which is also their order on the contact
  // sheet.
  for (const auto &look : kLooks) {
    const Look shown = look.Shown;
    // The builder runs later, from main, when this function has long returned, so it holds make
    // and shown by value.
    ScreenShots().push_back({"widgets", std::string(widget) + "_" + look.Suffix,
                             [make, shown](ScreenStage &stage) { Show(make(stage), shown); }, width, height});
  }
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything. The width must
// not be 0: the rig takes that for a page shot and draws it at the run's screen size. The name
// must be new within the "widgets" group, and "contact_sheet" is taken by the rig's own picture.
void RegisterShot(const char *name, void (*build)(ScreenStage &), INT32 width = 360, INT32 height = 80) {
  ScreenShots().push_back({"widgets", name, build, width, height});
}

// Controls.

CControl *MakeStaticText(ScreenStage &stage) {
  auto *text = stage.Make<CStaticText>();
  // Centred in the default picture: 24 + 312 + 24 = 360 across and 24 + 32 + 24 = 80 down. A maker
  // that changes these numbers may need another picture size at its registration.
  stage.Bind(text, &Themed(stage), 24, 24, 312, 32);
  text->SetFormat(kTextFormat);
  text->SetText(PoolText(u"Boot from the network"));
  text->SetState(ControlState::Normal);
  return text;
}

CControl *MakeSelectableRow(ScreenStage &stage) {
  auto *row = stage.Make<CSelectableRow>();
  ScreenProperties &p = Themed(stage);
  // These go into the list before Bind hands it to the row.
  p.AddU32(336, theme::FocusedRow).AddU32(337, theme::HoverFill).AddU32(338, theme::FocusedRow);
  stage.Bind(row, &p, 24, 24, 312, 32);
  row->SetFormat(kTextFormat);
  row->SetText(PoolText(u"Drive 1: 512 GB"));
  row->SetState(ControlState::Normal);
  return row;
}

CControl *MakeTextButton(ScreenStage &stage) {
  auto *button = stage.Make<CTextButton>();
  ScreenProperties &p = Themed(stage);
  p.AddU32(336, theme::FocusedRow)
      .AddU32(337, theme::HoverFill)
      .AddU32(338, theme::FocusedRow)
      .AddU8(312, 1)
      .AddU8(328, 1);
  stage.Bind(button, &p, 24, 24, theme::ButtonWidth, theme::ButtonHeight);
  // Turns on the view's fill and border, the two parts that the panel colours of Themed are for.
  button->GetView()->SetFill(true);
  button->GetView()->SetBorder(true);
  button->SetFormat(kTextFormat);
  button->SetText(PoolText(u"Save"));
  button->SetState(ControlState::Normal);
  return button;
}

// The UINT8 parameter keeps the copied value at one byte even though the callers pass plain 1 and
// 0.
CControl *MakeToggle(ScreenStage &stage, UINT8 on) {
  auto *toggle = stage.Make<CToggleSwitch>();
  stage.Bind(toggle, &Themed(stage), 24, 24, 96, 32);
  toggle->SetFormat(kCheckboxFormat);
  toggle->SetText(PoolValue(on));
  toggle->SetState(ControlState::Normal);
  return toggle;
}
CControl *MakeToggleOn(ScreenStage &stage) { return MakeToggle(stage, 1); }
CControl *MakeToggleOff(ScreenStage &stage) { return MakeToggle(stage, 0); }

// Returns the edit box by its own type, so that the editing shot can go on working with it.
CEditBox *MakeEditBoxOnly(ScreenStage &stage) {
  auto *box = stage.Make<CEditBox>();
  // The chained calls add to the stage's own list, so the address passed to Bind stays valid after
  // this statement.
  stage.Bind(box, &Themed(stage).AddU8(312, 1).AddU32(333, 8), 24, 24, 200, theme::FieldHeight);
  box->GetView()->SetFill(true);
  box->GetView()->SetBorder(true);
  box->SetPayloadKind(PayloadKind::Owned);
  box->SetPayload(NewNumericPayload(NodePayloadKind::UInt16, 10, 100, 5, NumericDisplay::UnsignedDecimal));
  box->SetFormat(kNumberFormat);
  // Payload kind, format and value all have to agree on two bytes, hence the explicit UINT16.
  box->SetText(PoolValue(UINT16{45}));
  box->SetState(ControlState::Normal);
  return box;
}
// Gives the maker the exact type that RegisterLooks takes: a pointer to a function returning
// CEditBox does not convert to Maker, though the returned pointer itself converts to CControl.
CControl *MakeEditBox(ScreenStage &stage) { return MakeEditBoxOnly(stage); }

CControl *MakeProgress(ScreenStage &stage, UINT32 value) {
  auto *bar = stage.Make<CProgressBar>();
  stage.Bind(bar, &Themed(stage).AddU32(339, theme::Greyed), 24, 32, 312, 16);
  bar->SetFormat(kNumberFormat);
  bar->SetText(PoolValue(value), 100);
  bar->SetState(ControlState::Normal);
  return bar;
}

CControl *MakeDivider(ScreenStage &stage) {
  auto *divider = stage.Make<CDivider>();
  // Starts from a bare list instead of Themed: the line needs a single colour and has no text, so
  // no format or value is set either.
  ScreenProperties &p = stage.Properties();
  p.AddU32(305, theme::Divider);
  stage.Bind(divider, &p, 24, 38, 312, theme::DividerHeight);
  divider->SetState(ControlState::Normal);
  return divider;
}

// This vector is filled during start-up. The builders that read it run only from main, when it is
// complete.
const std::vector<const char16_t *> kModes = {u"Auto", u"Quiet", u"Balanced", u"Performance", u"Full speed", u"Manual"};

COptionList *MakeOptionList(ScreenStage &stage, const std::vector<const char16_t *> &texts, INT16 value) {
  auto *list = stage.Make<COptionList>();
  // The frame keeps the card colour around the rows: focus shows in the
  // border and the highlighted row.
  ScreenProperties &p = ThemedList(stage).AddU32(1011, theme::Card);
  // Themed has already added these three ids with the focus and hover fills; here they are added
  // again with the card colour.
  p.AddU32(1006, theme::Card).AddU32(1008, theme::Card).AddU32(1009, theme::Card);
  stage.Bind(list, &p, 24, 16, 240, 200);
  list->SetPayloadKind(PayloadKind::Owned);
  list->SetPayload(Options(texts));
  list->SetFormat(kOneOfFormat);
  list->SetText(PoolValue(value));
  list->SetState(ControlState::Normal);
  return list;
}
CControl *MakeModeList(ScreenStage &stage) { return MakeOptionList(stage, kModes, 2); }

// The pointer over a list is over one of its rows.
void RegisterListHover(const char *name, bool focused) {
  // Goes to the registry directly because the builder captures focused, which RegisterShot's
  // function pointer cannot carry. The list ends at 16 + 200 = 216, within the height of 240.
  ScreenShots().push_back({"widgets", name,
                           [focused](ScreenStage &stage) {
                             COptionList *list = MakeOptionList(stage, kModes, 2);
                             if (focused) list->OnFocus();
                             list->OnHover(1, 1, 0, list->GetView());
                             // Row 4 is not the row of the value 2, so the picture shows the
                             // chosen row and the row under the pointer apart.
                             CListRow *row = list->Row(4);
                             row->OnHover(1, 1, 0, row->GetView());
                           },
                           360, 240});
}

CComboBox *MakeComboOnly(ScreenStage &stage, const std::vector<const char16_t *> &texts, INT16 value, INT32 y,
                         CView *parent = nullptr) {
  // A null parent puts the combo box on the page; y and the sizes are then measured from there,
  // otherwise from the given panel.
  auto *combo = stage.Make<CComboBox>(parent);
  ScreenProperties &p = ThemedList(stage);
  p.AddU32(512, 20).AddU32(513, 20).AddU32(333, 8).AddU32(1011, theme::Card);
  stage.Bind(combo, &p, 24, y, 240, theme::FieldHeight);
  combo->SetPayloadKind(PayloadKind::Owned);
  combo->SetPayload(Options(texts));
  combo->SetFormat(kOneOfFormat);
  combo->SetText(PoolValue(value));
  combo->SetState(ControlState::Normal);
  return combo;
}
CControl *MakeCombo(ScreenStage &stage) { return MakeComboOnly(stage, kModes, 1, 24); }

// A fixed moment instead of the machine's clock, so the pictures come out the same on every run.
// The fields not set here stay zero, since PoolValue copies the whole structure.
EFI_TIME Clock() {
  EFI_TIME time{};
  time.Year = 2026;
  time.Month = 12;
  time.Day = 29;
  time.Hour = 6;
  time.Minute = 25;
  time.Second = 0;
  return time;
}

// The date and the time editor are set up by the same calls and get the same full EFI_TIME; the
// format is what tells them apart.
template <typename Editor>
Editor *MakeEditorOnly(ScreenStage &stage, UINT32 format) {
  auto *editor = stage.Make<Editor>();
  ScreenProperties &p = Themed(stage);
  // The picker: three fields of 56 by 28 with their buttons above and below,
  // then "Set" and "Cancel", in rows of three.
  // The field being edited shows in the accent colour.
  p.AddU32(527, 56).AddU32(528, 28).AddU32(342, 8).AddU32(343, 4).AddU32(344, 8).AddU32(345, 4).AddU8(330, 1).AddU32(
      314, theme::Accent);
  stage.Bind(editor, &p, 24, 24, 200, theme::FieldHeight);
  editor->GetView()->SetFill(true);
  editor->GetView()->SetBorder(true);
  editor->SetFormat(format);
  editor->SetText(PoolValue(Clock()));
  editor->SetState(ControlState::Normal);
  return editor;
}
CControl *MakeDateEditor(ScreenStage &stage) { return MakeEditorOnly<CDateEditor>(stage, kDateFormat); }
CControl *MakeTimeEditor(ScreenStage &stage) { return MakeEditorOnly<CTimeEditor>(stage, kTimeFormat); }

// Containers: their items are text buttons; the one given focuses.
CTextButton *ListButton(ScreenStage &stage, CView *parent, const char16_t *text, INT32 width) {
  auto *button = stage.Make<CTextButton>(parent);
  ScreenProperties &p = Themed(stage);
  p.AddU32(336, theme::FocusedRow)
      .AddU32(337, theme::HoverFill)
      .AddU32(338, theme::FocusedRow)
      .AddU8(312, 1)
      .AddU8(328, 1);
  // Every button starts at 0, 0. The container's layout gives it its real place, so the builder
  // must call Arrange once the last button is in.
  stage.Bind(button, &p, 0, 0, width, theme::ButtonHeight);
  button->GetView()->SetFill(true);
  button->GetView()->SetBorder(true);
  button->SetFormat(kTextFormat);
  button->SetText(PoolText(text));
  button->SetInteractive(true);
  button->SetState(ControlState::Normal);
  return button;
}

void BuildVerticalList(ScreenStage &stage) {
  auto *list = stage.Make<CVerticalListContainer>();
  // Items 4 apart (property 347 is the spacing).
  stage.Bind(list, &stage.Properties().AddU32(347, theme::Step), 24, 16, 200, 148);
  const char16_t *const items[] = {u"Main", u"Advanced", u"Boot", u"Security", u"Exit"};
  std::vector<CTextButton *> buttons;
  // The buttons go into the content view, the one that is arranged next, not into the container's
  // own view.
  for (const char16_t *item : items) buttons.push_back(ListButton(stage, list->GetContentView(), item, 192));
  list->GetContentView()->GetLayout()->Arrange(list->GetContentView());
  // One picture holds both looks: Advanced has the focus while the pointer is over Security.
  buttons[1]->OnFocus();
  buttons[3]->OnHover(1, 1, 0, buttons[3]->GetView());
}

// Serves as a shot of its own and as the tab row of the setup page. Four tabs of 104 take 416 of
// the width, and the three gaps come on top, so a narrower row would not hold them all.
CHorizontalListContainer *TabRow(ScreenStage &stage, CView *parent, INT32 x, INT32 y, INT32 width) {
  auto *row = stage.Make<CHorizontalListContainer>(parent);
  stage.Bind(row, &stage.Properties().AddU32(347, theme::Gap), x, y, width, 40);
  const char16_t *const tabs[] = {u"Main", u"Advanced", u"Boot", u"Exit"};
  std::vector<CTextButton *> buttons;
  for (const char16_t *tab : tabs) buttons.push_back(ListButton(stage, row->GetContentView(), tab, 104));
  row->GetContentView()->GetLayout()->Arrange(row->GetContentView());
  buttons[0]->OnFocus();
  return row;
}

void BuildFlow(ScreenStage &stage) {
  auto *flow = stage.Make<CFlowContainer>();
  // Four texts of 160 need 640 and the container is 344 wide, so they cannot stand in one row and
  // the picture shows how they break.
  stage.Bind(flow, &stage.Properties().AddU32(342, 8).AddU32(343, 8).AddU32(344, 8).AddU32(345, 8), 8, 8, 344, 104);
  const char16_t *const words[] = {u"F1 Help", u"F5 Defaults", u"F10 Save and exit", u"Esc Back"};
  for (const char16_t *word : words) {
    auto *text = stage.Make<CStaticText>(flow->GetContentView());
    stage.Bind(text, &Themed(stage), 0, 0, 160, 24);
    text->SetFormat(kTextFormat);
    text->SetText(PoolText(word));
    text->SetState(ControlState::Normal);
  }
  // The layout comes from the container here, while the two list builders ask the content view for
  // it.
  flow->GetLayout()->Arrange(flow->GetContentView());
}

void BuildSetupPage(ScreenStage &stage) {
  auto *page = stage.Make<CKelmSetupPageContainer>();
  // The page gets no property list, so its background is set on the view directly.
  stage.Bind(page, nullptr, 0, 0, stage.Width(), stage.Height());
  page->GetView()->SetBackgroundColor(theme::Bar);
  // Indented by 16 on both sides: at the registered width of 640 the row is 640 - 32 = 608 wide.
  TabRow(stage, page->GetView(), 16, 8, stage.Width() - 32);
  auto *body = stage.Make<CStaticText>(page->GetView());
  stage.Bind(body, &Themed(stage), 24, 64, stage.Width() - 48, 32);
  body->SetFormat(kTextFormat);
  body->SetText(PoolText(u"Left and Right move along the tabs from anywhere on the page"));
  body->SetState(ControlState::Normal);
}

void BuildCalendar(ScreenStage &stage) {
  auto *calendar = stage.Make<CCalendar>();
  stage.Bind(calendar, &Themed(stage), 24, 8, 312, 100);
  calendar->SetState(ControlState::Normal);
}

// The constant exists for its initializer, which runs the registrations before main starts. Their
// order here is the order of the pictures on the contact sheet.
const bool kRegistered = [] {
  RegisterLooks("static_text", &MakeStaticText);
  RegisterLooks("selectable_row", &MakeSelectableRow);
  RegisterLooks("text_button", &MakeTextButton);
  RegisterLooks("toggle_switch_on", &MakeToggleOn);
  RegisterLooks("toggle_switch_off", &MakeToggleOff);
  RegisterLooks("edit_box", &MakeEditBox);
  RegisterShot("edit_box_editing", [](ScreenStage &stage) {
    CEditBox *box = MakeEditBoxOnly(stage);
    box->OnFocus();
    // The click follows the focus and is what sets this picture apart from edit_box_focus.
    box->OnClick(4, 4, 0, box->GetView());
  });
  RegisterLooks("progress_bar", [](ScreenStage &stage) { return MakeProgress(stage, 40); });
  RegisterShot("progress_bar_0", [](ScreenStage &stage) { MakeProgress(stage, 0); });
  RegisterShot("progress_bar_100", [](ScreenStage &stage) { MakeProgress(stage, 100); });
  RegisterShot("divider_normal", [](ScreenStage &stage) { MakeDivider(stage); });
  RegisterLooks("option_list", &MakeModeList, 360, 240);
  RegisterListHover("option_list_row_hover", false);
  RegisterListHover("option_list_row_hover_focus", true);
  RegisterShot(
      "option_list_scrolled",
      [](ScreenStage &stage) {
        std::vector<const char16_t *> many;
        static const char16_t *const kNames[] = {u"Port 1",  u"Port 2",  u"Port 3",  u"Port 4", u"Port 5",
                                                 u"Port 6",  u"Port 7",  u"Port 8",  u"Port 9", u"Port 10",
                                                 u"Port 11", u"Port 12", u"Port 13", u"Port 14"};
        for (const char16_t *name : kNames) many.push_back(name);
        COptionList *list = MakeOptionList(stage, many, 0);
        list->OnFocus();
        // The list slides to its end over time. Render first runs five turns of 50 milliseconds,
        // 250 in all, so the picture shows the list after the slide.
        list->OnKey(19);  // End
      },
      360, 360);
  RegisterLooks("combo_box", &MakeCombo);
  RegisterShot(
      "combo_box_open",
      [](ScreenStage &stage) {
        CComboBox *combo = MakeComboOnly(stage, kModes, 1, 24);
        combo->OnFocus();
        combo->Open();
        // The key has to follow Open: it is meant for the open list, not the closed box.
        combo->OnKey(4);  // Down: the highlight moves off the value
      },
      360, 280);
  RegisterShot(
      "combo_box_open_upwards",
      [](ScreenStage &stage) {
        // In a panel at the bottom of the page, the list has no room below.
        CView *panel = stage.Panel(0, 200, 360, 80);
        // The box starts at 200 + 32 = 232 of 280, so fewer than 48 rows are left under it.
        CComboBox *combo = MakeComboOnly(stage, kModes, 1, 32, panel);
        combo->OnFocus();
        combo->Open();
      },
      360, 280);
  RegisterShot("combo_box_markup", [](ScreenStage &stage) {
    MakeComboOnly(stage, {u"Enabled", u"Disabled", u"[:T 0C R1234]Not detected"}, 0, 24);
  });
  RegisterLooks("date_editor", &MakeDateEditor);
  RegisterLooks("time_editor", &MakeTimeEditor);
  RegisterShot(
      "date_editor_open",
      [](ScreenStage &stage) {
        CControl *editor = MakeDateEditor(stage);
        editor->OnFocus();
        // Up to the focus this matches date_editor_focus. The key makes the difference, and the
        // picture is 200 high instead of 80 to leave room for the picker.
        editor->OnKey(9);
      },
      360, 200);
  RegisterShot(
      "time_editor_open",
      [](ScreenStage &stage) {
        CControl *editor = MakeTimeEditor(stage);
        editor->OnFocus();
        editor->OnKey(9);
      },
      360, 200);
  RegisterShot("vertical_list_focus_and_hover", &BuildVerticalList, 360, 200);
  RegisterShot(
      "horizontal_list_focus", [](ScreenStage &stage) { TabRow(stage, nullptr, 8, 16, 460); }, 480, 80);
  RegisterShot("flow_container", &BuildFlow);
  RegisterShot("setup_page_container", &BuildSetupPage, 640, 160);
  RegisterShot("calendar", &BuildCalendar, 360, 120);
  return true;
}();

}  // namespace
