// The profile page's paths: the folder it browses (a volume's name and
// its folders, always ending in a backslash), a folder up or down, and the
// files it saves, named by what the user typed.
#pragma once

#include "platform/uefi/types.h"

// The folder path holds this many characters with its terminator.
inline constexpr UINTN kProfilePathChars = 350;
// A typed name: 20 characters and the terminator.
inline constexpr UINTN kProfileNameChars = 21;

// Whether a typed name may name a file in the folder: no folder or volume
// separator ("\", "/", ":") that would lead out of it. Empty is no name.
bool IsProfileNameAcceptable(const CHAR16 *name);
// Up one folder: "fs3:\A\B\" becomes "fs3:\A\"; a volume's root stays.
void ProfilePathUp(CHAR16 *path);
// Into a folder: appends name and a backslash; false (the path unchanged)
// when the result would not fit kProfilePathChars.
bool ProfilePathInto(CHAR16 *path, const CHAR16 *name);
// folder + name + suffix into out (capacity characters); false when it
// does not fit.
bool JoinProfilePath(CHAR16 *out, UINTN capacity, const CHAR16 *folder, const CHAR16 *name, const CHAR16 *suffix);
