// The graphics mode chosen for the scaled quiet-boot logo: the display's
// preferred timing when its EDID announces one, a mode of the same shape
// when no mode matches it, and 1024 x 768 otherwise.
#include "engine/forms/quiet_boot_mode.h"

#include <optional>
#include <vector>

#include "engine/core/engine_setup_variable.h"
#include "platform/uefi/protocols/graphics.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr UINTN kEdidSize = 128;

// A 128-byte EDID whose first detailed timing descriptor gives width x
// height; byte 24 bit 1 says whether that timing is the preferred one.
std::vector<UINT8> Edid(UINT32 width, UINT32 height, bool preferred = true) {
  std::vector<UINT8> edid(kEdidSize, 0);
  const UINT8 header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  std::copy(header, header + sizeof header, edid.begin());
  edid[18] = 1;
  edid[19] = 4;
  edid[24] = preferred ? 0x0A : 0x08;
  edid[54] = 0x3A;  // pixel clock, 148.5 MHz
  edid[55] = 0x02;
  edid[56] = static_cast<UINT8>(width & 0xFF);
  edid[57] = 0x18;  // horizontal blanking, low byte
  edid[58] = static_cast<UINT8>((width >> 8) << 4 | 0x1);
  edid[59] = static_cast<UINT8>(height & 0xFF);
  edid[60] = 0x2D;
  edid[61] = static_cast<UINT8>((height >> 8) << 4);
  return edid;
}

// The EDID cut right after the first timing's sizes.
std::vector<UINT8> Short(std::vector<UINT8> edid) {
  edid.resize(62);
  return edid;
}

class QuietBootMode : public UtilMachineTest {
 protected:
  // A display adapter whose first mode is width x height, then 800 x 600
  // and 640 x 480, showing its last mode until a mode is chosen.
  void Attach(UINT32 width, UINT32 height, std::optional<std::vector<UINT8>> edid) {
    gop_handle_ = Machine().AttachGraphicsOutput(width, height);
    gop_ =
        static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL *>(Machine().Interface(gop_handle_, gEfiGraphicsOutputProtocolGuid));
    ASSERT_NE(gop_, nullptr);
    ASSERT_EQ(gop_->SetMode(gop_, gop_->Mode->MaxMode - 1), EFI_SUCCESS);
    if (edid) {
      edid_bytes_ = *edid;
      edid_.SizeOfEdid = static_cast<UINT32>(edid_bytes_.size());
      edid_.Edid = edid_bytes_.empty() ? nullptr : edid_bytes_.data();
      ASSERT_EQ(BS()->InstallProtocolInterface(&gop_handle_, &gEfiEdidActiveProtocolGuid, EFI_NATIVE_INTERFACE, &edid_),
                EFI_SUCCESS);
    }
    Machine().ResetCalls();
  }
  void SetQuietBoot(UINT8 mode) {
    std::vector<UINT8> value(kEngineSetupVariableSize, 0);
    value[kQuietBootOffset] = mode;
    Machine().GetStore()->Set(kEngineSetupVariableName, kEngineSetupVariableGuid,
                              EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS, std::move(value));
  }
  std::pair<UINT32, UINT32> Shown() const {
    return {gop_->Mode->Info->HorizontalResolution, gop_->Mode->Info->VerticalResolution};
  }

  EFI_HANDLE gop_handle_ = nullptr;
  EFI_GRAPHICS_OUTPUT_PROTOCOL *gop_ = nullptr;
  EFI_EDID_ACTIVE_PROTOCOL edid_{};
  std::vector<UINT8> edid_bytes_;
};

