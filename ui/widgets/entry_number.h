// The numbers of an entry box: how many characters its limits need, how a
// typed text reads as a value and back, and the checks of a commit and of
// a "+" or "-" step. Values travel as the 64 bits of the question's width,
// sign-extended for signed questions, and are compared by value: a typed
// text is judged by what it says, never by how many digits it has.
#pragma once

#include "platform/uefi/types.h"

// The display flag of a numeric question.
enum class EntryBase : UINT8 {
  SignedDecimal = 0x00,
  UnsignedDecimal = 0x10,
  Hexadecimal = 0x20,
};

// Room for the longest text: a minus sign and 20 digits, or 16 hex digits.
inline constexpr UINTN kEntryNumberTextSize = 22;

struct EntryNumberRules {
  EntryBase Base = EntryBase::UnsignedDecimal;
  UINT64 Minimum = 0;
  UINT64 Maximum = 0;
  UINT64 Step = 0;

  bool IsSigned() const { return Base == EntryBase::SignedDecimal; }
};

// Characters the value needs; 0 for the value 0. A negative value counts
// its minus sign.
UINT16 EntryDigitCount(UINT64 value, EntryBase base);
// Characters the edit buffer takes: the longer limit's count, at least one,
// so that both limits and everything between can be typed.
UINT16 EntryCapacity(const EntryNumberRules &rules);

// Reads length characters of text; false for an empty text, a stray
// character or a value that does not fit in 64 bits.
bool ParseEntryNumber(const CHAR16 *text, UINTN length, EntryBase base, UINT64 *value);
// Decimal (signed or not) or upper-case hexadecimal without prefix.
void FormatEntryNumber(UINT64 value, EntryBase base, CHAR16 *buffer, UINTN bufferSize);

bool EntryInRange(const EntryNumberRules &rules, UINT64 value);
// A value inside the range, rounded down to the step grid that starts at
// the minimum.
UINT64 AlignEntryToStep(const EntryNumberRules &rules, UINT64 value);
// One step up or down; false (value unchanged) when it would leave the
// range, also where the arithmetic would wrap.
bool StepEntryNumber(const EntryNumberRules &rules, bool up, UINT64 *value);

// The character a number box stores for c, or 0 when it takes none:
// digits, and in hexadecimal A-F with lower case raised.
CHAR16 EntryNumberCharacter(CHAR16 c, EntryBase base);
