// Shots of the text area (focused with its caret, and left), the dial
// gauge at a few values, and the slide menu collapsed, mid-slide and open.
#include "engine/core/hook_defaults/key_actions.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/theme/theme.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup/value_format.h"
#include "ui/runtime/timing/animation_manager.h"
#include "ui/widgets/dial_gauge.h"
#include "ui/widgets/slide_menu_container.h"
#include "ui/widgets/text_area.h"
#include "ui/widgets/text_button.h"

namespace {

// Each registration names a shot, gives a function that fills the stage and ends with the shot's
// width and height. The helpers Area, Dial and Menu follow one path: make a control, collect its
// numbered properties, bind it to a rectangle, then give it its format, its content and, for text
// areas and buttons, the normal state. Content is handed over as a pool copy, not as a pointer to
// a literal or a local. The menu shots also need time to pass, so they hover first and then
// advance the clock.
CHAR16 *PoolText(const char16_t *text) {
  UINTN length = 0;
  while (text[length] != 0) ++length;
  // The + 1 takes the terminator along: "Exit" becomes five CHAR16, ten bytes.
  return static_cast<CHAR16 *>(AllocateCopyPool((length + 1) * sizeof(CHAR16), text));
}

CTextArea *Area(ScreenStage &stage, const char16_t *text) {
  auto *area = stage.Make<CTextArea>();
  ScreenProperties &p = stage.Properties();
  p.AddU32(305, theme::Text)
      .AddU32(306, theme::Field)
      .AddU32(314, theme::Text)
      .AddU32(336, theme::Field)
      .AddU32(333, 8)
      .AddU32(310, theme::RowText);
  // A margin of 16 on every side: 16 + 328 + 16 gives the 360 of the shots' width and 16 + 180 +
  // 16 their 212 of height.
  stage.Bind(area, &p, 16, 16, 328, 180);
  area->SetPayloadKind(PayloadKind::Owned);
  // The limits allow 0 to 200 characters; kNote has 89, so it fits whole.
  area->SetPayload(NewLengthLimitsPayload(0, 200));
  area->SetFormat(static_cast<UINT32>(ValueFormat::Text));
  area->SetText(PoolText(text));
  area->SetInteractive(true);
  area->SetState(ControlState::Normal);
  return area;
}

constexpr const char16_t *kNote =
    u"Boot order note:\nUSB stick first, then the internal drive. Network boot only for the lab.";

const ScreenRegistration kTextAreaFocused(
    "widgets", "text_area_focused",
    [](ScreenStage &stage) {
      CTextArea *area = Area(stage, kNote);
      area->OnFocus();
      // "Boot order note:" is 16 characters long, so sixteen steps from the start of the text end
      // just before the line break.
      for (int i = 0; i < 16; ++i) area->OnKey(static_cast<UINT32>(KeyAction::Right));
    },
    360, 212);

const ScreenRegistration kTextAreaLeft(
    "widgets", "text_area_left",
    [](ScreenStage &stage) {
      CTextArea *area = Area(stage, kNote);
      // Focus comes first so that the shot shows an area that was entered and left, not one that
      // was never touched.
      area->OnFocus();
      area->OnBlur();
    },
    360, 212);

void Dial(ScreenStage &stage, INT32 x, UINT32 start, UINT32 end, UINT16 value) {
  auto *dial = stage.Make<CDialGauge>();
  ScreenProperties &p = stage.Properties();
  p.AddU32(517, start).AddU32(518, end);
  stage.Bind(dial, &p, x, 12, 200, 200);
  dial->GetView()->SetBackgroundColor(theme::Card);
  dial->majorTickColour = theme::Accent;
  dial->minorTickColour = theme::SecondaryText;
  dial->scaleTextColour = theme::Text;
  dial->GetValueLabel()->GetView()->SetForegroundColor(theme::Text);
  dial->SetFormat(static_cast<UINT32>(ValueFormat::UInt16));
  // SetText takes a CHAR16 pointer, but what goes in is the two-byte number itself, which matches
  // the UInt16 format set above. It has to be a copy, as the parameter ends with this call.
  dial->SetText(static_cast<CHAR16 *>(AllocateCopyPool(sizeof(value), &value)));
}

// A 270-degree dial at 0 and at 450, and a full circle, which leaves the
// last major tick unnumbered.
const ScreenRegistration kDials(
    "widgets", "dial_gauges",
    [](ScreenStage &stage) {
      // Dials are 200 wide, so x grows by 212 to leave gaps of 12, and 436 + 200 + 12 gives the
      // width of 648.
      Dial(stage, 12, 45, 315, 0);
      Dial(stage, 224, 45, 315, 450);
      Dial(stage, 436, 0, 360, 300);
    },
    648, 224);

CSlideMenuContainer *Menu(ScreenStage &stage) {
  auto *menu = stage.Make<CSlideMenuContainer>();
  // Bound without properties; the menu's own are applied further down, once its three buttons
  // exist.
  stage.Bind(menu, nullptr, 200, 0, 160, 200);
  menu->GetView()->SetBackgroundColor(theme::Card);
  for (const char16_t *name : {u"Save", u"Defaults", u"Exit"}) {
    auto *button = stage.Make<CTextButton>(menu->GetContentView());
    ScreenProperties &p = stage.Properties();
    p.AddU32(305, theme::Text).AddU32(306, theme::Field).AddU32(310, theme::RowText).AddU8(312, 1).AddU8(328, 1);
    stage.Bind(button, &p, 0, 0, 136, theme::ButtonHeight);
    button->SetFormat(static_cast<UINT32>(ValueFormat::Text));
    button->SetText(PoolText(name));
    button->SetState(ControlState::Normal);
  }
  ScreenProperties &p = stage.Properties();
  p.AddU32(340, 0).AddU32(346, 12).AddU32(347, theme::Gap);
  menu->ApplyProperties(p.Head());
  // With x at 12, a button 136 wide leaves 12 free on both sides of the 160 wide menu.
  for (CView *b = menu->GetMenu()->GetFirstChild(); b != nullptr; b = b->GetNextSibling()) b->SetX(12);
  return menu;
}

// The slide runs on the simulated clock, the manager ticking every 10 ms.
void Advance(UINT32 ms) {
  constexpr UINTN kTickMicroseconds = 10000;
  for (UINT32 t = 0; t < ms; t += 10) {
    // The clock moves before the tick, so each OnTick finds 10 ms more gone by. A time that is no
    // multiple of 10 is rounded up: 725 would give 73 ticks.
    gBS->Stall(kTickMicroseconds);
    GetAnimationManager()->OnTick();
  }
}

const ScreenRegistration kMenuCollapsed(
    "widgets", "slide_menu_collapsed", [](ScreenStage &stage) { Menu(stage); }, 360, 200);

// The rig lets a slide run on for a quarter second before the shot.
const ScreenRegistration kMenuSliding(
    "widgets", "slide_menu_sliding",
    [](ScreenStage &stage) {
      CSlideMenuContainer *menu = Menu(stage);
      menu->OnHover(150, 5, 0, menu->GetView());
      Advance(300);
    },
    360, 200);

const ScreenRegistration kMenuOpen(
    "widgets", "slide_menu_open",
    [](ScreenStage &stage) {
      CSlideMenuContainer *menu = Menu(stage);
      menu->OnHover(150, 5, 0, menu->GetView());
      Advance(720);
    },
    360, 200);

}  // namespace
