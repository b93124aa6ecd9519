/*
 * Loads the setup's typefaces from a firmware volume and checks lookup, fallback and release.
 * LoadSetupFonts fills gSetupFonts, FindSetupTypeface picks from it by file GUID, and
 * FreeSetupFonts empties it so that a later load can start again. A test adds the font volume
 * itself when it wants font files.
 */
#include "ui/runtime/setup_main/setup_fonts.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "SkString.h"
#include "SkTypeface.h"
#include "platform/memory.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/text/font_files.h"

namespace {

// SkString owns the characters, so they are copied out before it goes.
std::string FamilyOf(const SkTypeface *typeface) {
  SkString name;
  typeface->getFamilyName(&name);
  return name.c_str();
}

class SetupFonts : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }
  // As the end of a run does, while the machine's pool is still there.
  void TearDown() override {
    FreeSetupFonts();
    FirmwareTest::TearDown();
  }
  void AddFontVolume() {
    std::ifstream in(FONT_VOLUME, std::ios::binary);
    const std::vector<UINT8> volume{std::istreambuf_iterator<char>(in), {}};
    ASSERT_NE(Machine().AddFirmwareVolume(volume), nullptr);
  }
};

TEST_F(SetupFonts, FilesThatAreFontsLoadAndOthersAreSkipped) {
  AddFontVolume();
  // Loading succeeds although just one file of the volume yields a face.
  EXPECT_EQ(LoadSetupFonts(), EFI_SUCCESS);
  ASSERT_EQ(gSetupFontCount, 1);
  EXPECT_TRUE(CompareGuid(gSetupFonts[0].FileGuid, kLatinFontFileGuid));
  SkTypeface *latin = FindSetupTypeface(&kLatinFontFileGuid);
  ASSERT_NE(latin, nullptr);
  EXPECT_EQ(FamilyOf(latin), "Droid Sans");
  EXPECT_EQ(FindSetupTypeface(&kSetupFontFileGuid), latin) << "a missing font falls back to the first loaded";
  // A null GUID takes the same fallback as an unknown one.
  EXPECT_EQ(FindSetupTypeface(nullptr), latin);
}

TEST_F(SetupFonts, WithoutFontFilesLabelsGetTheBuiltInFace) {
  // Finding no font files is no error; the count stays 0 and lookups still give a face.
  EXPECT_EQ(LoadSetupFonts(), EFI_SUCCESS);
  EXPECT_EQ(gSetupFontCount, 0);
  SkTypeface *builtIn = FindSetupTypeface(&kSetupFontFileGuid);
  ASSERT_NE(builtIn, nullptr);
  EXPECT_EQ(FamilyOf(builtIn), "Droid Sans");
  EXPECT_EQ(FindSetupTypeface(&kCompactFontFileGuid), builtIn);
}

TEST_F(SetupFonts, FreeingReleasesEverythingAndALaterRunLoadsAgain) {
  AddFontVolume();
  // Counted after the volume is added, so that only what loading allocates can make a difference.
  const size_t poolBefore = Machine().LivePoolBlocks();
  LoadSetupFonts();
  ASSERT_EQ(gSetupFontCount, 1);
  FreeSetupFonts();
  EXPECT_EQ(gSetupFontCount, 0);
  EXPECT_EQ(gSetupFonts[0].Typeface, nullptr);
  EXPECT_EQ(Machine().LivePoolBlocks(), poolBefore) << "the font bytes went back to the pool";
  LoadSetupFonts();
  EXPECT_EQ(gSetupFontCount, 1);
}

}  // namespace
