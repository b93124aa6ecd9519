// Base types of the UEFI calling environment: integer widths, status codes,
// GUIDs, handles and the Microsoft x64 calling convention that every call
// across a firmware interface uses.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define EFIAPI __attribute__((ms_abi))

using UINT8 = uint8_t;
using UINT16 = uint16_t;
using UINT32 = uint32_t;
using UINT64 = uint64_t;
using INT8 = int8_t;
using INT16 = int16_t;
using INT32 = int32_t;
using INT64 = int64_t;
using UINTN = uint64_t;
using INTN = int64_t;
using BOOLEAN = uint8_t;
using CHAR8 = char;
using CHAR16 = char16_t;
using VOID = void;

using EFI_STATUS = UINTN;
using EFI_HANDLE = void *;
using EFI_EVENT = void *;
using EFI_TPL = UINTN;
using EFI_LBA = UINT64;
using EFI_PHYSICAL_ADDRESS = UINT64;
using EFI_VIRTUAL_ADDRESS = UINT64;
using EFI_HII_HANDLE = void *;
using EFI_STRING = CHAR16 *;
using EFI_STRING_ID = UINT16;
using EFI_QUESTION_ID = UINT16;
using EFI_FORM_ID = UINT16;
using EFI_VARSTORE_ID = UINT16;
using EFI_DEFAULT_ID = UINT16;

inline constexpr BOOLEAN TRUE = 1;
inline constexpr BOOLEAN FALSE = 0;

struct EFI_GUID {
  UINT32 Data1;
  UINT16 Data2;
  UINT16 Data3;
  UINT8 Data4[8];

  friend constexpr bool operator==(const EFI_GUID &a, const EFI_GUID &b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return false;
    return true;
  }
};
static_assert(sizeof(EFI_GUID) == 16);

struct EFI_TIME {
  UINT16 Year;
  UINT8 Month;
  UINT8 Day;
  UINT8 Hour;
  UINT8 Minute;
  UINT8 Second;
  UINT8 Pad1;
  UINT32 Nanosecond;
  INT16 TimeZone;
  UINT8 Daylight;
  UINT8 Pad2;
};
static_assert(sizeof(EFI_TIME) == 16);

struct EFI_TIME_CAPABILITIES {
  UINT32 Resolution;
  UINT32 Accuracy;
  BOOLEAN SetsToZero;
};

// Status codes. Errors have the top bit set.
inline constexpr EFI_STATUS kEfiErrorBit = 0x8000000000000000ULL;
constexpr EFI_STATUS EfiError(UINTN code) { return kEfiErrorBit | code; }
constexpr bool EFI_ERROR(EFI_STATUS status) { return (status & kEfiErrorBit) != 0; }

inline constexpr EFI_STATUS EFI_SUCCESS = 0;
inline constexpr EFI_STATUS EFI_LOAD_ERROR = EfiError(1);
inline constexpr EFI_STATUS EFI_INVALID_PARAMETER = EfiError(2);
inline constexpr EFI_STATUS EFI_UNSUPPORTED = EfiError(3);
inline constexpr EFI_STATUS EFI_BAD_BUFFER_SIZE = EfiError(4);
inline constexpr EFI_STATUS EFI_BUFFER_TOO_SMALL = EfiError(5);
inline constexpr EFI_STATUS EFI_NOT_READY = EfiError(6);
inline constexpr EFI_STATUS EFI_DEVICE_ERROR = EfiError(7);
inline constexpr EFI_STATUS EFI_WRITE_PROTECTED = EfiError(8);
inline constexpr EFI_STATUS EFI_OUT_OF_RESOURCES = EfiError(9);
inline constexpr EFI_STATUS EFI_VOLUME_CORRUPTED = EfiError(10);
inline constexpr EFI_STATUS EFI_VOLUME_FULL = EfiError(11);
inline constexpr EFI_STATUS EFI_NO_MEDIA = EfiError(12);
inline constexpr EFI_STATUS EFI_MEDIA_CHANGED = EfiError(13);
inline constexpr EFI_STATUS EFI_NOT_FOUND = EfiError(14);
inline constexpr EFI_STATUS EFI_ACCESS_DENIED = EfiError(15);
inline constexpr EFI_STATUS EFI_NO_RESPONSE = EfiError(16);
inline constexpr EFI_STATUS EFI_NO_MAPPING = EfiError(17);
inline constexpr EFI_STATUS EFI_TIMEOUT = EfiError(18);
inline constexpr EFI_STATUS EFI_NOT_STARTED = EfiError(19);
inline constexpr EFI_STATUS EFI_ALREADY_STARTED = EfiError(20);
inline constexpr EFI_STATUS EFI_ABORTED = EfiError(21);
inline constexpr EFI_STATUS EFI_ICMP_ERROR = EfiError(22);
inline constexpr EFI_STATUS EFI_TFTP_ERROR = EfiError(23);
inline constexpr EFI_STATUS EFI_PROTOCOL_ERROR = EfiError(24);
inline constexpr EFI_STATUS EFI_INCOMPATIBLE_VERSION = EfiError(25);
inline constexpr EFI_STATUS EFI_SECURITY_VIOLATION = EfiError(26);
inline constexpr EFI_STATUS EFI_CRC_ERROR = EfiError(27);
inline constexpr EFI_STATUS EFI_END_OF_MEDIA = EfiError(28);
inline constexpr EFI_STATUS EFI_END_OF_FILE = EfiError(31);
inline constexpr EFI_STATUS EFI_INVALID_LANGUAGE = EfiError(32);
inline constexpr EFI_STATUS EFI_COMPROMISED_DATA = EfiError(33);
inline constexpr EFI_STATUS EFI_WARN_UNKNOWN_GLYPH = 1;
inline constexpr EFI_STATUS EFI_WARN_DELETE_FAILURE = 2;
inline constexpr EFI_STATUS EFI_WARN_WRITE_FAILURE = 3;
inline constexpr EFI_STATUS EFI_WARN_BUFFER_TOO_SMALL = 4;

