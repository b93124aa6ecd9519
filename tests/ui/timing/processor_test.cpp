#include "ui/runtime/timing/processor_id.h"

#include "tests/ui/timing/timing_machine_test.h"

namespace {

constexpr UINT32 kLeaf = 0x80000001;

class Processor : public TimingMachineTest {
 protected:
  void SetSignature(UINT32 eax, UINT32 packageType) {
    Machine().Hardware().SetCpuid(kLeaf, 0, CpuidResult{eax, packageType << 28, 0, 0});
  }
};

// Signatures as the processors report them, stepping and model included.
TEST_F(Processor, GenerationFamilyAndBridgeFromTheSignature) {
  struct Case {
    UINT32 Eax;
    UINT32 PackageType;
    CpuKind Kind;
    CpuFamily Family;
    EFI_STATUS RecordStatus;
    UINT8 Device;
    UINT8 Function;
  };
  const Case cases[] = {
      {0x00660F01, 2, CpuKind::Family15Model60, CpuFamily::Family15, EFI_SUCCESS, 2, 4},
      {0x00800F11, 2, CpuKind::Family17Model00, CpuFamily::Family17, EFI_SUCCESS, 1, 3},
      {0x00800F82, 2, CpuKind::Family17Model00, CpuFamily::Family17, EFI_SUCCESS, 1, 3},
      {0x00810F10, 2, CpuKind::Family17Model10, CpuFamily::Family17, EFI_SUCCESS, 1, 2},
      {0x00820F01, 2, CpuKind::Family17Model20, CpuFamily::Family17, EFI_NOT_FOUND, 0, 0},
      {0x00800F11, 1, CpuKind::Unknown, CpuFamily::Family17, EFI_NOT_FOUND, 0, 0},
      {0x00870F10, 2, CpuKind::Unknown, CpuFamily::Family17, EFI_NOT_FOUND, 0, 0},
      {0x00A20F10, 2, CpuKind::Unknown, CpuFamily::Unknown, EFI_NOT_FOUND, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.Eax << " package " << c.PackageType);
    SetSignature(c.Eax, c.PackageType);
    EXPECT_EQ(GetCpuKind(), c.Kind);
    EXPECT_EQ(GetCpuFamilyCode(), c.Family);
    CpuRecord record{};
    record.Bus = 0xEE;
    ASSERT_EQ(GetCpuRecord(&record), c.RecordStatus);
    if (c.RecordStatus != EFI_SUCCESS) {
      EXPECT_EQ(record.Bus, 0xEE) << "untouched";
      continue;
    }
    EXPECT_EQ(record.Signature, c.Eax & 0x0FFF0F00u);
    EXPECT_EQ(record.PackageType, 2u);
    EXPECT_EQ(record.Bus, 0);
    EXPECT_EQ(record.Device, c.Device);
    EXPECT_EQ(record.Function, c.Function);
  }
  EXPECT_EQ(GetCpuRecord(nullptr), EFI_INVALID_PARAMETER);
}

}  // namespace
