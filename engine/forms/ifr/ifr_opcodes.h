// The UEFI IFR as it stands in a forms package: opcode numbers, value
// types, question and option flags, and the packed layouts of the opcodes
// the engine reads. Opcodes are read through IfrOpcode (ifr_reader.h),
// never by casting package bytes: a field that lies past its opcode's
// length reads as absent.
#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

enum class IfrOp : UINT8 {
  Form = 0x01,
  Subtitle = 0x02,
  Text = 0x03,
  Image = 0x04,
  OneOf = 0x05,
  CheckBox = 0x06,
  Numeric = 0x07,
  Password = 0x08,
  OneOfOption = 0x09,
  SuppressIf = 0x0A,
  Locked = 0x0B,
  Action = 0x0C,
  ResetButton = 0x0D,
  FormSet = 0x0E,
  Ref = 0x0F,
  NoSubmitIf = 0x10,
  InconsistentIf = 0x11,
  EqIdVal = 0x12,
  EqIdId = 0x13,
  EqIdValList = 0x14,
  And = 0x15,
  Or = 0x16,
  Not = 0x17,
  Rule = 0x18,
  GrayOutIf = 0x19,
  Date = 0x1A,
  Time = 0x1B,
  String = 0x1C,
  Refresh = 0x1D,
  DisableIf = 0x1E,
  Animation = 0x1F,
  ToLower = 0x20,
  ToUpper = 0x21,
  Map = 0x22,
  OrderedList = 0x23,
  VarStore = 0x24,
  VarStoreNameValue = 0x25,
  VarStoreEfi = 0x26,
  VarStoreDevice = 0x27,
  Version = 0x28,
  End = 0x29,
  Match = 0x2A,
  Get = 0x2B,
  Set = 0x2C,
  Read = 0x2D,
  Write = 0x2E,
  Equal = 0x2F,
  NotEqual = 0x30,
  GreaterThan = 0x31,
  GreaterEqual = 0x32,
  LessThan = 0x33,
  LessEqual = 0x34,
  BitwiseAnd = 0x35,
  BitwiseOr = 0x36,
  BitwiseNot = 0x37,
  ShiftLeft = 0x38,
  ShiftRight = 0x39,
  Add = 0x3A,
  Subtract = 0x3B,
  Multiply = 0x3C,
  Divide = 0x3D,
  Modulo = 0x3E,
  RuleRef = 0x3F,
  QuestionRef1 = 0x40,
  QuestionRef2 = 0x41,
  Uint8 = 0x42,
  Uint16 = 0x43,
  Uint32 = 0x44,
  Uint64 = 0x45,
  True = 0x46,
  False = 0x47,
  ToUint = 0x48,
  ToString = 0x49,
  ToBoolean = 0x4A,
  Mid = 0x4B,
  Find = 0x4C,
  Token = 0x4D,
  StringRef1 = 0x4E,
  StringRef2 = 0x4F,
  Conditional = 0x50,
  QuestionRef3 = 0x51,
  Zero = 0x52,
  One = 0x53,
  Ones = 0x54,
  Undefined = 0x55,
  Length = 0x56,
  Dup = 0x57,
  This = 0x58,
  Span = 0x59,
  Value = 0x5A,
  Default = 0x5B,
  DefaultStore = 0x5C,
  FormMap = 0x5D,
  Catenate = 0x5E,
  Guid = 0x5F,
  Security = 0x60,
  ModalTag = 0x61,
  RefreshId = 0x62,
  WarningIf = 0x63,
  Match2 = 0x64,
};

// EFI_IFR_TYPE_*: the type byte of ONE_OF_OPTION and DEFAULT values.
enum class IfrType : UINT8 {
  Uint8 = 0,
  Uint16 = 1,
  Uint32 = 2,
  Uint64 = 3,
  Boolean = 4,
  Time = 5,
  Date = 6,
  String = 7,
  Other = 8,
  Undefined = 9,
  Action = 10,
  Buffer = 11,
  Ref = 12,
};

