// The setup's title and version lines: two of the engine's own strings are
// templates with the version numbers and the build year left open, and are
// completed in every language of the language table once it is built.
#pragma once

#include "platform/uefi/types.h"

inline constexpr UINT32 kEngineMajorVersion = 2;
inline constexpr UINT32 kEngineMinorVersion = 0x17;
inline constexpr UINT32 kEngineBuildNumber = 0x1246;
inline constexpr char kEngineBuildYear[] = "2018";

// The build year as a BCD number (one decimal digit a nibble), which the
// templates print with "%04x".
UINT32 BuildYearBcd();

// Formats the title line (the year) and the version line (major, minor,
// build and year) of each language in table order and stores the results
// under the same ids. A language without its template ends the run there;
// a completed text has no placeholders left, so a second run changes
// nothing.
void FillTitleAndVersionStrings();
