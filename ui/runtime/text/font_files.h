// The font files of the graphical setup: the name GUIDs of the three
// firmware-volume files whose raw sections hold TrueType faces, in the
// order they are loaded, and the name of the face built into the driver.
#pragma once

#include "platform/uefi/types.h"

// Latin, Greek, Cyrillic, Chinese, Japanese and Korean: every string of the
// driver in all nine languages, and the common characters of each script.
inline constexpr EFI_GUID kSetupFontFileGuid = {
    0x10131007, 0x9EDD, 0x469F, {0xA0, 0x7A, 0x6D, 0x87, 0x5C, 0x1F, 0xF8, 0x5F}};
// A Latin-only face: narrower figures for numbers and short labels.
inline constexpr EFI_GUID kLatinFontFileGuid = {
    0x5C617E2E, 0xB148, 0x41C2, {0xA6, 0xBA, 0x88, 0x6B, 0xC6, 0xA0, 0x94, 0x20}};
// Latin, Greek and Cyrillic cut from the setup face: for texts that never
// hold CJK characters, at a twentieth of its size.
inline constexpr EFI_GUID kCompactFontFileGuid = {
    0xF1D5B606, 0xABF8, 0x4DD1, {0x93, 0xF3, 0x16, 0x5E, 0xFB, 0x07, 0xC8, 0xA1}};

inline constexpr EFI_GUID kSetupFontFiles[] = {kSetupFontFileGuid, kLatinFontFileGuid, kCompactFontFileGuid};
inline constexpr UINTN kSetupFontFileCount = sizeof(kSetupFontFiles) / sizeof(kSetupFontFiles[0]);

// The face served from the driver's own image (FileOpen's built-in file),
// and the one labels use when no font file was loaded.
inline constexpr char kBuiltInFontName[] = "DroidSans.ttf";
