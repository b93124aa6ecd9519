// The status-code service records what it is told and catches a debug
// record whose declared size is larger than what was handed over.
#include <gmock/gmock.h>

#include <cstring>

#include "engine/core/util/debug.h"
#include "tests/firmware/firmware_test.h"

namespace {

using ::testing::SizeIs;

class StatusCode : public FirmwareTest {
 protected:
  EFI_STATUS_CODE_PROTOCOL *Protocol() {
    void *protocol = nullptr;
    EXPECT_EQ(BS()->LocateProtocol(&gEfiStatusCodeRuntimeProtocolGuid, nullptr, &protocol), EFI_SUCCESS);
    return static_cast<EFI_STATUS_CODE_PROTOCOL *>(protocol);
  }
};

TEST_F(StatusCode, DebugStringRecordIsDecodedThroughItsHeader) {
  auto record = std::make_unique<StatusCodeStringData>();
  record->Header = {sizeof(EFI_STATUS_CODE_DATA), sizeof(StatusCodeStringData) - sizeof(EFI_STATUS_CODE_DATA),
                    gEfiStatusCodeDataTypeStringGuid};
  record->StringType = 0;
  std::strcpy(record->Text, "Foyer: driver entry\n");
  record->String = record->Text;
  ASSERT_EQ(Protocol()->ReportStatusCode(EFI_DEBUG_CODE, EFI_SOFTWARE, 0, nullptr, &record->Header), EFI_SUCCESS);
  ASSERT_EQ(Protocol()->ReportStatusCode(EFI_PROGRESS_CODE, 0x1234, 0, nullptr, nullptr), EFI_SUCCESS);
  ASSERT_THAT(Machine().DebugMessages(), SizeIs(2));
  EXPECT_EQ(Machine().DebugMessages()[0].Text, "Foyer: driver entry\n");
  EXPECT_EQ(Machine().DebugMessages()[1].Type, EFI_PROGRESS_CODE);
  EXPECT_EQ(Machine().DebugMessages()[1].Value, 0x1234u);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(StatusCode, RecordWhoseSizeOverrunsItsBufferIsAViolation) {
  // A record that declares the padded size without carrying the padding.
  constexpr size_t kShort = sizeof(StatusCodeStringData) - 40;
  auto *bytes = static_cast<UINT8 *>(std::malloc(kShort));
  auto *record = reinterpret_cast<StatusCodeStringData *>(bytes);
  record->Header = {sizeof(EFI_STATUS_CODE_DATA), sizeof(StatusCodeStringData) - sizeof(EFI_STATUS_CODE_DATA),
                    gEfiStatusCodeDataTypeStringGuid};
  record->StringType = 0;
  std::strcpy(record->Text, "short");
  record->String = record->Text;
  Protocol()->ReportStatusCode(EFI_DEBUG_CODE, EFI_SOFTWARE, 0, nullptr, &record->Header);
  std::free(bytes);
  EXPECT_THAT(TakeViolations(), testing::ElementsAre(testing::HasSubstr("claims 2088 bytes")));
}
#endif

std::vector<EFI_STATUS_CODE_VALUE> gHeard;

EFI_STATUS EFIAPI Listener(EFI_STATUS_CODE_TYPE, EFI_STATUS_CODE_VALUE value, UINT32, const EFI_GUID *,
                           const EFI_STATUS_CODE_DATA *) {
  gHeard.push_back(value);
  return EFI_SUCCESS;
}

TEST_F(StatusCode, RegisteredListenersHearReportsUntilUnregistered) {
  void *protocol = nullptr;
  ASSERT_EQ(BS()->LocateProtocol(&gEfiRscHandlerProtocolGuid, nullptr, &protocol), EFI_SUCCESS);
  auto *router = static_cast<EFI_RSC_HANDLER_PROTOCOL *>(protocol);
  ASSERT_EQ(router->Register(Listener, TPL_HIGH_LEVEL), EFI_SUCCESS);
  EXPECT_EQ(router->Register(Listener, TPL_HIGH_LEVEL), EFI_ALREADY_STARTED);
  Protocol()->ReportStatusCode(EFI_PROGRESS_CODE, 7, 0, nullptr, nullptr);
  ASSERT_EQ(router->Unregister(Listener), EFI_SUCCESS);
  EXPECT_EQ(router->Unregister(Listener), EFI_NOT_FOUND);
  Protocol()->ReportStatusCode(EFI_PROGRESS_CODE, 8, 0, nullptr, nullptr);
  EXPECT_THAT(gHeard, testing::ElementsAre(7u));
}

}  // namespace
