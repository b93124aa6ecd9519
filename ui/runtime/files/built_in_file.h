// The one file served from the driver's own image: the Latin TrueType face
// that text falls back to when no font file of the board was loaded.
#pragma once

#include "platform/uefi/types.h"

struct BuiltInFile {
  const char *Name = nullptr;
  const UINT8 *Bytes = nullptr;
  UINT32 Size = 0;
};

// Name "DroidSans.ttf"; the bytes are part of the image and never copied.
const BuiltInFile &GetBuiltInFile();
