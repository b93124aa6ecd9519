/*
 * Starts the page container's transition for a newly shown form page and fires a pending animation
 * tick at once.
 */
#include "board/advanced_mode/page_slide.h"

#include "board/advanced_mode/advanced_state.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/widgets/page_container.h"

void StartPageSlide() {
  SetupNode *shown = gAdvancedFormPageNode;
  if (shown == nullptr || shown == gPreviousAdvancedFormPageNode || shown->Widget == nullptr ||
      shown->TypeCode != WidgetType::PageContainer)
    return;
  // The TypeCode test above is what makes this cast valid.
  static_cast<CPageContainer *>(shown->Widget)->StartTransition();
  CEventLoop *loop = GetEventLoop();
  if (loop->AnimationRequest) {
    // Cleared before firing, so the request is used once.
    loop->AnimationRequest = false;
    loop->FireEvent(LoopEvent::AnimationTick);
  }
}
