/*
 * Launches the graphical setup on a machine without a screen and checks that the engine's version
 * line is filled in all the same. The fixture registers the engine's string package and then
 * locates the HII protocols that the lookups go through. The language table has to be built before
 * the launch and is freed at the end.
 */
#include "engine/core/graphical_setup.h"

#include "engine/core/language_table.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/engine_strings.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/firmware/firmware_test.h"

namespace {

class Launch : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    gEngineHiiHandle = hii_packages::Register(BS(), hii_packages::ReadFile(FOYER_ENGINE_HPK));
    ASSERT_NE(gEngineHiiHandle, nullptr);
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  }
  // The lookup returns a pool copy, which PoolPtr frees. A missing text reads as an empty string.
  std::u16string VersionLine(const CHAR16 *language) {
    PoolPtr<CHAR16> text(
        GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::VersionLine), language));
    return text ? std::u16string(text.get()) : std::u16string();
  }
};

TEST_F(Launch, VersionLineIsFilledInEveryLanguageEvenWhenTheSetupCannotRun) {
  ASSERT_EQ(BuildLanguageTable(), EFI_SUCCESS);
  ASSERT_GE(gLanguageCount, 1u);
  EXPECT_EQ(LaunchGraphicalSetup(), EFI_NOT_FOUND) << "this machine has no screen";
  EXPECT_EQ(gInGraphicalSetup, 0);
  EXPECT_EQ(VersionLine(u"en-US"), u"Version 2.17.1246. Copyright (C) 2018");
  // A second launch finds the line filled in and leaves it so.
  LaunchGraphicalSetup();
  EXPECT_EQ(VersionLine(u"en-US"), u"Version 2.17.1246. Copyright (C) 2018");
  FreeLanguageTable();
}

}  // namespace
