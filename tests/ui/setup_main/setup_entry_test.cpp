/*
 * Counts the signals and progress codes sent when setup is entered, and checks that a second entry
 * in the same power-on adds none. The fixture ties an event to the setup-entry GUID, so each
 * signal runs CountSignal.
 */
#include "ui/runtime/setup_main/setup_entry.h"

#include "platform/services.h"
#include "platform/uefi/protocols/status_code.h"
#include "tests/firmware/firmware_test.h"

namespace {

int gEntrySignals = 0;

void EFIAPI CountSignal(EFI_EVENT, void *) { ++gEntrySignals; }

class SetupEntry : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    ASSERT_EQ(BS()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, CountSignal, nullptr, &event_), EFI_SUCCESS);
    // Has to be in place before the first entry, or its signals would go uncounted.
    ASSERT_EQ(BS()->RegisterProtocolNotify(&kSetupEntryEventGuid, event_, &registration_), EFI_SUCCESS);
  }
  void TearDown() override {
    BS()->CloseEvent(event_);
    FirmwareTest::TearDown();
  }
  EFI_EVENT event_ = nullptr;
  void *registration_ = nullptr;
};

TEST_F(SetupEntry, OnlyTheFirstEntryOfAPowerOnSignalsAndReports) {
  SetupEntryProcessing();
  EXPECT_EQ(gEntrySignals, 2) << "before and after the setup-entry hook";
  EXPECT_EQ(gSetupEntryDone, 1u);
  size_t progress = 0;
  // Each match adds one; type and value must both agree.
  for (const sim::DebugMessage &message : Machine().DebugMessages())
    progress += message.Type == EFI_PROGRESS_CODE && message.Value == 0x03050007;
  EXPECT_EQ(progress, 1u);
  SetupEntryProcessing();
  EXPECT_EQ(gEntrySignals, 2);
}

}  // namespace
