// Images and firmware volumes: Loaded Image, Firmware Volume 2 and Load File.
#pragma once

#include "platform/uefi/system_table.h"

inline constexpr EFI_GUID gEfiLoadedImageProtocolGuid = {
    0x5B1B31A1, 0x9562, 0x11D2, {0x8E, 0x3F, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
inline constexpr EFI_GUID gEfiLoadedImageDevicePathProtocolGuid = {
    0xBC62157E, 0x3E33, 0x4FEC, {0x99, 0x20, 0x2D, 0x3B, 0x36, 0xD7, 0x50, 0xDF}};
inline constexpr EFI_GUID gEfiFirmwareVolume2ProtocolGuid = {
    0x220E73B6, 0x6BDB, 0x4413, {0x84, 0x05, 0xB9, 0x74, 0xB1, 0x08, 0x61, 0x9A}};
inline constexpr EFI_GUID gEfiLoadFileProtocolGuid = {
    0x56EC3091, 0x954C, 0x11D2, {0x8E, 0x3F, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
inline constexpr EFI_GUID gEfiDxeServicesTableGuid = {
    0x05AD34BA, 0x6F02, 0x4214, {0x95, 0x2E, 0x4D, 0xA0, 0x39, 0x8E, 0x2B, 0xB9}};

struct EFI_LOADED_IMAGE_PROTOCOL {
  UINT32 Revision;
  EFI_HANDLE ParentHandle;
  EFI_SYSTEM_TABLE *SystemTable;
  EFI_HANDLE DeviceHandle;
  EFI_DEVICE_PATH_PROTOCOL *FilePath;
  void *Reserved;
  UINT32 LoadOptionsSize;
  void *LoadOptions;
  void *ImageBase;
  UINT64 ImageSize;
  EFI_MEMORY_TYPE ImageCodeType;
  EFI_MEMORY_TYPE ImageDataType;
  EFI_STATUS(EFIAPI *Unload)(EFI_HANDLE ImageHandle);
};

using EFI_FV_FILETYPE = UINT8;
using EFI_FV_FILE_ATTRIBUTES = UINT32;
using EFI_FV_ATTRIBUTES = UINT64;
using EFI_SECTION_TYPE = UINT8;

inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_RAW = 0x01;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_DRIVER = 0x07;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_APPLICATION = 0x09;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;

inline constexpr EFI_SECTION_TYPE EFI_SECTION_COMPRESSION = 0x01;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_GUID_DEFINED = 0x02;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_PE32 = 0x10;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_DXE_DEPEX = 0x13;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_VERSION = 0x14;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_USER_INTERFACE = 0x15;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_RAW = 0x19;

struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  EFI_STATUS(EFIAPI *GetVolumeAttributes)(const EFI_FIRMWARE_VOLUME2_PROTOCOL *This, EFI_FV_ATTRIBUTES *FvAttributes);
  EFI_STATUS(EFIAPI *SetVolumeAttributes)(const EFI_FIRMWARE_VOLUME2_PROTOCOL *This, EFI_FV_ATTRIBUTES *FvAttributes);
  EFI_STATUS(EFIAPI *ReadFile)(const EFI_FIRMWARE_VOLUME2_PROTOCOL *This, const EFI_GUID *NameGuid, void **Buffer,
                               UINTN *BufferSize, EFI_FV_FILETYPE *FoundType, EFI_FV_FILE_ATTRIBUTES *FileAttributes,
                               UINT32 *AuthenticationStatus);
  EFI_STATUS(EFIAPI *ReadSection)(const EFI_FIRMWARE_VOLUME2_PROTOCOL *This, const EFI_GUID *NameGuid,
                                  EFI_SECTION_TYPE SectionType, UINTN SectionInstance, void **Buffer, UINTN *BufferSize,
                                  UINT32 *AuthenticationStatus);
  EFI_STATUS(EFIAPI *WriteFile)(const EFI_FIRMWARE_VOLUME2_PROTOCOL *This, UINT32 NumberOfFiles, UINT32 WritePolicy,
                                void *FileData);
  EFI_STATUS(EFIAPI *GetNextFile)(const EFI_FIRMWARE_VOLUME2_PROTOCOL *This, void *Key, EFI_FV_FILETYPE *FileType,
                                  EFI_GUID *NameGuid, EFI_FV_FILE_ATTRIBUTES *Attributes, UINTN *Size);
  UINT32 KeySize;
  EFI_HANDLE ParentHandle;
  EFI_STATUS(EFIAPI *GetInfo)(const EFI_FIRMWARE_VOLUME2_PROTOCOL *This, const EFI_GUID *InformationType,
                              UINTN *BufferSize, void *Buffer);
  EFI_STATUS(EFIAPI *SetInfo)(const EFI_FIRMWARE_VOLUME2_PROTOCOL *This, const EFI_GUID *InformationType,
                              UINTN BufferSize, const void *Buffer);
};

struct EFI_LOAD_FILE_PROTOCOL {
  EFI_STATUS(EFIAPI *LoadFile)(EFI_LOAD_FILE_PROTOCOL *This, EFI_DEVICE_PATH_PROTOCOL *FilePath, BOOLEAN BootPolicy,
                               UINTN *BufferSize, void *Buffer);
};

// The DXE services table, found in the configuration table. Only the
// dispatcher members that the board's loader calls are named.
struct EFI_DXE_SERVICES {
  EFI_TABLE_HEADER Hdr;
  void *GcdServices[13];
  EFI_STATUS(EFIAPI *Dispatch)();
  EFI_STATUS(EFIAPI *Schedule)(EFI_HANDLE FirmwareVolumeHandle, const EFI_GUID *FileName);
  EFI_STATUS(EFIAPI *Trust)(EFI_HANDLE FirmwareVolumeHandle, const EFI_GUID *FileName);
  EFI_STATUS(EFIAPI *ProcessFirmwareVolume)(const void *FirmwareVolumeHeader, UINTN Size,
                                            EFI_HANDLE *FirmwareVolumeHandle);
};
