// Property ids that widget classes read beyond the common ones applied by
// CControl::ApplyProperties, and bounded readers of a node's property list.
// A short record gives its bytes and zeros for the rest; a missing one
// gives the fallback.
#pragma once

#include <optional>

#include "platform/uefi/types.h"
#include "ui/runtime/views/property_record.h"

enum class WidgetProperty : UINT32 {
  Width = 303,
  Height = 304,
  TextColor = 305,
  BackgroundColor = 306,
  FontData = 309,
  TextSize = 310,
  TextAlign = 312,
  NormalImageFile = 313,
  GreyedTextColor = 315,
  FocusImageFile = 324,
  HoverImageFile = 326,  // horizontal in texts and lists, vertical in entry boxes
  LabelX = 322,
  SecondAlign = 328,  // vertical in texts and lists
  WrapMargin = 333,
  LabelWrapMargin = 334,
  InnerEnable = 335,
  AutoHeight = 330,
  AutoSize = 332,
  GreyedBackgroundColor = 339,
  TreeExpandable = 348,
  LabelAutoSize = 349,
  IconSize = 350,
  ButtonWidth = 351,
  IconPosition = 352,
  ContainerNavigation = 353,
  TimerInterval = 354,
  CommitOnChange = 355,
  ListNavigation = 388,
  OptionListAutoHeight = 390,
  DropButtonBehaviour = 391,
  ActivateOnFocus = 392,
  LabelBackground = 396,
  FocusLabelBackground = 397,
  ActivateWhileDisabled = 399,
  SwitchLabelMode = 398,
  LinearNavigation = 400,
  HoverEvents = 401,
  FixedHeight = 402,
  PictureLabelX = 403,
  PictureLabelY = 404,
  LabelSizing = 406,
  FlowNavigation = 407,
  CloseOnOutsideClick = 408,
  FanRecord = 361,
  CurveOffsetX = 364,
  CurveOffsetY = 365,
  GraphOptions = 387,
  LineColour = 389,
  DropButtonHeight = 512,
  // A tree node's icons: expanded, collapsed; its marker, plain and while
  // the pointer is over it.
  TreeExpandedIcon = 599,
  TreeCollapsedIcon = 600,
  TreeMarkerImage = 602,
  TreeMarkerHoverImage = 603,
  // The favourites item's marker, plain and while the pointer is over it.
  IconTextMarkerImage = 604,
  IconTextMarkerHoverImage = 605,
  DropButtonWidth = 513,
  // The list colours of option lists and combo boxes: text, background,
  // focused text, focused background, hover text, hover background.
  ListTextColor = 1010,
  ListBackgroundColor = 1011,
  ListFocusTextColor = 1012,
  ListFocusBackgroundColor = 1013,
  ListHoverTextColor = 1014,
  ListHoverBackgroundColor = 1015,
  // The rows' own colours, which win over the list's when set: text,
  // background, focused text and background, hover text and background,
  // hover-and-focus text and background.
  RowColorFirst = 1016,
  RowColorLast = 1023,
  // An option list's columns: the widths of the first ones, scaled like
  // widths; a tab in a row's text starts the next column.
  ListFirstColumnWidth = 1030,
  ListSecondColumnWidth = 1031,
  ListThirdColumnWidth = 1032,
};

const PropertyRecord *FindProperty(const PropertyRecord *list, WidgetProperty id);
// The record's value as a little-endian number of up to 4 bytes.
UINT32 PropertyU32(const PropertyRecord &record);
std::optional<UINT32> FindPropertyU32(const PropertyRecord *list, WidgetProperty id);
// A block property of size bytes, given inline (at least size bytes) or
// as a pointer to them (pointer-sized); false, and out untouched, for
// anything else or a null pointer.
bool CopyPropertyBlock(const PropertyRecord &record, void *out, UINTN size);
