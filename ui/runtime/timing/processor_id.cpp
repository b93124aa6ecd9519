#include "ui/runtime/timing/processor_id.h"

#include <array>

#include "platform/hardware.h"

namespace {

constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;
constexpr UINT32 kSignatureMask = 0x0FFF0F00;
constexpr UINT32 kPackageTypeShift = 28;
constexpr UINT32 kExtendedFamilyShift = 20;
constexpr UINT32 kExtendedFamilyMask = 0xFF;
constexpr UINT32 kExtendedFamily15 = 6;
constexpr UINT32 kExtendedFamily17 = 8;
constexpr UINT64 kDesktopPackage = 2;

struct Signature {
  UINT32 Masked = 0;
  UINT64 PackageType = 0;
};

Signature ReadSignature() {
  const CpuidResult leaf = Cpuid(kExtendedSignatureLeaf);
  return Signature{leaf.Eax & kSignatureMask, leaf.Ebx >> kPackageTypeShift};
}

struct KindRow {
  UINT32 Signature;
  CpuKind Kind;
};
constexpr std::array<KindRow, 4> kKinds = {{
    {0x00660F00, CpuKind::Family15Model60},
    {0x00800F00, CpuKind::Family17Model00},
    {0x00810F00, CpuKind::Family17Model10},
    {0x00820F00, CpuKind::Family17Model20},
}};

constexpr std::array<CpuRecord, 3> kBridges = {{
    {0x00660F00, kDesktopPackage, 0, 2, 4},
    {0x00800F00, kDesktopPackage, 0, 1, 3},
    {0x00810F00, kDesktopPackage, 0, 1, 2},
}};

}  // namespace

CpuKind GetCpuKind() {
  const Signature signature = ReadSignature();
  if (signature.PackageType != kDesktopPackage) return CpuKind::Unknown;
  for (const KindRow &row : kKinds)
    if (row.Signature == signature.Masked) return row.Kind;
  return CpuKind::Unknown;
}

CpuFamily GetCpuFamilyCode() {
  const UINT32 extendedFamily = (Cpuid(kExtendedSignatureLeaf).Eax >> kExtendedFamilyShift) & kExtendedFamilyMask;
  if (extendedFamily == kExtendedFamily15) return CpuFamily::Family15;
  if (extendedFamily == kExtendedFamily17) return CpuFamily::Family17;
  return CpuFamily::Unknown;
}

EFI_STATUS GetCpuRecord(CpuRecord *out) {
  if (out == nullptr) return EFI_INVALID_PARAMETER;
  const Signature signature = ReadSignature();
  for (const CpuRecord &row : kBridges) {
    if (row.Signature == signature.Masked && row.PackageType == (signature.PackageType & 0xFF)) {
      *out = row;
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_FOUND;
}
