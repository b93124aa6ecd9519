// The lookup of the factory table and the creation contract: the creator
// constructs, the factory drops the creation reference.
#include "ui/runtime/setup/widget_factory.h"

#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"

WidgetCreator FindWidgetCreator(WidgetType type, std::span<const WidgetFactoryEntry> table) {
  for (const WidgetFactoryEntry &entry : table) {
    if (entry.Type == type) return entry.Create;
  }
  return nullptr;
}

CControl *CreateControlByType(WidgetType type, CView *parentView, std::span<const WidgetFactoryEntry> table) {
  if (type == WidgetType::None) return nullptr;
  WidgetCreator create = FindWidgetCreator(type, table);
  if (create == nullptr) return nullptr;
  CControl *control = create(parentView);
  if (control == nullptr) return nullptr;
  // The view now holds the control; without a parent nothing holds the view,
  // so the control stays with the caller's reference.
  if (parentView != nullptr) control->Release();
  return control;
}

CView *CreateScreenView() {
  auto *view = new CView(nullptr);
  view->SetWidth(static_cast<INT32>(gScreenWidth));
  view->SetHeight(static_cast<INT32>(gScreenHeight));
  return view;
}
