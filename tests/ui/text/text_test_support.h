// What the text tests share: a machine, paints over the built-in face, and
// the inked area of a drawn surface.
#pragma once

#include "SkPaint.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/text/text_measure.h"
#include "ui/runtime/text/typeface_choice.h"
#include "ui/runtime/views/surface.h"

class TextTest : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }

  static SkPaint Paint(float size = 20) {
    SkPaint paint;
    PrepareTextPaint(paint);
    paint.setTextSize(size);
    paint.setTypeface(ChooseSetupTypeface(nullptr));
    paint.setColor(0xFF000000);
    return paint;
  }
};

// The rows and columns a surface has anything drawn in (alpha above 64).
struct Ink {
  int Top = -1;
  int Bottom = -1;
  int Left = -1;
  int Right = -1;
  bool Empty() const { return Top < 0; }
};

inline Ink InkOf(const CSurface &surface) {
  Ink ink;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      if ((surface.Pixels()[y * surface.Width() + x] >> 24) <= 64) continue;
      if (ink.Top < 0) ink.Top = y;
      ink.Bottom = y;
      if (ink.Left < 0 || x < ink.Left) ink.Left = x;
      if (x > ink.Right) ink.Right = x;
    }
  }
  return ink;
}
