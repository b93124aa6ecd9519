// The companion hand-over: every context value through the sharing slot,
// with the engine's live addresses, then the companion's initialisation.
#include "engine/forms/companion_context.h"

#include <vector>

#include "engine/core/console_notify.h"
#include "engine/core/language_table.h"
#include "engine/core/order_markers.h"
#include "engine/core/post_screen.h"
#include "engine/core/post_state.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/boot_logo_table.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

struct Shared {
  UINT64 Id;
  UINT8 Direction;
  void *First;
  void *Second;
  bool operator==(const Shared &) const = default;
};

struct Recorder {
  std::vector<Shared> Calls;
  std::vector<std::pair<EFI_HANDLE, EFI_SYSTEM_TABLE *>> Initialised;
  EFI_STATUS LastStatus = EFI_SUCCESS;
};
Recorder *gRecorder = nullptr;

EFI_STATUS EFIAPI RecordShare(UINT64 id, UINT8 direction, void *first, void *second) {
  gRecorder->Calls.push_back({id, direction, first, second});
  return id == static_cast<UINT64>(CompanionContextId::BootLogoTableKey) ? gRecorder->LastStatus : EFI_SUCCESS;
}

EFI_STATUS EFIAPI RecordInitialise(EFI_HANDLE image, EFI_SYSTEM_TABLE *table) {
  // The values must all be there before the companion starts.
  EXPECT_EQ(gRecorder->Calls.size(), 10u);
  gRecorder->Initialised.emplace_back(image, table);
  return EFI_SUCCESS;
}

class Companion : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    gImageHandle = reinterpret_cast<EFI_HANDLE>(0x1000);
    gCompanionInterface = nullptr;
    protocol_.ShareContextValue = RecordShare;
    protocol_.Initialize = RecordInitialise;
    gRecorder = &recorder_;
  }
  void Install() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gCompanionProtocolGuid, EFI_NATIVE_INTERFACE, &protocol_),
              EFI_SUCCESS);
  }
  COMPANION_PROTOCOL protocol_{};
  Recorder recorder_;
};

TEST_F(Companion, AbsentCompanionIsNotFoundAndNothingIsRemembered) {
  EXPECT_EQ(ShareEngineContext(), EFI_NOT_FOUND);
  EXPECT_EQ(gCompanionInterface, nullptr);
  // One that arrives later is found.
  Install();
  EXPECT_EQ(ShareEngineContext(), EFI_SUCCESS);
  EXPECT_EQ(gCompanionInterface, &protocol_);
}

TEST_F(Companion, EveryValueTravelsInItsPointerThenTheCompanionInitialises) {
  LanguageEntry languages[2] = {};
  gLanguages = languages;
  gLanguageCount = 2;
  gEngineHiiHandle = reinterpret_cast<EFI_HII_HANDLE>(0x2000);
  gGop = reinterpret_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL *>(0x3000);
  Install();

  ASSERT_EQ(ShareEngineContext(), EFI_SUCCESS);
  const std::vector<Shared> expected = {
      {0, 1, gEngineHiiHandle, nullptr},
      {3, 1, languages, &gLanguageCount},
      {4, 1, gGop, nullptr},
      {5, 1, nullptr, &gPostState},
      {6, 1, nullptr, &gQuietBoot},
      {7, 1, nullptr, &gCompanionWord},
      {8, 1, nullptr, &gDisabledBootMarker},
      {9, 1, nullptr, &gDisabledDriverMarker},
      {12, 1, nullptr, &gBootLogoTable},
      {13, 1, nullptr, &gBootLogoTableKey},
  };
  EXPECT_EQ(recorder_.Calls, expected);
  ASSERT_EQ(recorder_.Initialised.size(), 1u);
  EXPECT_EQ(recorder_.Initialised[0].first, gImageHandle);
  EXPECT_EQ(recorder_.Initialised[0].second, ST());

  // Every call hands the values over again, read afresh.
  gGop = nullptr;
  recorder_.Calls.clear();
  ASSERT_EQ(ShareEngineContext(), EFI_SUCCESS);
  ASSERT_EQ(recorder_.Calls.size(), 10u);
  EXPECT_EQ(recorder_.Calls[2].First, nullptr);
  gLanguages = nullptr;
  gLanguageCount = 0;
  gEngineHiiHandle = nullptr;
}

TEST_F(Companion, StatusIsTheLastSharingCallsStatus) {
  recorder_.LastStatus = EFI_UNSUPPORTED;
  Install();
  EXPECT_EQ(ShareEngineContext(), EFI_UNSUPPORTED);
  EXPECT_EQ(recorder_.Initialised.size(), 1u);
}

}  // namespace