TEST_F(QuietBootMode, ScaledLogoTakesTheDisplaysPreferredMode) {
  struct Case {
    const char *What;
    UINT32 FirstWidth, FirstHeight;
    std::vector<UINT8> Edid;
    std::pair<UINT32, UINT32> Expected;
  } cases[] = {
      {"exact match", 1920, 1080, Edid(1920, 1080), {1920, 1080}},
      {"exact match among others", 1024, 768, Edid(800, 600), {800, 600}},
      // 1600 x 1200 is 4:3 like 1024 x 768, 800 x 600 and 640 x 480.
      {"last of the same shape", 1024, 768, Edid(1600, 1200), {640, 480}},
      {"no mode of that shape", 1024, 768, Edid(1920, 1080), {1024, 768}},
      {"no preferred timing", 1024, 768, Edid(800, 600, false), {1024, 768}},
      {"short EDID", 1024, 768, Short(Edid(800, 600)), {1024, 768}},
      {"empty EDID", 1024, 768, {}, {1024, 768}},
  };
  SetQuietBoot(static_cast<UINT8>(::QuietBootMode::ScaledLogo));
  for (const Case &c : cases) {
    Attach(c.FirstWidth, c.FirstHeight, c.Edid);
    SelectGopModeForQuietBoot();
    EXPECT_EQ(Shown(), c.Expected) << c.What;
    EXPECT_EQ(Machine().Calls("SetMode"), 1u) << c.What;
    ASSERT_EQ(BS()->UninstallProtocolInterface(gop_handle_, &gEfiEdidActiveProtocolGuid, &edid_), EFI_SUCCESS);
    ASSERT_EQ(BS()->UninstallProtocolInterface(gop_handle_, &gEfiGraphicsOutputProtocolGuid, gop_), EFI_SUCCESS);
  }
}

TEST_F(QuietBootMode, OtherQuietBootSettingsLeaveTheModeAlone) {
  for (std::optional<UINT8> setting : {std::optional<UINT8>(0), std::optional<UINT8>(1), std::optional<UINT8>()}) {
    if (setting)
      SetQuietBoot(*setting);
    else
      Machine().GetStore()->Remove(kEngineSetupVariableName, kEngineSetupVariableGuid);
    Attach(1920, 1080, Edid(1920, 1080));
    SelectGopModeForQuietBoot();
    EXPECT_EQ(Machine().Calls("SetMode"), 0u);
    EXPECT_EQ(Shown(), (std::pair<UINT32, UINT32>{640, 480}));
    ASSERT_EQ(BS()->UninstallProtocolInterface(gop_handle_, &gEfiEdidActiveProtocolGuid, &edid_), EFI_SUCCESS);
    ASSERT_EQ(BS()->UninstallProtocolInterface(gop_handle_, &gEfiGraphicsOutputProtocolGuid, gop_), EFI_SUCCESS);
  }
}

TEST_F(QuietBootMode, WithoutPreferredResolutionOnly1024x768WillDo) {
  // This adapter has no 1024 x 768 mode; its 4:3 modes must not stand in.
  struct Case {
    const char *What;
    std::optional<std::vector<UINT8>> Edid;
  } cases[] = {
      {"no EDID", std::nullopt},
      {"empty EDID", std::vector<UINT8>{}},
      {"short EDID", Short(Edid(800, 600))},
      {"no preferred timing", Edid(800, 600, false)},
      // Every mode has the "shape" of 0 x 0: it must not pick one.
      {"preferred timing of no size", Edid(0, 0)},
  };
  SetQuietBoot(static_cast<UINT8>(::QuietBootMode::ScaledLogo));
  for (const Case &c : cases) {
    Attach(1280, 1024, c.Edid);
    SelectGopModeForQuietBoot();
    EXPECT_EQ(Machine().Calls("SetMode"), 0u) << c.What;
    EXPECT_EQ(Shown(), (std::pair<UINT32, UINT32>{640, 480})) << c.What;
    if (c.Edid)
      ASSERT_EQ(BS()->UninstallProtocolInterface(gop_handle_, &gEfiEdidActiveProtocolGuid, &edid_), EFI_SUCCESS);
    ASSERT_EQ(BS()->UninstallProtocolInterface(gop_handle_, &gEfiGraphicsOutputProtocolGuid, gop_), EFI_SUCCESS);
  }
  Attach(1024, 768, std::nullopt);
  SelectGopModeForQuietBoot();
  EXPECT_EQ(Shown(), (std::pair<UINT32, UINT32>{1024, 768}));
}

}  // namespace
