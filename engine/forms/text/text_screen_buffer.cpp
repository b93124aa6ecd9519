#include "engine/forms/text/text_screen_buffer.h"

#include "platform/memory.h"

TextScreenBuffer *gTextScreen = nullptr;
TextScreenBuffer *gTextScreenShadow = nullptr;
UINTN gScreenColumns = kTextScreenMaxColumns;
UINTN gScreenRows = kTextScreenMaxRows;

namespace {
// "SACT" in memory order.
constexpr UINT32 kActiveMagic = 'S' | ('A' << 8) | ('C' << 16) | (UINT32{'T'} << 24);
}  // namespace

void ClearTextScreenBuffer(TextScreenBuffer &buffer, UINT8 attribute) {
  buffer.Magic = kActiveMagic;
  SetMem(buffer.Attributes, sizeof(buffer.Attributes), attribute);
  for (CHAR16 &cell : buffer.Characters) cell = u' ';
}
