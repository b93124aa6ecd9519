// Every reader of a question goes through these instead of decoding IFR
// itself: texts, limits, storage width and offset, option lists, dates and
// times. Opcodes are read bounded by the forms package that holds them; a
// field past its opcode reads as 0, and another opcode kind gives 0.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/ifr/ifr_reader.h"

// The bytes an opcode may be read within: its forms package, or a block
// of opcodes the engine made itself (CloneControlOpcodes). Empty for
// neither.
std::span<const UINT8> OpcodeBytesOf(const void *opcode);
// Blocks of engine-made opcodes, known until forgotten.
void RememberOpcodeBlock(std::span<const UINT8> block);
void ForgetOpcodeBlock(const void *block);
// Frees every block still known, and the list of them.
void ReleaseOpcodeBlocks();
// The opcode at an address, bounded by OpcodeBytesOf; an opcode in
// neither is bounded by its own length.
IfrOpcode OpcodeAt(const void *opcode);
// The control's question opcode; invalid when it has none.
IfrOpcode QuestionOf(const ControlInfo &control);

UINT16 GetHelpToken(const IfrOpcode &opcode);
UINT16 GetPromptToken(const IfrOpcode &opcode);
UINT16 GetTitleToken(const IfrOpcode &opcode);
UINT64 GetQuestionMinimum(const IfrOpcode &opcode);
UINT64 GetQuestionMaximum(const IfrOpcode &opcode);
UINT64 GetQuestionStep(const IfrOpcode &opcode);
// Bytes of storage: ONE_OF and NUMERIC by their size, CHECKBOX 1, PASSWORD
// and STRING two per character, DATE 4, TIME 3; 0 for others.
UINT16 GetQuestionWidth(const IfrOpcode &opcode);
// The question's byte offset in its variable. 0 for a question of a
// name/value store, whose VarStoreInfo names the value instead: decided by
// the control's own variable, whatever page is current.
UINT16 GetQuestionVarOffset(const ControlInfo &control);

// The value width of a control by its type (ORDERED_LIST: MaxContainers).
UINT16 GetControlValueWidth(const ControlInfo &control);
// The element type and size of an ordered list, from its first option that
// is not suppressed; false when it has none.
bool GetOrderedListElementType(const ControlInfo &control, UINT64 *type, UINT32 *size);
// Bytes of an ordered list's value: element size x MaxContainers.
UINT16 GetOrderedListWidth(const ControlInfo &control);

// DATE and TIME: from the variable, the real-time clock or the wake-up
// time, by the question's storage flags.
EFI_STATUS GetDateTimeValue(const ControlInfo &control, EFI_TIME *time);
// Writes the date fields (DATE) or the time fields (TIME) of time where
// the question keeps them: into the current values, or into the clock or
// wake-up time with their other fields kept.
EFI_STATUS SetDateTimeValue(const ControlInfo &control, const EFI_TIME &time);
