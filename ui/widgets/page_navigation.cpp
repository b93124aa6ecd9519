#include "ui/widgets/page_navigation.h"

#include "ui/runtime/views/control.h"

namespace {

constexpr UINT32 Code(ControlCommand command) { return static_cast<UINT32>(command); }

bool IsSideways(UINT8 mode) {
  return mode == static_cast<UINT8>(PageNavigationMode::Sideways) ||
         mode > static_cast<UINT8>(PageNavigationMode::PassEverything);
}

NavigationEnd EndOf(UINT8 mode, bool onPageLayer) {
  if (IsSideways(mode)) return NavigationEnd::PassUp;
  switch (static_cast<PageNavigationMode>(mode)) {
    case PageNavigationMode::Default:
      return onPageLayer ? NavigationEnd::Wrap : NavigationEnd::PassUp;
    case PageNavigationMode::SidewaysOnPageLayer:
      return onPageLayer ? NavigationEnd::Wrap : NavigationEnd::Drop;
    default:
      return NavigationEnd::Wrap;
  }
}

// Up and Down by mode: moved, dropped or passed on.
NavigationStep VerticalStep(UINT8 mode, bool up) {
  if (IsSideways(mode)) return NavigationStep::Drop;
  const NavigationStep move = up ? NavigationStep::Previous : NavigationStep::Next;
  switch (static_cast<PageNavigationMode>(mode)) {
    case PageNavigationMode::AllWrap:
    case PageNavigationMode::Default:
      return move;
    case PageNavigationMode::DownPassesUp:
      return up ? NavigationStep::Drop : NavigationStep::PassUp;
    case PageNavigationMode::UpPassesUp:
      return up ? NavigationStep::PassUp : NavigationStep::Drop;
    case PageNavigationMode::VerticalPassesUp:
      return NavigationStep::PassUp;
    default:
      return NavigationStep::Drop;
  }
}

}  // namespace

NavigationDecision DecidePageNavigation(UINT8 mode, UINT32 code, bool onPageLayer) {
  if (mode == static_cast<UINT8>(PageNavigationMode::PassEverything)) return {NavigationStep::PassUp};
  const NavigationEnd end = EndOf(mode, onPageLayer);
  if (code == Code(ControlCommand::MoveUp)) return {VerticalStep(mode, true), end};
  if (code == Code(ControlCommand::MoveDown)) return {VerticalStep(mode, false), end};
  if (code == Code(ControlCommand::MoveLeft)) return {NavigationStep::Previous, end};
  if (code == Code(ControlCommand::MoveRight)) return {NavigationStep::Next, end};
  if (code == Code(ControlCommand::NextField)) {
    if (IsSideways(mode)) return {NavigationStep::Next, NavigationEnd::Wrap};
    return {NavigationStep::PassUp};
  }
  return {NavigationStep::Drop};
}

NavigationDecision DecidePopupNavigation(UINT32 code) {
  if (code == Code(ControlCommand::MoveLeft) || code == Code(ControlCommand::MoveUp))
    return {NavigationStep::Previous, NavigationEnd::Wrap};
  if (code == Code(ControlCommand::MoveRight) || code == Code(ControlCommand::MoveDown) ||
      code == Code(ControlCommand::NextField))
    return {NavigationStep::Next, NavigationEnd::Wrap};
  return {NavigationStep::Drop};
}

bool PageModeSelectsLinkedView(UINT8 mode) {
  return !IsSideways(mode) && mode != static_cast<UINT8>(PageNavigationMode::PassEverything);
}
