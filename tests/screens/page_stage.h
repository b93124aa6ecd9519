// The setup's page layer on a stage, for shots of whole pages: the engine's
// strings registered, the scale and screen size of the stage's picture, and
// the setup's root controller over a fresh layer, so that a page's own
// builder shows it as the setup would.
#pragma once

#include "tests/screens/screen_stage.h"

// The layer the page goes in; the previous shot's pages went with its stage.
CView *PreparePageStage(ScreenStage &stage);
