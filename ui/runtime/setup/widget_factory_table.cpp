// The widget library's classes by type code. A widget class adds its row
// here when it lands: {WidgetType::X, &CreateWidget<CClass>}, with its
// header included above the table.
#include "ui/runtime/setup/widget_factory.h"

namespace {

// The first row stands for "no class": it keeps the array non-empty and
// matches no node, since no node has type None.
constexpr WidgetFactoryEntry kWidgetFactoryRows[] = {
    {WidgetType::None, nullptr},
};

}  // namespace

std::span<const WidgetFactoryEntry> WidgetFactoryTable() { return kWidgetFactoryRows; }
