// The board's POST summary: once the engine starts waiting for keys at the
// end of POST, the processor's name and the installed memory are posted as
// messages. They show on the text POST screen, and are collected behind the
// quiet-boot logo until someone leaves it.
#include "engine/core/post_manager_protocol.h"
#include "platform/hardware.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/system_table.h"
#include "reference_board/common/debug_port.h"

namespace {

// The engine signals this just before its wait for POST keys.
constexpr EFI_GUID kPostKeyWaitStartEvent = {
    0x1CBFC9B6, 0x7F1E, 0x4E9E, {0x80, 0x1F, 0xFB, 0xCE, 0x4D, 0x92, 0xA7, 0x6D}};

constexpr UINT32 kExtendedLeafCount = 0x80000000;
constexpr UINT32 kFirstBrandLeaf = 0x80000002;
constexpr UINT32 kLastBrandLeaf = 0x80000004;
constexpr UINTN kBrandBytes = 48;
constexpr UINTN kLineCharacters = 96;
constexpr UINT64 kPageBytes = 4096;
constexpr UINT64 kMebibyte = 1024 * 1024;

EFI_EVENT gWaitStartEvent = nullptr;
void *gWaitStartRegistration = nullptr;
UINT8 gPosted = 0;

// The processor's brand string with leading blanks dropped; empty when the
// processor has none.
void ReadBrand(CHAR8 (&brand)[kBrandBytes + 1]) {
  brand[0] = 0;
  if (Cpuid(kExtendedLeafCount).Eax < kLastBrandLeaf) return;
  UINTN at = 0;
  for (UINT32 leaf = kFirstBrandLeaf; leaf <= kLastBrandLeaf; ++leaf) {
    const CpuidResult r = Cpuid(leaf);
    for (const UINT32 word : {r.Eax, r.Ebx, r.Ecx, r.Edx})
      for (UINTN shift = 0; shift < 32; shift += 8) brand[at++] = static_cast<CHAR8>(word >> shift);
  }
  brand[kBrandBytes] = 0;
  UINTN first = 0;
  while (brand[first] == ' ') ++first;
  UINTN to = 0;
  while (brand[first] != 0) brand[to++] = brand[first++];
  brand[to] = 0;
}

bool IsSystemMemory(UINT32 type) {
  switch (type) {
    case EfiLoaderCode:
    case EfiLoaderData:
    case EfiBootServicesCode:
    case EfiBootServicesData:
    case EfiRuntimeServicesCode:
    case EfiRuntimeServicesData:
    case EfiConventionalMemory:
    case EfiACPIReclaimMemory:
    case EfiACPIMemoryNVS:
      return true;
    default:
      return false;
  }
}

// Memory the map lists as the system's own, in MiB rounded up; 0 when the
// map cannot be read.
UINT64 InstalledMebibytes() {
  UINTN size = 0;
  UINTN key = 0;
  UINTN descriptorSize = 0;
  UINT32 version = 0;
  if (gBS->GetMemoryMap(&size, nullptr, &key, &descriptorSize, &version) != EFI_BUFFER_TOO_SMALL) return 0;
  // Allocating the copy may split a range: leave room for a few more.
  size += 4 * descriptorSize;
  PoolPtr<UINT8> map = PoolPtr<UINT8>::AllocateZero(size);
  if (!map || EFI_ERROR(gBS->GetMemoryMap(&size, reinterpret_cast<EFI_MEMORY_DESCRIPTOR *>(map.get()), &key,
                                          &descriptorSize, &version)))
    return 0;
  if (descriptorSize < sizeof(EFI_MEMORY_DESCRIPTOR)) return 0;
  UINT64 pages = 0;
  for (UINTN at = 0; at + descriptorSize <= size; at += descriptorSize) {
    const auto *descriptor = reinterpret_cast<const EFI_MEMORY_DESCRIPTOR *>(map.get() + at);
    if (IsSystemMemory(descriptor->Type)) pages += descriptor->NumberOfPages;
  }
  return (pages * kPageBytes + kMebibyte - 1) / kMebibyte;
}

void Post(POST_MANAGER_PROTOCOL *post, CHAR16 *line) {
  if (EFI_ERROR(post->DisplayPostMessage(line))) board::WriteDebugLine("board: a POST summary line was refused");
}

void EFIAPI PostSummary(EFI_EVENT, void *) {
  if (gPosted != 0) return;
  POST_MANAGER_PROTOCOL *post = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gPostManagerProtocolGuid, nullptr, reinterpret_cast<void **>(&post)))) return;
  gPosted = 1;
  CHAR16 line[kLineCharacters];
  CHAR8 brand[kBrandBytes + 1];
  ReadBrand(brand);
  if (brand[0] != 0) {
    UnicodeSPrint(line, kLineCharacters, u"Processor: %a", brand);
    Post(post, line);
  }
  if (const UINT64 mebibytes = InstalledMebibytes(); mebibytes != 0) {
    UnicodeSPrint(line, kLineCharacters, u"Memory: %d MB", static_cast<int>(mebibytes));
    Post(post, line);
  }
  board::WriteDebugLine("board: POST summary posted");
  gBS->CloseEvent(gWaitStartEvent);
  gWaitStartEvent = nullptr;
}

}  // namespace

EFI_STATUS EFIAPI PostSummaryEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PostSummary, nullptr, &gWaitStartEvent);
  if (EFI_ERROR(status)) return status;
  status = gBS->RegisterProtocolNotify(&kPostKeyWaitStartEvent, gWaitStartEvent, &gWaitStartRegistration);
  if (EFI_ERROR(status)) gBS->CloseEvent(gWaitStartEvent);
  return status;
}
