// The board's hooks around POST and setup: the boot pop-up marker, the CMOS
// flag cleared before setup's reset, and the reusable string buffer of the
// board pages.
#include <cstring>

#include "board/post_hooks/string_buffer.h"
#include "engine/core/board_hooks.h"
#include "engine/core/util/hii_strings.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "tests/engine_util/util_machine_test.h"
#include "tests/firmware/hii.h"

namespace {

constexpr EFI_GUID kBootPopupCalledGuid = {
    0xB540A530, 0x6978, 0x4DA7, {0x91, 0xCB, 0x72, 0x07, 0xD7, 0x64, 0xD2, 0x62}};

class BoardPostHooks : public UtilMachineTest {};

TEST_F(BoardPostHooks, BootPopupUseLeavesAMarkerThatDoesNotSurviveAReset) {
  RecordBootPopupUse();
  const sim::StoredVariable *marker = Machine().GetStore()->Find(u"BbsPopupCalled", kBootPopupCalledGuid);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS);
  EXPECT_EQ(marker->Data, (std::vector<UINT8>{0xAA, 0x55, 0xAA, 0x55}));
}

// Extended CMOS behind index port 0x72 and data port 0x73.
struct ExtendedCmos {
  UINT8 Index = 0;
  UINT8 Bytes[256] = {};
};

TEST_F(BoardPostHooks, SetupResetClearsOnlyBitOneOfItsCmosByte) {
  ExtendedCmos cmos;
  std::memset(cmos.Bytes, 0xFF, sizeof(cmos.Bytes));
  Machine().Hardware().AddPorts(
      0x72, 2,
      {[&](UINT64 port, UINT8) -> UINT32 { return port == 0x72 ? cmos.Index : cmos.Bytes[cmos.Index]; },
       [&](UINT64 port, UINT8, UINT32 value) {
         if (port == 0x72)
           cmos.Index = static_cast<UINT8>(value);
         else
           cmos.Bytes[cmos.Index] = static_cast<UINT8>(value);
       }});
  ClearCmosFlagBeforeReset();
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cmos.Bytes[i], i == 0x84 ? 0xFD : 0xFF);
  }
}

class StringBuffer : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    sim::StringPackage package;
    package.Language = "en-US";
    package.Strings[1] = u"Fan";
    package.Strings[2] = u"The fan curve of the processor fan";
    std::vector<UINT8> strings = sim::BuildStringPackage(package);
    std::vector<UINT8> list(20, 0);
    list.insert(list.end(), strings.begin(), strings.end());
    const UINT8 end[4] = {4, 0, 0, 0xDF};
    list.insert(list.end(), end, end + 4);
    const UINT32 length = static_cast<UINT32>(list.size());
    std::memcpy(&list[16], &length, 4);
    ASSERT_EQ(gHiiDatabase->NewPackageList(
                  gHiiDatabase, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data()), nullptr, &handle_),
              EFI_SUCCESS);
  }
  EFI_HII_HANDLE handle_ = nullptr;
};

// One test: the engine keeps the HII string protocol for the power-on.
TEST_F(StringBuffer, GrowsToTheLongestStringKeepsItsSizeAndFailsCleanly) {
  CHAR16 *buffer = nullptr;
  UINTN size = 1234;  // ignored while there is no buffer
  ASSERT_EQ(HiiGetStringGrowBuffer(handle_, 1, &size, &buffer), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(buffer), u"Fan");
  EXPECT_EQ(size, sizeof(u"Fan"));

  ASSERT_EQ(HiiGetStringGrowBuffer(handle_, 2, &size, &buffer), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(buffer), u"The fan curve of the processor fan");
  const UINTN grown = size;
  EXPECT_EQ(grown, sizeof(u"The fan curve of the processor fan"));

  const size_t blocks = Machine().LivePoolBlocks();
  ASSERT_EQ(HiiGetStringGrowBuffer(handle_, 1, &size, &buffer), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(buffer), u"Fan");
  EXPECT_EQ(Machine().LivePoolBlocks(), blocks);  // read into the same buffer
  EXPECT_EQ(HiiGetStringGrowBuffer(handle_, 99, &size, &buffer), EFI_NOT_FOUND);

  // A buffer that cannot grow is gone, and the caller starts again.
  FreePool(buffer);
  buffer = nullptr;
  ASSERT_EQ(HiiGetStringGrowBuffer(handle_, 1, &size, &buffer), EFI_SUCCESS);
  // Fail the allocation that follows one read of the string.
  UINTN probe = 0;
  Machine().ResetCalls();
  ASSERT_EQ(HiiGetString(handle_, 2, &probe, nullptr), EFI_BUFFER_TOO_SMALL);
  Machine().Inject({"AllocatePool", static_cast<int>(Machine().Calls("AllocatePool")) + 1});
  EXPECT_EQ(HiiGetStringGrowBuffer(handle_, 2, &size, &buffer), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(buffer, nullptr);
}

}  // namespace
