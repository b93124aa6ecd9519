// The firmware's decoders of firmware-file sections: the UEFI Decompress
// protocol and the PI GUIDed Section Extraction protocol, installed under
// the GUID of the section format it extracts.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gEfiDecompressProtocolGuid = {
    0xD8117CFE, 0x94A6, 0x11D4, {0x9A, 0x3A, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

struct EFI_DECOMPRESS_PROTOCOL {
  EFI_STATUS(EFIAPI *GetInfo)(EFI_DECOMPRESS_PROTOCOL *This, void *Source, UINT32 SourceSize, UINT32 *DestinationSize,
                              UINT32 *ScratchSize);
  EFI_STATUS(EFIAPI *Decompress)(EFI_DECOMPRESS_PROTOCOL *This, void *Source, UINT32 SourceSize, void *Destination,
                                 UINT32 DestinationSize, void *Scratch, UINT32 ScratchSize);
};

struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  // OutputBuffer is pool memory of the caller's afterwards.
  EFI_STATUS(EFIAPI *ExtractSection)(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL *This, const void *InputSection,
                                     void **OutputBuffer, UINTN *OutputSize, UINT32 *AuthenticationStatus);
};
