// What the graphical setup shows once its root views stand: the setup pages
// (or, in a recovery or flash-update boot, the flash tool) and the boot menu
// that POST may have asked for. The pages register their content here;
// without any, a run builds its screen and returns at once, because nothing
// could end its loop.
#pragma once

#include "platform/uefi/types.h"

class CView;

class CSetupContent {
 public:
  virtual ~CSetupContent() = default;

  // Once per run, after the root views, the redraw manager and the input
  // dispatcher are ready: builds (or, on a later run, refreshes) the static
  // pages and pop-ups under the page layer.
  virtual void BuildStaticPages(CView *pageLayer) {}
  // Shows the boot menu POST asked for and records the choice; returns
  // when it was left. The boot itself follows by the boot-menu hook.
  virtual void RunBootMenu() {}
  // Opens the first page of the setup.
  virtual void EnterSetupPages() = 0;
  // Opens the flash tool (recovery, flash update, or the update request):
  // by default the board's, when it has one.
  virtual void EnterFlashTool();
  // The loop has ended: the run is over.
  virtual void OnSetupEnded() {}
};

void SetSetupContent(CSetupContent *content);
CSetupContent *GetSetupContent();
