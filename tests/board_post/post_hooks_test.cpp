// The board's hooks around POST and setup: the boot pop-up marker, the CMOS
// flag cleared before setup's reset, and the reusable string buffer of the
// board pages.
#include <cstring>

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

}  // namespace
