// The IFR encoding the form builder writes. Opcode numbers, value types and
// flag bits are the engine's own declarations (the engine reads what the
// builder writes); this adds the builder's typed names for value widths,
// default stores and class extensions, and the package types.
#pragma once

#include <cstdint>

#include "engine/forms/ifr/ifr_opcodes.h"
#include "platform/uefi/protocols/hii.h"

namespace forms {

using Op = ::IfrOp;
using ValueType = ::IfrType;

inline constexpr uint8_t kScopeBit = kIfrScopeBit;
inline constexpr uint8_t kMaxOpcodeLength = kIfrLengthMask;

// Width of ONE_OF, NUMERIC and ORDERED_LIST values; the low bits of their
// flags byte, and a value type of the same number.
enum class NumericSize : uint8_t { U8 = 0, U16 = 1, U32 = 2, U64 = 3 };
inline constexpr unsigned SizeInBytes(NumericSize size) { return 1u << static_cast<unsigned>(size); }

namespace question_flags = ::ifr_question_flags;
namespace numeric_flags = ::ifr_numeric_flags;
namespace checkbox_flags = ::ifr_checkbox_flags;
namespace option_flags = ::ifr_option_flags;
namespace ordered_list_flags = ::ifr_ordered_list_flags;

namespace date_time_flags {
inline constexpr uint8_t kStorageTime = kIfrDateTimeStoredAsTime;
}  // namespace date_time_flags

enum class GuidExtension : uint8_t { Class = kIfrGuidExtendClass, SubClass = kIfrGuidExtendSubClass };

enum class DefaultStore : uint16_t { Standard = kIfrDefaultIdStandard, Manufacturing = kIfrDefaultIdManufacturing };

namespace package_type {
inline constexpr uint8_t kForms = EFI_HII_PACKAGE_FORMS;
inline constexpr uint8_t kStrings = EFI_HII_PACKAGE_STRINGS;
inline constexpr uint8_t kEnd = EFI_HII_PACKAGE_END;
}  // namespace package_type

inline constexpr EFI_GUID kPlatformSetupClassGuid = kHiiPlatformSetupFormSetGuid;
inline constexpr EFI_GUID kClassExtensionGuid = kIfrClassExtensionGuid;

}  // namespace forms
