#include "engine/core/hook_defaults/post_key_policy.h"

#include "engine/core/boot/handshake.h"
#include "engine/core/util/platform_tables.h"
#include "platform/byte_reader.h"
#include "platform/services.h"

namespace {

// A GUID-extension HOB: the generic header, the GUID, then the data.
constexpr UINTN kGuidHobGuidOffset = sizeof(EFI_HOB_GENERIC_HEADER);

}  // namespace

void CheckHobEnterSetupRequest(EFI_EVENT event, void *context) {
  void *hob = GetEfiConfigurationTable(nullptr, &gEfiHobListGuid);
  if (hob == nullptr) return;
  while (!EFI_ERROR(FindNextHobByType(EFI_HOB_TYPE_GUID_EXTENSION, &hob))) {
    const auto *header = static_cast<const EFI_HOB_GENERIC_HEADER *>(hob);
    ByteReader in(hob, header->HobLength);
    in.Seek(kGuidHobGuidOffset);
    const EFI_GUID guid = in.Guid();
    const UINT8 request = in.U8();
    if (!in.Ok() || guid != kEnterSetupHobGuid) continue;
    if (request != 0) gEnterSetup = 1;
    return;
  }
}
