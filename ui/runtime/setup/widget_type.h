// The widget type codes of setup nodes and page-table rows. The factory
// (widget_factory.h) is the only place that turns a code into a widget.
#pragma once

#include "platform/uefi/types.h"

enum class WidgetType : UINT32 {
  None = 0,
  StaticText = 1001,
  TextButton = 1002,
  ToggleSwitch = 1003,
  OptionList = 1004,
  Picture = 1005,
  EditBox = 1006,
  // A plain full-screen view without a controller; the widgets of the
  // node's children are created straight inside it.
  ScreenView = 1007,
  ComboBox = 1008,
  DialGauge = 1009,
  DateEditor = 1010,
  TimeEditor = 1011,
  ProgressBar = 1012,
  SelectableRow = 1013,
  TextArea = 1014,
  Calendar = 1015,
  LineGraph = 1016,
  LabeledPicture = 1017,
  Divider = 1018,
  AnimatedPicture = 1019,
  TransitionPicture = 1020,
  ImageButton = 1021,
  IconTextButton = 1022,
  PageContainer = 2001,
  VerticalListContainer = 2002,
  HorizontalListContainer = 2003,
  FlowContainer = 2004,
  SlideMenuContainer = 2005,
  TileContainer = 2006,
  DragSortContainer = 2007,
  TreeNodeContainer = 2008,
  FanCurveContainer = 2009,
  PopupPageContainer = 2010,
  SetupPageContainer = 2011,
};

// Page containers carry their node's page tag as view id, by which a page
// already built is found again.
constexpr bool IsPageContainerType(WidgetType type) {
  return type == WidgetType::PageContainer || type == WidgetType::PopupPageContainer ||
         type == WidgetType::SetupPageContainer;
}
