// The engine's IFR parser: turns a formset's forms package into page,
// control and variable records appended to the working tables of the
// loader. Every opcode is checked against the package and every field
// against its opcode; a malformed package ends its own parse only.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/ifr/ifr_reader.h"

// Limits the parser reports once reached (the records are added all the same).
inline constexpr UINT32 kMaximumVariables = 300;
inline constexpr UINT32 kMaximumPageControls = 0xFFFD;

// EFI_SUCCESS; EFI_UNSUPPORTED when the package is not a forms package;
// EFI_ABORTED for a formset of another class or the driver-health formset;
// EFI_INVALID_PARAMETER for a short FORM_MAP; EFI_VOLUME_CORRUPTED for an
// opcode that does not fit its package (pages parsed before it stay);
// EFI_OUT_OF_RESOURCES. Sets entry.Parsed.
EFI_STATUS ParseFormSet(FormSetEntry &entry);

// Reads a default value of an IFR type into out (at least 8 bytes, more
// for buffers): width is the value's width in bytes on return. STRING
// defaults give the string's text from the formset's package list.
void ReadDefaultValue(EFI_HII_HANDLE handle, UINT8 type, std::span<const UINT8> value, UINT16 *width, UINT8 *out,
                      UINTN outSize);

// Whether the opcode is a question kind that binds its VarStoreId (value
// questions and ACTION); statements, links and reset buttons never do.
bool QuestionBindsVarStore(const IfrOpcode &question);

// 31 (a switch) for a CHECKBOX whose scope holds the switch GUID opcode, else 10.
UINT16 GetCheckboxControlType(const IfrOpcode &checkbox);

// Shows the text as an unrecoverable-error box and returns; parsing goes on.
EFI_STATUS ReportUnrecoverableError(const CHAR16 *text);
