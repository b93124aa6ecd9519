#include "engine/core/board_requests.h"

// The board's pages, which leave these requests, are not part of this build.
void CheckWizardOrUpdateRequest() {}
void ReadSecureEraseVariable() {}