// The second header byte: length in bits 0-6, scope in bit 7.
inline constexpr UINT8 kIfrLengthMask = 0x7F;
inline constexpr UINT8 kIfrScopeBit = 0x80;

// Question header flags (EFI_IFR_FLAG_*).
namespace ifr_question_flags {
inline constexpr UINT8 kReadOnly = 0x01;
inline constexpr UINT8 kCallback = 0x04;
inline constexpr UINT8 kResetRequired = 0x10;
}  // namespace ifr_question_flags

// ONE_OF_OPTION flags and CHECKBOX flags.
namespace ifr_option_flags {
inline constexpr UINT8 kDefault = 0x10;
inline constexpr UINT8 kDefaultMfg = 0x20;
}  // namespace ifr_option_flags
namespace ifr_checkbox_flags {
inline constexpr UINT8 kDefault = 0x01;
inline constexpr UINT8 kDefaultMfg = 0x02;
}  // namespace ifr_checkbox_flags

// ONE_OF and NUMERIC flags: the value size in bits 0-1 (EFI_IFR_NUMERIC_SIZE),
// and for NUMERIC how the value is shown (EFI_IFR_DISPLAY_*; signed decimal
// when neither bit is set).
inline constexpr UINT8 kIfrNumericSizeMask = 0x03;
namespace ifr_numeric_flags {
inline constexpr UINT8 kDisplayUnsignedDecimal = 0x10;
inline constexpr UINT8 kDisplayHex = 0x20;
}  // namespace ifr_numeric_flags
// ORDERED_LIST flags.
namespace ifr_ordered_list_flags {
inline constexpr UINT8 kUniqueSet = 0x01;
inline constexpr UINT8 kNoEmptySet = 0x02;
}  // namespace ifr_ordered_list_flags
// DATE and TIME flags: where the value is stored (bits 4-5).
inline constexpr UINT8 kIfrDateTimeStorageMask = 0x30;
inline constexpr UINT8 kIfrDateTimeStoredAsTime = 0x10;

// The extended opcodes of a GUID opcode of the class GUID below.
inline constexpr UINT8 kIfrGuidExtendClass = 3;
inline constexpr UINT8 kIfrGuidExtendSubClass = 4;

// The default stores that the standard defines.
inline constexpr UINT16 kIfrDefaultIdStandard = 0x0000;
inline constexpr UINT16 kIfrDefaultIdManufacturing = 0x0001;
// Boards also mark manufacturing defaults with this id.
inline constexpr UINT16 kBoardDefaultIdManufacturing = 0x0020;

#pragma pack(push, 1)
struct IfrOpHeader {
  UINT8 OpCode;
  UINT8 LengthAndScope;
};
static_assert(sizeof(IfrOpHeader) == 2);

struct IfrStatementHeader {
  UINT16 Prompt;
  UINT16 Help;
};
static_assert(sizeof(IfrStatementHeader) == 4);

struct IfrQuestionHeader {
  IfrStatementHeader Statement;
  UINT16 QuestionId;
  UINT16 VarStoreId;
  UINT16 VarStoreInfo;  // byte offset in a buffer store, or the name's string id
  UINT8 Flags;
};
static_assert(sizeof(IfrQuestionHeader) == 11);

struct IfrFormSet {
  IfrOpHeader Header;
  EFI_GUID Guid;
  UINT16 FormSetTitle;
  UINT16 Help;
  UINT8 Flags;  // bits 0-1: the number of class GUIDs that follow
};
static_assert(sizeof(IfrFormSet) == 23);

struct IfrForm {
  IfrOpHeader Header;
  UINT16 FormId;
  UINT16 FormTitle;
};
static_assert(sizeof(IfrForm) == 6);

struct IfrFormMapMethod {
  UINT16 MethodTitle;
  EFI_GUID MethodIdentifier;
};
static_assert(sizeof(IfrFormMapMethod) == 18);

struct IfrFormMap {
  IfrOpHeader Header;
  UINT16 FormId;
};
static_assert(sizeof(IfrFormMap) == 4);
// The shortest FORM_MAP the engine accepts: its header and one method.
inline constexpr UINTN kIfrFormMapMinimumLength = 22;

