/*
 * Casts a plain control to the widget class the caller expects, sets its content and marks its
 * view dirty where the widget is changed through its fields. No type is checked here, so each
 * function must get the kind of widget it is meant for; a null control is ignored.
 */
#include "board/easy_mode/widget_calls.h"

#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/animated_picture.h"
#include "ui/widgets/line_graph.h"
#include "ui/widgets/transition_picture.h"

void ShowFanPicture(CControl *control, UINT16 spinImage, UINT16 stillImage, bool turning, bool slowly) {
  if (control == nullptr) return;
  auto *picture = static_cast<CAnimatedPicture *>(control);
  // A spin image of 0 goes with the animation being off, so a stopped fan shows its still image.
  picture->spinImageId = turning ? spinImage : 0;
  picture->stillImageId = stillImage;
  picture->SetMode(static_cast<UINT8>(slowly ? AnimatedPictureMode::Slow : AnimatedPictureMode::Medium));
  picture->EnableAnimation(turning);
  if (CView *view = picture->GetView()) view->MarkDirty();
}

void PushGraphSample(CControl *graph, UINT16 value) {
  if (graph != nullptr) static_cast<CLineGraph *>(graph)->PushSample(value);
}

void ShowGraphFanCurve(CControl *control, const FanControlRecord &record) {
  if (control == nullptr) return;
  auto *graph = static_cast<CLineGraph *>(control);
  graph->fanRecord = record;
  if (CView *view = graph->GetView()) view->MarkDirty();
}

void SlideInPicture(CControl *control, UINT16 before, UINT16 image) {
  if (control == nullptr) return;
  auto *picture = static_cast<CTransitionPicture *>(control);
  // With no earlier picture there is nothing to slide over.
  if (before == 0) {
    picture->SetImageId(image);
    return;
  }
  // The back view takes the old picture before the transition starts.
  if (CView *back = picture->BackView()) back->SetImageById(&kBoardImagePackageGuid, before);
  picture->SetImageId(image);
  picture->StartTransition();
}
