// HII: package formats and the Database, String, Font, Image, Config Routing,
// Config Access and Form Browser 2 protocols.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/graphics.h"
#include "platform/uefi/types.h"

inline constexpr EFI_GUID gEfiHiiDatabaseProtocolGuid = {
    0xEF9FC172, 0xA1B2, 0x4693, {0xB3, 0x27, 0x6D, 0x32, 0xFC, 0x41, 0x60, 0x42}};
inline constexpr EFI_GUID gEfiHiiStringProtocolGuid = {
    0x0FD96974, 0x23AA, 0x4CDC, {0xB9, 0xCB, 0x98, 0xD1, 0x77, 0x50, 0x32, 0x2A}};
inline constexpr EFI_GUID gEfiHiiFontProtocolGuid = {
    0xE9CA4775, 0x8657, 0x47FC, {0x97, 0xE7, 0x7E, 0xD6, 0x5A, 0x08, 0x43, 0x24}};
inline constexpr EFI_GUID gEfiHiiImageProtocolGuid = {
    0x31A6406A, 0x6BDF, 0x4E46, {0xB2, 0xA2, 0xEB, 0xAA, 0x89, 0xC4, 0x09, 0x20}};
inline constexpr EFI_GUID gEfiHiiConfigRoutingProtocolGuid = {
    0x587E72D7, 0xCC50, 0x4F79, {0x82, 0x09, 0xCA, 0x29, 0x1F, 0xC1, 0xA1, 0x0F}};
inline constexpr EFI_GUID gEfiHiiConfigAccessProtocolGuid = {
    0x330D4706, 0xF2A0, 0x4E4F, {0xA3, 0x69, 0xB6, 0x6F, 0xA8, 0xD5, 0x43, 0x85}};
inline constexpr EFI_GUID gEfiHiiPackageListProtocolGuid = {
    0x6A1EE763, 0xD47A, 0x43B4, {0xAA, 0xBE, 0xEF, 0x1D, 0xE2, 0xAB, 0x56, 0xFC}};
inline constexpr EFI_GUID gEfiFormBrowser2ProtocolGuid = {
    0xB9D4C360, 0xBCFB, 0x4F9B, {0x92, 0x98, 0x53, 0xC1, 0x36, 0x98, 0x22, 0x58}};

#pragma pack(push, 1)
struct EFI_HII_PACKAGE_LIST_HEADER {
  EFI_GUID PackageListGuid;
  UINT32 PackageLength;
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

// Length is 24 bits, Type 8 bits.
struct EFI_HII_PACKAGE_HEADER {
  UINT32 LengthAndType;
  constexpr UINT32 Length() const { return LengthAndType & 0xFFFFFF; }
  constexpr UINT8 Type() const { return static_cast<UINT8>(LengthAndType >> 24); }
};
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4);

struct EFI_HII_STRING_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  UINT32 HdrSize;
  UINT32 StringInfoOffset;
  CHAR16 LanguageWindow[16];
  EFI_STRING_ID LanguageName;
  // CHAR8 Language[] follows, NUL-terminated.
};
static_assert(sizeof(EFI_HII_STRING_PACKAGE_HDR) == 46);
#pragma pack(pop)

inline constexpr UINT8 EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr UINT8 EFI_HII_PACKAGE_TYPE_GUID = 0x01;
inline constexpr UINT8 EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr UINT8 EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr UINT8 EFI_HII_PACKAGE_FONTS = 0x05;
inline constexpr UINT8 EFI_HII_PACKAGE_IMAGES = 0x06;
inline constexpr UINT8 EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
inline constexpr UINT8 EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr UINT8 EFI_HII_PACKAGE_END = 0xDF;

// String block types of a string package.
inline constexpr UINT8 EFI_HII_SIBT_END = 0x00;
inline constexpr UINT8 EFI_HII_SIBT_STRING_SCSU = 0x10;
inline constexpr UINT8 EFI_HII_SIBT_STRING_UCS2 = 0x14;
inline constexpr UINT8 EFI_HII_SIBT_STRINGS_UCS2 = 0x16;
inline constexpr UINT8 EFI_HII_SIBT_DUPLICATE = 0x20;
inline constexpr UINT8 EFI_HII_SIBT_SKIP2 = 0x21;
inline constexpr UINT8 EFI_HII_SIBT_SKIP1 = 0x22;
inline constexpr UINT8 EFI_HII_SIBT_EXT1 = 0x30;
inline constexpr UINT8 EFI_HII_SIBT_EXT2 = 0x31;
inline constexpr UINT8 EFI_HII_SIBT_EXT4 = 0x32;
inline constexpr UINT8 EFI_HII_SIBT_FONT = 0x40;

