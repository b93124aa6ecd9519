// Turns a widget type code into a widget inside a parent view. The widget
// library lists each of its classes once in the factory table
// (widget_factory_table.cpp), a row of type code and creator, so the widget
// headers never include the setup-node code and the factory never needs
// them elsewhere. Nothing registers at run time.
#pragma once

#include <span>

#include "platform/uefi/types.h"
#include "ui/runtime/setup/widget_type.h"

class CControl;
class CView;

// Constructs the widget with its own view as a child of parentView and
// returns it holding its creation reference (the factory drops it).
using WidgetCreator = CControl *(*)(CView *parentView);

struct WidgetFactoryEntry {
  WidgetType Type = WidgetType::None;
  WidgetCreator Create = nullptr;
};

// The creator of a class whose constructor takes the parent view.
template <typename Widget>
CControl *CreateWidget(CView *parentView) {
  return new Widget(parentView);
}

// The rows of the widget library, one per class; a code without a row
// creates nothing.
std::span<const WidgetFactoryEntry> WidgetFactoryTable();

// The creator of a type in table, or null.
WidgetCreator FindWidgetCreator(WidgetType type, std::span<const WidgetFactoryEntry> table = WidgetFactoryTable());

// The widget of a control type inside parentView, or null for a code that
// has no row (and for ScreenView, which is no control). The returned widget
// lives by its view's reference: removing the view from its parent frees it.
CControl *CreateControlByType(WidgetType type, CView *parentView,
                              std::span<const WidgetFactoryEntry> table = WidgetFactoryTable());

// The plain view of a ScreenView node: no parent, the screen's size. It
// keeps its creation reference, which the caller owns.
CView *CreateScreenView();
