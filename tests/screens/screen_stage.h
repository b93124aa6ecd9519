// The picture rig behind `make screenshots`: a registry of shots, each a
// builder that puts widgets or a page on a stage of the simulated screen,
// and the stage's helpers. A file adds its shots with ScreenRegistration
// objects; the rig renders every one with the real drawing code.
//
//   const ScreenRegistration kShot("widgets", "combo_box_open", [](ScreenStage &stage) { ... });
//
// A page's shots live beside its tests; its CMakeLists adds the file with
// foyer_screen_shots(<file>). A page shot (PageShotRegistration) is drawn
// at the run's screen size and in the run's language, which the rig's
// arguments choose.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/uefi/types.h"
#include "tests/ui/views/property_list.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/view.h"

// A property list laid out as the node code builds it; the records stay
// valid while the list lives, so a stage keeps its lists to the end.
using ScreenProperties = view_test::PropertyList;

// What a shot is shown in: how the builder leaves it is what the picture
// shows, after one render of the whole tree.
class ScreenStage {
 public:
  ScreenStage(INT32 width, INT32 height);
  ~ScreenStage();
  ScreenStage(const ScreenStage &) = delete;
  ScreenStage &operator=(const ScreenStage &) = delete;

  // The page the widgets go on: the size of the picture, the page colour.
  CView *Page() const { return page_; }
  // The picture's size; a builder may change it before it places anything.
  void Resize(INT32 width, INT32 height);
  INT32 Width() const { return width_; }
  INT32 Height() const { return height_; }

  // A widget under parent (the page by default) as the factory makes it:
  // the view keeps the only reference.
  template <typename T>
  T *Make(CView *parent = nullptr) {
    T *widget = new T(parent != nullptr ? parent : page_);
    widget->Release();
    return widget;
  }
  // A plain view with a controller that takes commands, as a page's
  // panels are: widgets inside find it as their nearest container.
  CView *Panel(INT32 x, INT32 y, INT32 width, INT32 height);
  // A property list that lives as long as the stage.
  ScreenProperties &Properties();
  // Binds a widget as the node code does, with an owner that ignores events.
  void Bind(CControl *control, const ScreenProperties *properties, INT32 x, INT32 y, INT32 width, INT32 height);

 private:
  CView *root_ = nullptr;
  CView *page_ = nullptr;
  INT32 width_ = 0;
  INT32 height_ = 0;
  std::vector<ScreenProperties *> properties_;
};

struct ScreenShot {
  std::string Group;  // the folder under the output directory
  std::string Name;   // the file name without ".png"
  std::function<void(ScreenStage &)> Build;
  // Zero for a page shot: the run's screen.
  INT32 Width = 0;
  INT32 Height = 0;
  // Runs after the picture is taken, while the stage still stands: a page
  // that holds pool or firmware state lets it go here.
  std::function<void()> Done;
};

// Every registered shot, in registration order within a file.
std::vector<ScreenShot> &ScreenShots();

class ScreenRegistration {
 public:
  // A widget shot is small; a shot of a fixed screen passes its size.
  ScreenRegistration(const char *group, const char *name, std::function<void(ScreenStage &)> build, INT32 width = 360,
                     INT32 height = 120) {
    ScreenShots().push_back({group, name, std::move(build), width, height});
  }
};

class PageShotRegistration {
 public:
  PageShotRegistration(const char *group, const char *name, std::function<void(ScreenStage &)> build,
                       std::function<void()> done = {}) {
    ScreenShots().push_back({group, name, std::move(build), 0, 0, std::move(done)});
  }
};
