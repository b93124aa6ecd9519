#include "ui/runtime/setup/board_pages.h"

BoardPages gBoardPages;
