// What the widget tests share: a page view with a command sink above the
// widget, a property list laid out as the node code builds it, and an
// owner callback that records every event it is given.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "SkBitmap.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/ui/views/property_list.h"
#include "ui/runtime/focus/focus_manager.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/timing/deferred_queue.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/view.h"
#include "ui/runtime/views/view_image_source.h"
#include "ui/widgets/widget_event.h"

namespace widget_test {

using view_test::PropertyList;

class CommandSink : public CController {
 public:
  void OnCommand(UINT32 code) override { codes.push_back(code); }
  std::vector<UINT32> codes;
};

struct SeenEvent {
  UINT32 Code = 0;
  bool HasValue = false;
  UINT32 Value = 0;  // the first ValueSize bytes behind the value pointer
};

// The owner: records events; OnEvent, when set, runs inside the callback.
struct Owner {
  std::vector<SeenEvent> events;
  UINTN ValueSize = 1;  // how much of a value the widget under test hands over
  std::function<void(UINT32 code, void *value)> OnEvent;

  static void Callback(void *context, void *event, void *value) {
    auto *owner = static_cast<Owner *>(context);
    SeenEvent seen{static_cast<UINT32>(static_cast<WidgetEventRecord *>(event)->Code), value != nullptr, 0};
    if (value != nullptr) std::memcpy(&seen.Value, value, owner->ValueSize);
    owner->events.push_back(seen);
    if (owner->OnEvent) owner->OnEvent(seen.Code, value);
  }
  std::vector<UINT32> Codes() const {
    std::vector<UINT32> codes;
    for (const SeenEvent &e : events) codes.push_back(e.Code);
    return codes;
  }
};

// Pictures that tell which image was asked for: an image id comes back as
// the picture's width, an image file (id 0) as the first word of its GUID.
class NamingImageSource : public CViewImageSource {
 public:
  ViewImage LoadByPath(const CHAR16 *) override { return {}; }
  ViewImage LoadById(const EFI_GUID *package, UINT32 id) override {
    if (package == nullptr) return {};
    return {&bitmap_, static_cast<INT32>(id != 0 ? id : package->Data1), 1};
  }
  ViewImage LoadFromMemory(const void *, UINTN, INT32, INT32, const EFI_GUID *) override { return {}; }

 private:
  SkBitmap bitmap_;
};

inline std::vector<UINT8> FileGuid(UINT32 name) {
  std::vector<UINT8> guid(16, 0xEE);
  std::memcpy(guid.data(), &name, sizeof(name));
  return guid;
}

// Value data as the node code hands it over: a pool block the widget owns.
template <typename T>
CHAR16 *PoolValue(const T &value) {
  return static_cast<CHAR16 *>(AllocateCopyPool(sizeof(T), &value));
}
inline CHAR16 *PoolText(const char16_t *text) {
  UINTN length = 0;
  while (text[length] != 0) ++length;
  return static_cast<CHAR16 *>(AllocateCopyPool((length + 1) * sizeof(CHAR16), text));
}

class WidgetTest : public FirmwareTest {
 protected:
  void TearDown() override {
    SetViewImageSource(nullptr);
    FirmwareTest::TearDown();
  }
  void SetUp() override {
    // Each test has a machine of its own; the last test's tables are gone.
    gST = nullptr;
    RecordImageServices(nullptr, ST());
    SetViewImageSource(&images_);
    sink_ = new CommandSink();
    page_ = new CView(&root_);
    page_->SetWidth(1024);
    page_->SetHeight(768);
    page_->SetController(sink_);
    sink_->Release();
  }
  // Makes a widget under the page as the factory does: the view keeps the
  // only reference.
  template <typename T, typename... Args>
  T *Make(Args &&...args) {
    T *widget = new T(page_, std::forward<Args>(args)...);
    widget->Release();
    return widget;
  }
  template <typename T>
  void Bind(T *widget) {
    widget->SetContext(&owner_);
    widget->SetCallback(&Owner::Callback);
    widget->SetInteractive(true);
  }

  // The end of a loop turn: the deferred calls run.
  static void Settle() { GetDeferredQueue()->Run(); }
  // A pointer event at (x, y) as the loop hands it to every listener, then
  // the end of the turn.
  static void SendPointer(void (CPointerListener::*event)(INT32, INT32, UINT32), INT32 x, INT32 y) {
    CEventLoop *loop = GetEventLoop();
    loop->PointerX = static_cast<UINT32>(x);
    loop->PointerY = static_cast<UINT32>(y);
    for (CPointerListener *listener : loop->PointerListeners)
      if (listener != nullptr) (listener->*event)(x, y, 0);
    Settle();
  }
  // A press on item 5 pixels inside its corner, pointer moves by (dx, dy)
  // in steps of at most 10 pixels, each a loop turn, and the release.
  static void DragBy(CView *item, INT32 dx, INT32 dy) {
    CEventLoop *loop = GetEventLoop();
    const INT32 px = item->GetAbsoluteX() + 5, py = item->GetAbsoluteY() + 5;
    loop->PointerX = static_cast<UINT32>(px);
    loop->PointerY = static_cast<UINT32>(py);
    item->OnLeftDown(5, 5, 0, item);
    Settle();
    const INT32 longest = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const INT32 steps = longest / 10 + 1;
    for (INT32 s = 1; s <= steps; ++s) SendPointer(&CPointerListener::OnMove, px + dx * s / steps, py + dy * s / steps);
    item->OnLeftUp(5, 5, 0, item);
    Settle();
  }

  NamingImageSource images_;
  CView root_{nullptr};
  CView *page_ = nullptr;
  CommandSink *sink_ = nullptr;
  Owner owner_;
};

// A widget test whose keys go to a focus manager, as a page's do.
class FocusWidgetTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    focusSlot_ = GetEventLoop()->AddKeyListener(&focus_);
  }
  void TearDown() override {
    GetEventLoop()->RemoveKeyListener(focusSlot_);
    WidgetTest::TearDown();
  }
  // The views that take the focus, oldest first.
  std::vector<CView *> FocusOrder() const {
    std::vector<CView *> order;
    for (FocusEntry *e = focus_.List().Oldest(); e != nullptr; e = e->Newer) order.push_back(e->View);
    return order;
  }
  CView *Focused() {
    CView *view = nullptr;
    focus_.Navigate(FocusNavigation::Current, &view);
    return view;
  }

  CFocusManager focus_;
  UINT32 focusSlot_ = 0;
};

}  // namespace widget_test
