// The setup face cut from the full face holds every character of the
// driver's strings, in each script, and the Latin face lacks the others.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SkStream.h"
#include "SkTypeface.h"
#include "tests/ui/text/text_test_support.h"

namespace {

using SetupFaces = TextTest;

// Face 0 of a file in the fonts directory. The result is null if no typeface can be made from it,
// which the caller checks.
sk_sp<SkTypeface> Face(const char *file) {
  return sk_sp<SkTypeface>(
      SkTypeface::CreateFromStream(SkStream::NewFromFile((std::string(SETUP_FONTS) + "/" + file).c_str()), 0));
}

// Counts the characters that the face maps to glyph 0, the one that stands for a missing
// character.
int MissingGlyphs(const sk_sp<SkTypeface> &face, const std::string &utf8) {
  SkPaint paint;
  paint.setTypeface(face);
  paint.setTextEncoding(SkPaint::kUTF8_TextEncoding);
  // A character takes at least one byte in UTF-8, so the byte count is always room enough. The
  // vector is then cut to the glyphs written: "设" is three bytes but one glyph.
  std::vector<uint16_t> glyphs(utf8.size());
  glyphs.resize(paint.textToGlyphs(utf8.data(), utf8.size(), glyphs.data()));
  int missing = 0;
  for (uint16_t glyph : glyphs) missing += glyph == 0;
  return missing;
}

TEST_F(SetupFaces, SetupFaceHasEveryCharacterOfTheStrings) {
  const sk_sp<SkTypeface> face = Face("setup.ttf");
  ASSERT_TRUE(face);
  const std::string scripts = "Setup Параметры 设定 設定 セットアップ 설정 Einstellungen Configuración";
  EXPECT_EQ(MissingGlyphs(face, scripts), 0);
  EXPECT_GT(MissingGlyphs(Face("latin.ttf"), scripts), 10);
  // The compact face covers Cyrillic and Latin, as the next check shows, but not these East Asian
  // scripts.
  EXPECT_GT(MissingGlyphs(Face("compact.ttf"), "设定 セットアップ 설정"), 5);
  EXPECT_EQ(MissingGlyphs(Face("compact.ttf"), "Параметры Einstellungen"), 0);
  for (const char *language : {"en-US", "fr-FR", "de-DE", "es-ES", "ru-RU", "zh-Hans", "zh-Hant", "ja-JP", "ko-KR"}) {
    std::ifstream in(std::string(STRINGS_DIR) + "/" + language + ".strings");
    std::string line;
    int missing = 0;
    while (std::getline(in, line)) {
      const size_t open = line.find('"');
      const size_t close = line.rfind('"');
      // Skips comments and lines without a quoted text. A single quote mark makes close equal to
      // open and is skipped too.
      if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
      // Takes what lies between the first and the last quote mark of the line, so quotes inside
      // the text stay in it.
      missing += MissingGlyphs(face, line.substr(open + 1, close - open - 1));
    }
    EXPECT_EQ(missing, 0) << language;
  }
}

}  // namespace
