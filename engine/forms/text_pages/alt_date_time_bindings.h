// The other handlers the date, time and numeric kinds take once the setup
// pages are loaded: a date and a number draw nothing, a number only
// counts its refresh, the date and time take a click anywhere on their row
// as Enter, and the date never commits typed digits. The binding lasts for
// the driver's lifetime.
#pragma once

extern bool gAltDateTimeHandlers;

// An implementation of the hook raised when the setup pages are loaded.
void BindAltDateTimeHandlers();
