#include "ui/runtime/setup_main/setup_content.h"

namespace {

CSetupContent *gSetupContent = nullptr;

}  // namespace

void SetSetupContent(CSetupContent *content) { gSetupContent = content; }

CSetupContent *GetSetupContent() { return gSetupContent; }
