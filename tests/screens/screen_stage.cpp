/*
 * Builds a small view tree for a picture: a root, a page filling it and panels on the page, with
 * controllers that swallow commands. Controls are placed and given their look through Bind, from
 * property lists the stage owns until it is destroyed.
 */
#include "tests/screens/screen_stage.h"

#include "resources/theme/theme.h"
#include "ui/runtime/views/controller.h"

namespace {

// The page's controller: commands that widgets send up end here.
class PageSink : public CController {
 public:
  void OnCommand(UINT32 code) override {}
};

void IgnoreEvent(void *context, void *event, void *value) {}

// Any item: the widgets only test that one is bound.
UINT8 gShotItem = 0;

}  // namespace

ScreenStage::ScreenStage(INT32 width, INT32 height) {
  root_ = new CView(nullptr);
  page_ = new CView(root_);
  auto *sink = new PageSink();
  page_->SetController(sink);
  // The view keeps the sink from here on; this gives up the creator's reference.
  sink->Release();
  page_->SetBackgroundColor(theme::Page);
  Resize(width, height);
}

ScreenStage::~ScreenStage() {
  // The tree goes before the lists, because Bind handed their heads to controls.
  root_->Release();
  for (ScreenProperties *list : properties_) delete list;
}

void ScreenStage::Resize(INT32 width, INT32 height) {
  // Only root and page follow a new size; panels keep theirs.
  width_ = width;
  height_ = height;
  root_->SetWidth(width);
  root_->SetHeight(height);
  page_->SetWidth(width);
  page_->SetHeight(height);
}

CView *ScreenStage::Panel(INT32 x, INT32 y, INT32 width, INT32 height) {
  auto *panel = new CView(page_);
  auto *sink = new PageSink();
  panel->SetController(sink);
  sink->Release();
  panel->SetX(x);
  panel->SetY(y);
  panel->SetWidth(width);
  panel->SetHeight(height);
  return panel;
}

// Each call makes a new list on the heap, so earlier references stay valid when the vector grows.
ScreenProperties &ScreenStage::Properties() { return *properties_.emplace_back(new ScreenProperties()); }

void ScreenStage::Bind(CControl *control, const ScreenProperties *properties, INT32 x, INT32 y, INT32 width,
                       INT32 height) {
  CView *view = control->GetView();
  view->SetX(x);
  view->SetY(y);
  view->SetWidth(width);
  view->SetHeight(height);
  control->SetContext(&gShotItem);
  // With null properties the control keeps the look it already has.
  if (properties != nullptr) control->ApplyProperties(properties->Head());
  control->SetCallback(&IgnoreEvent);
}

std::vector<ScreenShot> &ScreenShots() {
  // Built on first call, so static initialisers in other files can use it in any order.
  static std::vector<ScreenShot> shots;
  return shots;
}
