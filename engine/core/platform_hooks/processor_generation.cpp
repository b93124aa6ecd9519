#include "engine/core/platform_hooks/processor_generation.h"

#include "platform/hardware.h"

namespace {

constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;
constexpr UINT32 kSignatureMask = 0x0FFF0F00;
constexpr UINT32 kPackageTypeShift = 28;
constexpr UINT32 kBoardPackageType = 2;
constexpr UINT32 kGenerationASignature = 0x00800F00;
constexpr UINT32 kGenerationBSignature = 0x00810F00;

}  // namespace

bool ProcessorIs(ProcessorGeneration generation) {
  const CpuidResult id = Cpuid(kExtendedSignatureLeaf);
  if ((id.Ebx >> kPackageTypeShift) != kBoardPackageType) return false;
  const UINT32 wanted = generation == ProcessorGeneration::A ? kGenerationASignature : kGenerationBSignature;
  return (id.Eax & kSignatureMask) == wanted;
}
