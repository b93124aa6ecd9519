#include "engine/forms/text_pages/alt_date_time_bindings.h"

bool gAltDateTimeHandlers = false;

void BindAltDateTimeHandlers() { gAltDateTimeHandlers = true; }