struct IfrSubtitle {
  IfrOpHeader Header;
  IfrStatementHeader Statement;
  UINT8 Flags;
};
static_assert(sizeof(IfrSubtitle) == 7);

struct IfrText {
  IfrOpHeader Header;
  IfrStatementHeader Statement;
  UINT16 TextTwo;
};
static_assert(sizeof(IfrText) == 8);

// ONE_OF, NUMERIC, DATE and TIME share this head; the ranges of ONE_OF and
// NUMERIC follow at byte 14.
struct IfrFlaggedQuestion {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  UINT8 Flags;
};
static_assert(sizeof(IfrFlaggedQuestion) == 14);

struct IfrOrderedList {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  UINT8 MaxContainers;
  UINT8 Flags;
};
static_assert(sizeof(IfrOrderedList) == 15);

struct IfrPassword {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  UINT16 MinSize;
  UINT16 MaxSize;
};
static_assert(sizeof(IfrPassword) == 17);

struct IfrString {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  UINT8 MinSize;
  UINT8 MaxSize;
  UINT8 Flags;
};
static_assert(sizeof(IfrString) == 16);

struct IfrResetButton {
  IfrOpHeader Header;
  IfrStatementHeader Statement;
  UINT16 DefaultId;
};
static_assert(sizeof(IfrResetButton) == 8);

// REF: REF5 is the header and the question (13 bytes); REF adds FormId
// (15), REF2 QuestionId (17), REF3 the formset GUID (33), REF4 the device
// path string (35).
struct IfrRef {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  UINT16 FormId;
  UINT16 QuestionId;
  EFI_GUID FormSetId;
  UINT16 DevicePath;
};
static_assert(sizeof(IfrRef) == 35);
inline constexpr UINTN kIfrRef5Length = 13;
inline constexpr UINTN kIfrRef1Length = 15;
inline constexpr UINTN kIfrRef2Length = 17;
inline constexpr UINTN kIfrRef3Length = 33;
inline constexpr UINTN kIfrRef4Length = 35;

// EFI_HII_REF: the value of a REF5's default.
struct IfrRefValue {
  UINT16 QuestionId;
  UINT16 FormId;
  EFI_GUID FormSetGuid;
  UINT16 DevicePath;
};
static_assert(sizeof(IfrRefValue) == 22);

struct IfrOneOfOption {
  IfrOpHeader Header;
  UINT16 Option;
  UINT8 Flags;
  UINT8 Type;
  // the value follows, its size given by Type
};
static_assert(sizeof(IfrOneOfOption) == 6);

struct IfrDefault {
  IfrOpHeader Header;
  UINT16 DefaultId;
  UINT8 Type;
  // the value follows
};
static_assert(sizeof(IfrDefault) == 5);

struct IfrVarStore {
  IfrOpHeader Header;
  EFI_GUID Guid;
  UINT16 VarStoreId;
  UINT16 Size;
  // the ASCII name follows
};
static_assert(sizeof(IfrVarStore) == 22);

struct IfrVarStoreNameValue {
  IfrOpHeader Header;
  UINT16 VarStoreId;
  EFI_GUID Guid;
};
static_assert(sizeof(IfrVarStoreNameValue) == 20);

struct IfrVarStoreEfi {
  IfrOpHeader Header;
  UINT16 VarStoreId;
  EFI_GUID Guid;
  UINT32 Attributes;
  UINT16 Size;
  // the ASCII name follows
};
static_assert(sizeof(IfrVarStoreEfi) == 26);

struct IfrVarStoreDevice {
  IfrOpHeader Header;
  UINT16 DevicePath;
};
static_assert(sizeof(IfrVarStoreDevice) == 4);

struct IfrGuidOp {
  IfrOpHeader Header;
  EFI_GUID Guid;
  UINT8 ExtendOpCode;
  UINT16 Value;  // class or subclass
};
static_assert(sizeof(IfrGuidOp) == 21);

struct IfrRefresh {
  IfrOpHeader Header;
  UINT8 RefreshInterval;
};
static_assert(sizeof(IfrRefresh) == 3);

