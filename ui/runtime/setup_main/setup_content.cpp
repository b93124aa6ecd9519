#include "ui/runtime/setup_main/setup_content.h"

#include "ui/runtime/setup/board_pages.h"

namespace {

CSetupContent *gSetupContent = nullptr;

}  // namespace

void CSetupContent::EnterFlashTool() {
  if (gBoardPages.EnterFlashTool != nullptr) gBoardPages.EnterFlashTool();
}

void SetSetupContent(CSetupContent *content) { gSetupContent = content; }

CSetupContent *GetSetupContent() { return gSetupContent; }
