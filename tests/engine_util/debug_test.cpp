// The debug trace and status codes as a status-code listener receives them.
#include <cstring>
#include <string>
#include <vector>

#include <algorithm>

#include "engine/core/util/debug.h"
#include "platform/byte_reader.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

// Copies of every record handed to a registered listener.
std::vector<std::vector<UINT8>> gRecords;

EFI_STATUS EFIAPI Listener(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, UINT32 instance,
                           const EFI_GUID *callerId, const EFI_STATUS_CODE_DATA *data) {
  if (data == nullptr) return EFI_SUCCESS;
  EFI_STATUS_CODE_DATA header;
  std::memcpy(&header, data, sizeof(header));
  const auto *bytes = reinterpret_cast<const UINT8 *>(data);
  // A listener trusts the header and copies HeaderSize + Size bytes.
  gRecords.emplace_back(bytes, bytes + header.HeaderSize + header.Size);
  return EFI_SUCCESS;
}

class Debug : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    gRecords.clear();
    void *interface = nullptr;
    ASSERT_EQ(BS()->LocateProtocol(&gEfiRscHandlerProtocolGuid, nullptr, &interface), EFI_SUCCESS);
    ASSERT_EQ(static_cast<EFI_RSC_HANDLER_PROTOCOL *>(interface)->Register(Listener, TPL_HIGH_LEVEL), EFI_SUCCESS);
  }
};

TEST_F(Debug, TraceReportsAStringRecordOfTheSizeItAnnounces) {
  ASSERT_EQ(DebugTrace(0, "Foyer: %s %a: %r\n", u"engine", "strings", EFI_SUCCESS), EFI_SUCCESS);
  ASSERT_EQ(Machine().DebugMessages().size(), 1u);
  const sim::DebugMessage &message = Machine().DebugMessages()[0];
  EXPECT_EQ(message.Type, EFI_DEBUG_CODE);
  EXPECT_EQ(message.Value, EFI_SOFTWARE);
  EXPECT_EQ(message.Text, "Foyer: engine strings: EFI_SUCCESS\n");

  ASSERT_EQ(gRecords.size(), 1u);
  const std::vector<UINT8> &record = gRecords[0];
  ASSERT_EQ(record.size(), 2088u);
  ByteReader in(record);
  EXPECT_EQ(in.U16(), 20);
  EXPECT_EQ(in.U16(), 2068);
  EXPECT_EQ(in.Guid(), gEfiStatusCodeDataTypeStringGuid);
  EXPECT_EQ(in.U32(), 0u);  // ASCII
  in.Skip(sizeof(void *));
  EXPECT_EQ(in.U64(), 0u);
  const auto text = in.TerminatedString8();
  EXPECT_EQ(std::string(text.begin(), text.end()), message.Text);
  const auto rest = in.Rest();
  EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](UINT8 b) { return b == 0; })) << "record padded with zeros";
}

TEST_F(Debug, LongMessageIsCutWithAnOverflowMark) {
  const std::string longText(3000, 'x');
  ASSERT_EQ(DebugTrace(0, "%a", longText.c_str()), EFI_SUCCESS);
  ASSERT_EQ(Machine().DebugMessages().size(), 1u);
  const std::string &text = Machine().DebugMessages()[0].Text;
  EXPECT_EQ(text, std::string(1978, 'x') + "... DEBUG BUFFER OVERFLOW!!!\n");
  ASSERT_EQ(gRecords.size(), 1u);
  EXPECT_EQ(gRecords[0].size(), 2088u);
  EXPECT_EQ(gRecords[0][40 + 2007], 0);

  // A message that just fits is left whole.
  const std::string fits(2006, 'y');
  ASSERT_EQ(DebugTrace(0, "%a", fits.c_str()), EFI_SUCCESS);
  EXPECT_EQ(Machine().DebugMessages()[1].Text, fits);
}

TEST_F(Debug, FailedLocateDropsTheMessage) {
  Machine().Inject({.Service = "LocateProtocol",
                    .Occurrence = 1,
                    .Status = EFI_NOT_FOUND,
                    .Protocol = &gEfiStatusCodeRuntimeProtocolGuid});
  EXPECT_EQ(DebugTrace(0, "lost"), EFI_NOT_FOUND);
  EXPECT_TRUE(Machine().DebugMessages().empty());
  EXPECT_EQ(DebugTrace(0, "kept"), EFI_SUCCESS);
  EXPECT_EQ(Machine().DebugMessages().back().Text, "kept");
}

TEST_F(Debug, StatusCodeIsReportedWithoutDataThroughACachedInterface) {
  Machine().Inject({.Service = "LocateProtocol",
                    .Occurrence = 1,
                    .Status = EFI_NOT_FOUND,
                    .Protocol = &gEfiStatusCodeRuntimeProtocolGuid});
  EXPECT_EQ(ReportStatusCode(EFI_PROGRESS_CODE, 0x01020304), EFI_NOT_FOUND);
  ASSERT_EQ(ReportStatusCode(EFI_PROGRESS_CODE, 0x01020304), EFI_SUCCESS);
  // Located once: a later failing locate does not matter.
  Machine().Inject({.Service = "LocateProtocol",
                    .Occurrence = 0,
                    .Status = EFI_NOT_FOUND,
                    .Protocol = &gEfiStatusCodeRuntimeProtocolGuid});
  ASSERT_EQ(ReportStatusCode(EFI_ERROR_CODE, 0x05060708), EFI_SUCCESS);
  ASSERT_EQ(Machine().DebugMessages().size(), 2u);
  EXPECT_EQ(Machine().DebugMessages()[1].Type, EFI_ERROR_CODE);
  EXPECT_EQ(Machine().DebugMessages()[1].Value, 0x05060708u);
  EXPECT_TRUE(gRecords.empty());
}

}  // namespace
