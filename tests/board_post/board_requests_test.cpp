// Requests the board's tools leave for the end of POST: the wizard or the
// updater to open, and a secure erase that enters setup.
#include "engine/core/board_requests.h"

#include <optional>

#include "engine/core/boot/handshake.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr EFI_GUID kWizardRaidFlagGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
constexpr EFI_GUID kEnterUpdateGuid = {0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};
constexpr EFI_GUID kSecureEraseGuid = {0x97FF3BFE, 0x6AB4, 0x47A6, {0xB6, 0x64, 0xE1, 0x59, 0x6C, 0x18, 0x1E, 0x78}};
constexpr UINT32 kWizardOrUpdate = 0xA001;
// Any value other than kWizardOrUpdate would do. It is put in gBootFlow before each case, so a
// request that should be ignored must leave 6 behind, not zero.
constexpr UINT32 kEarlierRequest = 6;

class BoardRequests : public UtilMachineTest {
 protected:
  // Stores value, or removes the variable when there is none.
  void Put(std::u16string_view name, const EFI_GUID &guid, std::optional<UINT8> value) {
    // Attributes 7 are non-volatile, boot service and runtime access together; the braces make a
    // variable of one byte.
    if (value)
      Machine().GetStore()->Set(name, guid, 7, {*value});
    else
      Machine().GetStore()->Remove(name, guid);
  }
};

TEST_F(BoardRequests, WizardFlagOrUpdateRequestAskForTheWizardOrUpdatePage) {
  struct Case {
    std::optional<UINT8> Wizard;
    std::optional<UINT8> Update;
    UINT32 BootFlow;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, kEarlierRequest},
      {0, 0, kEarlierRequest},
      {0x80, std::nullopt, kWizardOrUpdate},
      {std::nullopt, 1, kWizardOrUpdate},
      {0, 2, kEarlierRequest},  // only 1 asks for the updater
      {1, 2, kWizardOrUpdate},
  };
  // Put writes or removes both variables in each round, so no case inherits a request from the one
  // before it.
  for (const Case &c : cases) {
    // In the trace 255 stands for a missing variable; none of the cases stores that value.
    SCOPED_TRACE(testing::Message() << c.Wizard.value_or(0xFF) << " " << c.Update.value_or(0xFF));
    Put(u"WizardRaidFlag", kWizardRaidFlagGuid, c.Wizard);
    Put(u"EnterLumoUpdate", kEnterUpdateGuid, c.Update);
    gBootFlow = kEarlierRequest;
    const EFI_STATUS status = CheckWizardOrUpdateRequest();
    EXPECT_EQ(gBootFlow, c.BootFlow);
    // The status tells whether the update variable could be read, not whether a page was asked
    // for: a wizard flag of 0x80 alone sets 0xA001 and still returns EFI_NOT_FOUND.
    EXPECT_EQ(status, c.Update ? EFI_SUCCESS : EFI_NOT_FOUND) << "the status of reading the update request";
  }
}

TEST_F(BoardRequests, PendingSecureEraseEntersSetup) {
  const std::optional<UINT8> values[] = {std::nullopt, 0, 1, 0x55};
  for (const std::optional<UINT8> &value : values) {
    SCOPED_TRACE(value.value_or(0xFF));
    Put(u"SecureErase", kSecureEraseGuid, value);
    gEnterSetup = 0;
    ReadSecureEraseVariable();
    // Any non-zero byte counts, and the flag becomes exactly 1: 0x55 gives 1, while 0 and a
    // missing variable leave 0.
    EXPECT_EQ(gEnterSetup, value.value_or(0) != 0 ? 1 : 0);
  }
}

}  // namespace