struct IfrRefreshId {
  IfrOpHeader Header;
  EFI_GUID RefreshEventGroupId;
};
static_assert(sizeof(IfrRefreshId) == 18);

struct IfrRule {
  IfrOpHeader Header;
  UINT8 RuleId;
};
static_assert(sizeof(IfrRule) == 3);

// NO_SUBMIT_IF, INCONSISTENT_IF and WARNING_IF open with the error string.
struct IfrErrorCondition {
  IfrOpHeader Header;
  UINT16 Error;
};
static_assert(sizeof(IfrErrorCondition) == 4);

struct IfrEqIdVal {
  IfrOpHeader Header;
  UINT16 QuestionId;
  UINT16 Value;
};
static_assert(sizeof(IfrEqIdVal) == 6);
#pragma pack(pop)

// Field offsets used with the reader, named from the layouts above.
namespace ifr_offset {
inline constexpr UINTN kQuestionId = offsetof(IfrFlaggedQuestion, Question) + offsetof(IfrQuestionHeader, QuestionId);
inline constexpr UINTN kVarStoreId = offsetof(IfrFlaggedQuestion, Question) + offsetof(IfrQuestionHeader, VarStoreId);
inline constexpr UINTN kVarStoreInfo =
    offsetof(IfrFlaggedQuestion, Question) + offsetof(IfrQuestionHeader, VarStoreInfo);
inline constexpr UINTN kQuestionFlags = offsetof(IfrFlaggedQuestion, Question) + offsetof(IfrQuestionHeader, Flags);
inline constexpr UINTN kPrompt = sizeof(IfrOpHeader) + offsetof(IfrStatementHeader, Prompt);
inline constexpr UINTN kHelp = sizeof(IfrOpHeader) + offsetof(IfrStatementHeader, Help);
// ONE_OF, NUMERIC, DATE, TIME flags; ORDERED_LIST MaxContainers.
inline constexpr UINTN kKindFlags = offsetof(IfrFlaggedQuestion, Flags);
inline constexpr UINTN kFormSetClassGuids = sizeof(IfrFormSet);
}  // namespace ifr_offset

// FORM_SET flags: the number of class GUIDs that follow the opcode's fields.
inline constexpr UINT8 kIfrFormSetClassCountMask = 0x03;

// Formset class GUIDs that the engine shows.
inline constexpr EFI_GUID kHiiPlatformSetupFormSetGuid = {
    0x93039971, 0x8545, 0x4B04, {0xB4, 0x5E, 0x32, 0xEB, 0x83, 0x26, 0x04, 0x0E}};
inline constexpr EFI_GUID kHiiDriverHealthFormSetGuid = {
    0xF22FC20C, 0x8CF4, 0x45EB, {0x8E, 0x06, 0xAD, 0x4E, 0x50, 0xB9, 0x5D, 0xD3}};
inline constexpr EFI_GUID kHiiUserCredentialFormSetGuid = {
    0x337F4407, 0x5AEE, 0x4B83, {0xB2, 0xA7, 0x4E, 0xAD, 0xCA, 0x30, 0x88, 0xCD}};
// The standard form method of a FORM_MAP.
inline constexpr EFI_GUID kHiiStandardFormGuid = {
    0x3BD2F4EC, 0xE524, 0x46E4, {0xA9, 0xD8, 0x51, 0x01, 0x17, 0x42, 0x55, 0x62}};
// The GUID of the extended opcodes that carry a formset's class and subclass.
inline constexpr EFI_GUID kIfrClassExtensionGuid = {
    0x0F0B1735, 0x87A0, 0x4193, {0xB2, 0x66, 0x53, 0x8C, 0x38, 0xAF, 0x48, 0xCE}};
// A CHECKBOX whose scope holds a GUID opcode of this GUID shows as a switch.
inline constexpr EFI_GUID kCheckboxSwitchGuid = {
    0x7FDE1BF0, 0xD936, 0x4E50, {0xAE, 0xF6, 0x56, 0xA1, 0x6D, 0x46, 0x1C, 0xB6}};
