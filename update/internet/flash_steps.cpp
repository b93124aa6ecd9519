#include "update/internet/flash_steps.h"

FlashSteps gFlashSteps;