// Task priority levels.
inline constexpr EFI_TPL TPL_APPLICATION = 4;
inline constexpr EFI_TPL TPL_CALLBACK = 8;
inline constexpr EFI_TPL TPL_NOTIFY = 16;
inline constexpr EFI_TPL TPL_HIGH_LEVEL = 31;

// Event types.
inline constexpr UINT32 EVT_TIMER = 0x80000000;
inline constexpr UINT32 EVT_RUNTIME = 0x40000000;
inline constexpr UINT32 EVT_NOTIFY_WAIT = 0x00000100;
inline constexpr UINT32 EVT_NOTIFY_SIGNAL = 0x00000200;
inline constexpr UINT32 EVT_SIGNAL_EXIT_BOOT_SERVICES = 0x00000201;

enum EFI_TIMER_DELAY : UINT32 { TimerCancel, TimerPeriodic, TimerRelative };

enum EFI_ALLOCATE_TYPE : UINT32 { AllocateAnyPages, AllocateMaxAddress, AllocateAddress };

enum EFI_MEMORY_TYPE : UINT32 {
  EfiReservedMemoryType,
  EfiLoaderCode,
  EfiLoaderData,
  EfiBootServicesCode,
  EfiBootServicesData,
  EfiRuntimeServicesCode,
  EfiRuntimeServicesData,
  EfiConventionalMemory,
  EfiUnusableMemory,
  EfiACPIReclaimMemory,
  EfiACPIMemoryNVS,
  EfiMemoryMappedIO,
  EfiMemoryMappedIOPortSpace,
  EfiPalCode,
  EfiPersistentMemory,
  EfiMaxMemoryType
};

enum EFI_LOCATE_SEARCH_TYPE : UINT32 { AllHandles, ByRegisterNotify, ByProtocol };

enum EFI_INTERFACE_TYPE : UINT32 { EFI_NATIVE_INTERFACE };

enum EFI_RESET_TYPE : UINT32 { EfiResetCold, EfiResetWarm, EfiResetShutdown, EfiResetPlatformSpecific };

// OpenProtocol attributes.
inline constexpr UINT32 EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL = 0x01;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_GET_PROTOCOL = 0x02;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_TEST_PROTOCOL = 0x04;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER = 0x08;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_BY_DRIVER = 0x10;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_EXCLUSIVE = 0x20;

// Variable attributes.
inline constexpr UINT32 EFI_VARIABLE_NON_VOLATILE = 0x1;
inline constexpr UINT32 EFI_VARIABLE_BOOTSERVICE_ACCESS = 0x2;
inline constexpr UINT32 EFI_VARIABLE_RUNTIME_ACCESS = 0x4;
inline constexpr UINT32 EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS = 0x20;
inline constexpr UINT32 EFI_VARIABLE_APPEND_WRITE = 0x40;

struct EFI_TABLE_HEADER {
  UINT64 Signature;
  UINT32 Revision;
  UINT32 HeaderSize;
  UINT32 CRC32;
  UINT32 Reserved;
};
