// The status-code listener: debug text out on the debug port, read no
// further than the record that carries it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/uefi/protocols/status_code.h"
#include "reference_board/status_listener/debug_text.h"
#include "reference_board/status_listener/status_listener.h"
#include "tests/firmware/firmware_test.h"

namespace {

constexpr UINT32 kAscii = 0;
constexpr UINT32 kUnicode = 1;
constexpr size_t kStringRecordSize = 32;  // header, string type, address

// A string-data record whose text follows it in the same block, which is
// exactly HeaderSize + Size bytes long (so reading past it is caught).
std::vector<UINT8> RecordWithText(UINT32 type, const std::vector<UINT8> &text, int sizeAdjust = 0) {
  std::vector<UINT8> record(kStringRecordSize + text.size());
  EFI_STATUS_CODE_DATA header{};
  header.HeaderSize = sizeof(EFI_STATUS_CODE_DATA);
  header.Size = static_cast<UINT16>(record.size() - sizeof(header) + sizeAdjust);
  header.Type = gEfiStatusCodeDataTypeStringGuid;
  std::memcpy(record.data(), &header, sizeof(header));
  std::memcpy(record.data() + 20, &type, sizeof(type));
  const UINT64 address = reinterpret_cast<UINT64>(record.data() + kStringRecordSize);
  std::memcpy(record.data() + 24, &address, sizeof(address));
  if (!text.empty()) std::memcpy(record.data() + kStringRecordSize, text.data(), text.size());
  return record;
}

std::vector<UINT8> Ascii(const std::string &text) { return {text.begin(), text.end()}; }

const EFI_STATUS_CODE_DATA *Data(const std::vector<UINT8> &record) {
  return reinterpret_cast<const EFI_STATUS_CODE_DATA *>(record.data());
}

std::string TextOf(const std::vector<UINT8> &record) {
  const std::optional<board::DebugText> text = board::FindDebugText(Data(record));
  if (!text) return "<none>";
  return {text->Bytes.begin(), text->Bytes.end()};
}

TEST(DebugText, IsReadUpToItsTerminatorOrTheRecordsEnd) {
  EXPECT_EQ(TextOf(RecordWithText(kAscii, Ascii(std::string("Foyer: driver entry\0rest", 24)))), "Foyer: driver entry");
  // No terminator: the record's end cuts the text.
  EXPECT_EQ(TextOf(RecordWithText(kAscii, Ascii("unterminated"))), "unterminated");
  // A record that claims less than it holds is cut where it says it ends.
  EXPECT_EQ(TextOf(RecordWithText(kAscii, Ascii("abcdef"), -3)), "abc");
}

TEST(DebugText, RecordsThatDoNotHoldTogetherHaveNoText) {
  // Too short for the address of its text.
  std::vector<UINT8> tooShort = RecordWithText(kAscii, Ascii("abc"), -10);
  EXPECT_EQ(TextOf(tooShort), "<none>");

  std::vector<UINT8> badHeader = RecordWithText(kAscii, Ascii("abc"));
  badHeader[0] = 8;  // HeaderSize below the header itself
  EXPECT_EQ(TextOf(badHeader), "<none>");

  std::vector<UINT8> otherType = RecordWithText(kAscii, Ascii("abc"));
  otherType[4] ^= 0xFF;  // another data GUID
  EXPECT_EQ(TextOf(otherType), "<none>");

  EXPECT_EQ(TextOf(RecordWithText(7, Ascii("abc"))), "<none>");
}

TEST(DebugText, DetachedTextEndsAtItsTerminator) {
  static const char kText[] = "elsewhere";
  std::vector<UINT8> record = RecordWithText(kAscii, {});
  const UINT64 address = reinterpret_cast<UINT64>(kText);
  std::memcpy(record.data() + 24, &address, sizeof(address));
  EXPECT_EQ(TextOf(record), "elsewhere");
}

class StatusListener : public FirmwareTest {
 protected:
  void Start() { ASSERT_EQ(Machine().StartImage(nullptr, StatusListenerEntry), EFI_SUCCESS); }
  EFI_RSC_HANDLER_PROTOCOL *Router() {
    EFI_RSC_HANDLER_PROTOCOL *router = nullptr;
    BS()->LocateProtocol(&gEfiRscHandlerProtocolGuid, nullptr, reinterpret_cast<void **>(&router));
    return router;
  }
  const std::string &Port() { return Machine().Hardware().DebugConsole(); }
  void Report(EFI_STATUS_CODE_TYPE type, const std::vector<UINT8> &record) {
    EFI_STATUS_CODE_PROTOCOL *statusCode = nullptr;
    ASSERT_EQ(BS()->LocateProtocol(&gEfiStatusCodeRuntimeProtocolGuid, nullptr, reinterpret_cast<void **>(&statusCode)),
              EFI_SUCCESS);
    statusCode->ReportStatusCode(type, EFI_SOFTWARE, 0, nullptr, Data(record));
  }
};

TEST_F(StatusListener, WritesEachDebugTextAsOneLine) {
  Start();
  // Registered once already: a second registration is refused.
  ASSERT_NE(Router(), nullptr);
  EXPECT_EQ(Router()->Register(board::WriteDebugRecord, TPL_HIGH_LEVEL), EFI_ALREADY_STARTED);

  const std::vector<UINT8> first = RecordWithText(kAscii, Ascii(std::string("Foyer: driver entry\0", 20)));
  const std::vector<UINT8> second = RecordWithText(kAscii, Ascii(std::string("line with end\n\0", 15)));
  std::vector<UINT8> wide;
  for (char c : std::string("wide")) wide.insert(wide.end(), {static_cast<UINT8>(c), 0});
  wide.insert(wide.end(), {0x1F, 0x04, 0, 0});  // a Cyrillic letter, then the terminator
  const std::vector<UINT8> third = RecordWithText(kUnicode, wide);
  Report(EFI_DEBUG_CODE, first);
  Report(EFI_DEBUG_CODE, second);
  Report(EFI_DEBUG_CODE, third);
  // Progress codes carry no debug text.
  Report(EFI_PROGRESS_CODE, first);
  EXPECT_EQ(Port(), "Foyer: driver entry\nline with end\nwide?\n");
}

TEST_F(StatusListener, RegistersWhenTheRouterArrivesLater) {
  EFI_RSC_HANDLER_PROTOCOL *router = Router();
  ASSERT_NE(router, nullptr);
  EFI_HANDLE handle = nullptr;
  // Take the router away for the start, then bring it back.
  UINTN size = sizeof(handle);
  ASSERT_EQ(BS()->LocateHandle(ByProtocol, &gEfiRscHandlerProtocolGuid, nullptr, &size, &handle), EFI_SUCCESS);
  ASSERT_EQ(BS()->UninstallProtocolInterface(handle, &gEfiRscHandlerProtocolGuid, router), EFI_SUCCESS);
  Start();
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gEfiRscHandlerProtocolGuid, EFI_NATIVE_INTERFACE, router),
            EFI_SUCCESS);
  EXPECT_EQ(router->Register(board::WriteDebugRecord, TPL_HIGH_LEVEL), EFI_ALREADY_STARTED);
}

}  // namespace
