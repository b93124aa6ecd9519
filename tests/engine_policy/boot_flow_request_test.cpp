// The driver-entry set-up: the POST message area's size, the announcement
// of boot-to-firmware-UI and the operating system's request to open setup.
#include "engine/core/hook_defaults/boot_flow_request.h"

#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/hook_defaults/update_count.h"
#include "engine/forms/text/post_message_area.h"
#include "tests/engine_policy/policy_test.h"

namespace {

// Each test puts variables into the simulated store, runs one set-up step and reads back both data
// and attributes. SetOsIndicationsBootFlow first announces support, then turns a pending request
// into the BootFlow variable and clears its bit; if the announcement fails, the request is left as
// it was. InitScreenAndBootFlow does this too, besides resetting the message area. The last test
// covers the separate update counter.
class BootFlowRequest : public PolicyTest {};

TEST_F(BootFlowRequest, DriverEntrySizesTheMessageAreaAndAnnouncesFirmwareUi) {
  // Values other than zero, so that the zeros expected below prove a reset.
  gPostMessageArea.Column = 7;
  gPostMessageArea.Row = 3;
  gPostMessageArea.Left = 5;
  InitScreenAndBootFlow();
  EXPECT_EQ(gPostMessageArea.Right, 80u);
  EXPECT_EQ(gPostMessageArea.Bottom, 24u);
  EXPECT_EQ(gPostMessageArea.Left, 0u);
  EXPECT_EQ(gPostMessageArea.Column, 0u);
  EXPECT_EQ(gPostMessageArea.Row, 0u);

  const sim::StoredVariable *supported = Find(u"OsIndicationsSupported", gEfiGlobalVariableGuid);
  ASSERT_NE(supported, nullptr);
  EXPECT_EQ(supported->Attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS);
  EXPECT_EQ(FromLe(supported->Data), 1u);
  // A missing request is created empty and non-volatile.
  const sim::StoredVariable *indications = Find(u"OsIndications", gEfiGlobalVariableGuid);
  ASSERT_NE(indications, nullptr);
  // 7 is non-volatile (1), boot service access (2) and runtime access (4) together.
  EXPECT_EQ(indications->Attributes, 7u);
  EXPECT_EQ(FromLe(indications->Data), 0u);
  EXPECT_EQ(Find(u"BootFlow", kBootFlowVariableGuid), nullptr);
}

// The announcement is merged into the stored value: 0x44 with bit 0 added gives 0x45.
TEST_F(BootFlowRequest, OtherDriversSupportedBitsAreKept) {
  Put(u"OsIndicationsSupported", gEfiGlobalVariableGuid, Le(0x44, 8), 6);
  EXPECT_EQ(SetOsIndicationsBootFlow(), EFI_SUCCESS);
  EXPECT_EQ(FromLe(Stored(u"OsIndicationsSupported", gEfiGlobalVariableGuid)), 0x45u);
}

TEST_F(BootFlowRequest, RequestToBootToFirmwareUiBecomesBootFlowAndIsCleared) {
  struct Case {
    UINT64 Indications;
    bool OpensSetup;
    UINT64 After;
  };
  // Bit 0 is the request. 0x5 opens setup and leaves 0x4, while 0x4 alone opens nothing and stays
  // unchanged.
  for (const Case &c : {Case{1, true, 0}, Case{0x5, true, 0x4}, Case{0x4, false, 0x4}}) {
    SCOPED_TRACE(c.Indications);
    // Without this, the BootFlow left by the 0x5 case would still be there when the 0x4 case
    // expects none.
    Store().Remove(u"BootFlow", kBootFlowVariableGuid);
    Put(u"OsIndications", gEfiGlobalVariableGuid, Le(c.Indications, 8), 3);
    EXPECT_EQ(SetOsIndicationsBootFlow(), EFI_SUCCESS);
    const sim::StoredVariable *indications = Find(u"OsIndications", gEfiGlobalVariableGuid);
    ASSERT_NE(indications, nullptr);
    EXPECT_EQ(FromLe(indications->Data), c.After);
    EXPECT_EQ(indications->Attributes, 3u);  // written back with its own attributes
    const sim::StoredVariable *bootFlow = Find(u"BootFlow", kBootFlowVariableGuid);
    if (c.OpensSetup) {
      ASSERT_NE(bootFlow, nullptr);
      EXPECT_EQ(bootFlow->Attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS);
      // A four-byte little-endian value of 4.
      EXPECT_EQ(bootFlow->Data, Le(4, 4));
    } else {
      EXPECT_EQ(bootFlow, nullptr);
    }
  }
}

TEST_F(BootFlowRequest, RefusedAnnouncementEndsTheStep) {
  Machine().WriteProtectVariable(u"OsIndicationsSupported", gEfiGlobalVariableGuid);
  Put(u"OsIndications", gEfiGlobalVariableGuid, Le(1, 8));
  EXPECT_EQ(SetOsIndicationsBootFlow(), EFI_WRITE_PROTECTED);
  // The request bit survives, so a refused announcement does not lose the request.
  EXPECT_EQ(FromLe(Stored(u"OsIndications", gEfiGlobalVariableGuid)), 1u);
  EXPECT_EQ(Find(u"BootFlow", kBootFlowVariableGuid), nullptr);
}

// A missing counter counts as zero, so the first call stores 1; an existing 41 becomes 42. The
// value takes four bytes.
TEST_F(BootFlowRequest, EachSaveCountsOneMoreUpdate) {
  IncrementUpdateCount();
  const sim::StoredVariable *count = Find(kUpdateCountVariableName, kUpdateCountVariableGuid);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->Attributes, 7u);
  EXPECT_EQ(count->Data, Le(1, 4));
  Put(kUpdateCountVariableName, kUpdateCountVariableGuid, Le(41, 4));
  IncrementUpdateCount();
  EXPECT_EQ(Stored(kUpdateCountVariableName, kUpdateCountVariableGuid), Le(42, 4));
}

}  // namespace
