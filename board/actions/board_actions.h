// Hands the runtime the board's confirmations, hot keys and menu actions.
#pragma once

// Fills the message pop-up's fields of the board's pages and the handlers
// of the hot-key and menu-action tables that the board has pages for.
void RegisterBoardActions();