using EFI_HII_DATABASE_NOTIFY_TYPE = UINTN;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_NEW_PACK = 0x01;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 0x02;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 0x04;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_ADD_PACK = 0x08;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS(EFIAPI *)(UINT8 PackageType, const EFI_GUID *PackageGuid,
                                                     const EFI_HII_PACKAGE_HEADER *Package, EFI_HII_HANDLE Handle,
                                                     EFI_HII_DATABASE_NOTIFY_TYPE NotifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  EFI_STATUS(EFIAPI *NewPackageList)(const EFI_HII_DATABASE_PROTOCOL *This,
                                     const EFI_HII_PACKAGE_LIST_HEADER *PackageList, EFI_HANDLE DriverHandle,
                                     EFI_HII_HANDLE *Handle);
  EFI_STATUS(EFIAPI *RemovePackageList)(const EFI_HII_DATABASE_PROTOCOL *This, EFI_HII_HANDLE Handle);
  EFI_STATUS(EFIAPI *UpdatePackageList)(const EFI_HII_DATABASE_PROTOCOL *This, EFI_HII_HANDLE Handle,
                                        const EFI_HII_PACKAGE_LIST_HEADER *PackageList);
  EFI_STATUS(EFIAPI *ListPackageLists)(const EFI_HII_DATABASE_PROTOCOL *This, UINT8 PackageType,
                                       const EFI_GUID *PackageGuid, UINTN *HandleBufferLength, EFI_HII_HANDLE *Handle);
  EFI_STATUS(EFIAPI *ExportPackageLists)(const EFI_HII_DATABASE_PROTOCOL *This, EFI_HII_HANDLE Handle,
                                         UINTN *BufferSize, EFI_HII_PACKAGE_LIST_HEADER *Buffer);
  EFI_STATUS(EFIAPI *RegisterPackageNotify)(const EFI_HII_DATABASE_PROTOCOL *This, UINT8 PackageType,
                                            const EFI_GUID *PackageGuid, EFI_HII_DATABASE_NOTIFY PackageNotifyFn,
                                            EFI_HII_DATABASE_NOTIFY_TYPE NotifyType, EFI_HANDLE *NotifyHandle);
  EFI_STATUS(EFIAPI *UnregisterPackageNotify)(const EFI_HII_DATABASE_PROTOCOL *This, EFI_HANDLE NotificationHandle);
  EFI_STATUS(EFIAPI *FindKeyboardLayouts)(const EFI_HII_DATABASE_PROTOCOL *This, UINT16 *KeyGuidBufferLength,
                                          EFI_GUID *KeyGuidBuffer);
  EFI_STATUS(EFIAPI *GetKeyboardLayout)(const EFI_HII_DATABASE_PROTOCOL *This, const EFI_GUID *KeyGuid,
                                        UINT16 *KeyboardLayoutLength, void *KeyboardLayout);
  EFI_STATUS(EFIAPI *SetKeyboardLayout)(const EFI_HII_DATABASE_PROTOCOL *This, const EFI_GUID *KeyGuid);
  EFI_STATUS(EFIAPI *GetPackageListHandle)(const EFI_HII_DATABASE_PROTOCOL *This, EFI_HII_HANDLE PackageListHandle,
                                           EFI_HANDLE *DriverHandle);
};

struct EFI_FONT_INFO;  // Not used by the driver; passed as NULL.

struct EFI_HII_STRING_PROTOCOL {
  EFI_STATUS(EFIAPI *NewString)(const EFI_HII_STRING_PROTOCOL *This, EFI_HII_HANDLE PackageList,
                                EFI_STRING_ID *StringId, const CHAR8 *Language, const CHAR16 *LanguageName,
                                const CHAR16 *String, const EFI_FONT_INFO *StringFontInfo);
  EFI_STATUS(EFIAPI *GetString)(const EFI_HII_STRING_PROTOCOL *This, const CHAR8 *Language, EFI_HII_HANDLE PackageList,
                                EFI_STRING_ID StringId, CHAR16 *String, UINTN *StringSize,
                                EFI_FONT_INFO **StringFontInfo);
  EFI_STATUS(EFIAPI *SetString)(const EFI_HII_STRING_PROTOCOL *This, EFI_HII_HANDLE PackageList, EFI_STRING_ID StringId,
                                const CHAR8 *Language, const CHAR16 *String, const EFI_FONT_INFO *StringFontInfo);
  EFI_STATUS(EFIAPI *GetLanguages)(const EFI_HII_STRING_PROTOCOL *This, EFI_HII_HANDLE PackageList, CHAR8 *Languages,
                                   UINTN *LanguagesSize);
  EFI_STATUS(EFIAPI *GetSecondaryLanguages)(const EFI_HII_STRING_PROTOCOL *This, EFI_HII_HANDLE PackageList,
                                            const CHAR8 *PrimaryLanguage, CHAR8 *SecondaryLanguages,
                                            UINTN *SecondaryLanguagesSize);
};

