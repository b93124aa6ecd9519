// Writing the text screen to the console: only the dirty rows, and within
// them only the runs that differ from what the console already shows.
#pragma once

void FlushScreenBuffer();
