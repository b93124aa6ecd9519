// Protocols of the board's firmware that the engine's policy hooks and the
// board layer call: the board's key check, the start-image notifications,
// the TPM information, SHA-256 hashing, the legacy-region copy and the
// platform's security state. They belong to the board; only the members
// declared here are relied on.
#pragma once

#include "platform/uefi/types.h"

// The board's own POST key check; called with 0 from every POST key poll.
inline constexpr EFI_GUID gBoardKeyProtocolGuid = {
    0xC7D5F90C, 0x142D, 0x4378, {0x9C, 0xEA, 0x50, 0x99, 0x9C, 0x88, 0x39, 0x13}};
struct BOARD_KEY_PROTOCOL {
  EFI_STATUS(EFIAPI *CheckKeys)(UINTN Reserved);
};

// Told right before a boot image starts and after it returned.
inline constexpr EFI_GUID gStartImageNotifyProtocolGuid = {
    0xA33319B5, 0x8EE1, 0x45E0, {0x8C, 0x9F, 0x80, 0x9F, 0x5B, 0x09, 0x02, 0xCC}};
struct START_IMAGE_NOTIFY_PROTOCOL {
  void(EFIAPI *BeforeStartImage)();
  void(EFIAPI *AfterStartImage)();
};

// The TPM's state as the platform found it at power-on.
inline constexpr EFI_GUID gTpmInformationProtocolGuid = {
    0xBB6CBEFF, 0xE072, 0x40D2, {0xA6, 0xEB, 0xBA, 0xB7, 0x5B, 0xDE, 0x87, 0xE7}};
inline constexpr UINTN kTpmInformationSize = 32;
struct TPM_INFORMATION_PROTOCOL {
  const UINT8 *Data;  // kTpmInformationSize bytes
};

// Digests over a block of memory.
inline constexpr EFI_GUID gBoardHashProtocolGuid = {
    0x5F87BA17, 0x957D, 0x433D, {0x9E, 0x15, 0xC0, 0xE7, 0xC8, 0x79, 0x88, 0x99}};
inline constexpr EFI_GUID gHashAlgorithmSha256Guid = {
    0x51AA59DE, 0xFDF2, 0x4EA3, {0xBC, 0x63, 0x87, 0x5F, 0xB7, 0x84, 0x2E, 0xE9}};
inline constexpr UINTN kSha256DigestSize = 32;
struct BOARD_HASH_PROTOCOL {
  // Digest receives the algorithm's digest (kSha256DigestSize bytes for
  // SHA-256); EFI_UNSUPPORTED for an algorithm the board lacks.
  EFI_STATUS(EFIAPI *Hash)(const EFI_GUID *Algorithm, const void *Data, UINTN Size, UINT8 *Digest);
};

// Copies data into the legacy BIOS region below 1 MiB.
inline constexpr EFI_GUID gLegacyRegionCopyProtocolGuid = {
    0x01FA319E, 0xC36C, 0x4F19, {0x9D, 0x9D, 0xD0, 0x29, 0x0D, 0xBE, 0xE9, 0x28}};
struct LEGACY_REGION_COPY_PROTOCOL {
  // Places Size bytes at an address aligned to Alignment in the region and
  // returns that address.
  EFI_STATUS(EFIAPI *Copy)(const void *Data, UINTN Alignment, UINTN Size, UINT64 *Address);
};

// The platform's security state, of which the boot password check reads
// two fields: whether the platform lets POST go on without the boot
// password, and whether it insists on the password all the same.
inline constexpr EFI_GUID gPlatformSecurityStateProtocolGuid = {
    0x0302CB4F, 0xAF05, 0x4A16, {0x99, 0xA9, 0x31, 0xAD, 0xCF, 0x87, 0x08, 0x90}};
#pragma pack(push, 1)
struct PLATFORM_SECURITY_STATE_PROTOCOL {
  UINT64 BootPasswordWaived;  // nonzero: no boot password needed
  UINT8 Reserved[61];
  UINT8 PasswordRequired;  // kPlatformPasswordRequired: ask all the same
  UINT8 Reserved2[2];
};
#pragma pack(pop)
static_assert(offsetof(PLATFORM_SECURITY_STATE_PROTOCOL, PasswordRequired) == 69);
inline constexpr UINT8 kPlatformPasswordRequired = 1;

// The board's hardware access: byte registers of the board's controller,
// read by number.
inline constexpr EFI_GUID gBoardRegisterProtocolGuid = {
    0x9851740C, 0x22E0, 0x440D, {0x90, 0x90, 0xEF, 0x2D, 0x71, 0xC2, 0x51, 0xC9}};
// Low four bits: the processor kind; bit 7: a processor flag.
inline constexpr UINT16 kBoardRegisterProcessorKind = 0x83B0;
// 1: the board shows no overclocking overlay under the POST logo.
inline constexpr UINT16 kBoardRegisterNoOverclockOverlay = 0x1278;
struct BOARD_REGISTER_PROTOCOL {
  const void *BoardOperation;  // the board's own; nothing outside it calls this
  EFI_STATUS(EFIAPI *ReadRegister)(BOARD_REGISTER_PROTOCOL *This, UINT16 Register, UINT8 *Value);
};
static_assert(offsetof(BOARD_REGISTER_PROTOCOL, ReadRegister) == 8);

// A picture the platform shows on request at POST: GetPicture gives the
// picture (a BMP file when it starts with "BM") and the screen position of
// its top-left corner; Release is called once the picture has been drawn.
inline constexpr EFI_GUID gPlatformPictureProtocolGuid = {
    0x8FE545E5, 0xDCA9, 0x4D52, {0xBF, 0xCD, 0x8F, 0x13, 0xE7, 0x17, 0x01, 0x5F}};
struct PLATFORM_PICTURE_PROTOCOL {
  EFI_STATUS(EFIAPI *Release)(PLATFORM_PICTURE_PROTOCOL *This);
  EFI_STATUS(EFIAPI *GetPicture)(PLATFORM_PICTURE_PROTOCOL *This, UINTN *X, UINTN *Y, const void **Picture);
};