// Glyphs and text rendering.
#pragma pack(push, 1)
struct EFI_HII_GLYPH_INFO {
  UINT16 Width;
  UINT16 Height;
  INT16 OffsetX;
  INT16 OffsetY;
  INT16 AdvanceX;
};
#pragma pack(pop)

struct EFI_IMAGE_OUTPUT {
  UINT16 Width;
  UINT16 Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL *Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL *Screen;
  } Image;
};

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  UINT32 FontInfoMask;
  // EFI_FONT_INFO follows: UINT32 FontStyle, UINT16 FontSize, CHAR16 FontName[].
  UINT32 FontStyle;
  UINT16 FontSize;
  CHAR16 FontName[1];
};

struct EFI_HII_ROW_INFO {
  UINTN StartIndex;
  UINTN EndIndex;
  UINTN LineHeight;
  UINTN LineWidth;
  UINTN BaselineOffset;
};

using EFI_HII_OUT_FLAGS = UINT32;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP = 0x00000001;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_WRAP = 0x00000002;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_IF_NO_GLYPH = 0x00000020;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_LINE_BREAK = 0x00000040;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_DIRECT_TO_SCREEN = 0x00000080;

struct EFI_HII_FONT_PROTOCOL {
  EFI_STATUS(EFIAPI *StringToImage)(const EFI_HII_FONT_PROTOCOL *This, EFI_HII_OUT_FLAGS Flags, const CHAR16 *String,
                                    const EFI_FONT_DISPLAY_INFO *StringInfo, EFI_IMAGE_OUTPUT **Blt, UINTN BltX,
                                    UINTN BltY, EFI_HII_ROW_INFO **RowInfoArray, UINTN *RowInfoArraySize,
                                    UINTN *ColumnInfoArray);
  EFI_STATUS(EFIAPI *StringIdToImage)(const EFI_HII_FONT_PROTOCOL *This, EFI_HII_OUT_FLAGS Flags,
                                      EFI_HII_HANDLE PackageList, EFI_STRING_ID StringId, const CHAR8 *Language,
                                      const EFI_FONT_DISPLAY_INFO *StringInfo, EFI_IMAGE_OUTPUT **Blt, UINTN BltX,
                                      UINTN BltY, EFI_HII_ROW_INFO **RowInfoArray, UINTN *RowInfoArraySize,
                                      UINTN *ColumnInfoArray);
  EFI_STATUS(EFIAPI *GetGlyph)(const EFI_HII_FONT_PROTOCOL *This, CHAR16 Char, const EFI_FONT_DISPLAY_INFO *StringInfo,
                               EFI_IMAGE_OUTPUT **Blt, UINTN *Baseline);
  EFI_STATUS(EFIAPI *GetFontInfo)(const EFI_HII_FONT_PROTOCOL *This, void **FontHandle,
                                  const EFI_FONT_DISPLAY_INFO *StringInfoIn, EFI_FONT_DISPLAY_INFO **StringInfoOut,
                                  const CHAR16 *String);
};

using EFI_IMAGE_ID = UINT16;

struct EFI_IMAGE_INPUT {
  UINT32 Flags;
  UINT16 Width;
  UINT16 Height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *Bitmap;
};

struct EFI_HII_IMAGE_PROTOCOL {
  EFI_STATUS(EFIAPI *NewImage)(const EFI_HII_IMAGE_PROTOCOL *This, EFI_HII_HANDLE PackageList, EFI_IMAGE_ID *ImageId,
                               const EFI_IMAGE_INPUT *Image);
  EFI_STATUS(EFIAPI *GetImage)(const EFI_HII_IMAGE_PROTOCOL *This, EFI_HII_HANDLE PackageList, EFI_IMAGE_ID ImageId,
                               EFI_IMAGE_INPUT *Image);
  EFI_STATUS(EFIAPI *SetImage)(const EFI_HII_IMAGE_PROTOCOL *This, EFI_HII_HANDLE PackageList, EFI_IMAGE_ID ImageId,
                               const EFI_IMAGE_INPUT *Image);
  EFI_STATUS(EFIAPI *DrawImage)(const EFI_HII_IMAGE_PROTOCOL *This, UINT32 Flags, const EFI_IMAGE_INPUT *Image,
                                EFI_IMAGE_OUTPUT **Blt, UINTN BltX, UINTN BltY);
  EFI_STATUS(EFIAPI *DrawImageId)(const EFI_HII_IMAGE_PROTOCOL *This, UINT32 Flags, EFI_HII_HANDLE PackageList,
                                  EFI_IMAGE_ID ImageId, EFI_IMAGE_OUTPUT **Blt, UINTN BltX, UINTN BltY);
};

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  EFI_STATUS(EFIAPI *ExtractConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL *This, const CHAR16 *Request,
                                    EFI_STRING *Progress, EFI_STRING *Results);
  EFI_STATUS(EFIAPI *ExportConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL *This, EFI_STRING *Results);
  EFI_STATUS(EFIAPI *RouteConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL *This, const CHAR16 *Configuration,
                                  EFI_STRING *Progress);
  EFI_STATUS(EFIAPI *BlockToConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL *This, const CHAR16 *ConfigRequest,
                                    const UINT8 *Block, UINTN BlockSize, EFI_STRING *Config, EFI_STRING *Progress);
  EFI_STATUS(EFIAPI *ConfigToBlock)(const EFI_HII_CONFIG_ROUTING_PROTOCOL *This, const CHAR16 *ConfigResp, UINT8 *Block,
                                    UINTN *BlockSize, EFI_STRING *Progress);
  EFI_STATUS(EFIAPI *GetAltConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL *This, const CHAR16 *ConfigResp,
                                   const EFI_GUID *Guid, const CHAR16 *Name, const EFI_DEVICE_PATH_PROTOCOL *DevicePath,
                                   const UINT16 *AltCfgId, EFI_STRING *AltCfgResp);
};

using EFI_BROWSER_ACTION = UINTN;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_SUBMITTED = 5;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;

using EFI_BROWSER_ACTION_REQUEST = UINTN;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RECONNECT = 8;

// The value a question carries into a callback: wide enough for every
// scalar kind, a date, a time and an EFI_HII_REF.
struct EFI_IFR_TYPE_VALUE {
  UINT8 Bytes[22];
};

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  EFI_STATUS(EFIAPI *ExtractConfig)(const EFI_HII_CONFIG_ACCESS_PROTOCOL *This, const CHAR16 *Request,
                                    EFI_STRING *Progress, EFI_STRING *Results);
  EFI_STATUS(EFIAPI *RouteConfig)(const EFI_HII_CONFIG_ACCESS_PROTOCOL *This, const CHAR16 *Configuration,
                                  EFI_STRING *Progress);
  EFI_STATUS(EFIAPI *Callback)(const EFI_HII_CONFIG_ACCESS_PROTOCOL *This, EFI_BROWSER_ACTION Action,
                               EFI_QUESTION_ID QuestionId, UINT8 Type, EFI_IFR_TYPE_VALUE *Value,
                               EFI_BROWSER_ACTION_REQUEST *ActionRequest);
};

struct EFI_SCREEN_DESCRIPTOR {
  UINTN LeftColumn;
  UINTN RightColumn;
  UINTN TopRow;
  UINTN BottomRow;
};

inline constexpr UINTN EFI_BROWSER_CALLBACK_RETRIEVE = 1;  // BrowserCallback RetrieveData = TRUE

struct EFI_FORM_BROWSER2_PROTOCOL {
  EFI_STATUS(EFIAPI *SendForm)(const EFI_FORM_BROWSER2_PROTOCOL *This, EFI_HII_HANDLE *Handle, UINTN HandleCount,
                               const EFI_GUID *FormSetGuid, EFI_FORM_ID FormId,
                               const EFI_SCREEN_DESCRIPTOR *ScreenDimensions,
                               EFI_BROWSER_ACTION_REQUEST *ActionRequest);
  EFI_STATUS(EFIAPI *BrowserCallback)(const EFI_FORM_BROWSER2_PROTOCOL *This, UINTN *ResultsDataSize,
                                      EFI_STRING ResultsData, BOOLEAN RetrieveData, const EFI_GUID *VariableGuid,
                                      const CHAR16 *VariableName);
};
