// Reading and writing the HII buffer and name/value stores of other drivers
// through UEFI configuration strings: the request and write strings, and
// the decoding of the values in the results.
#pragma once

#include "platform/uefi/types.h"

struct ControlInfo;
struct VariableInfo;

// "GUID=<32 hex>&NAME=<4 hex a character>&PATH=<device path bytes>", all
// lower-case hex in byte order, for the driver that owns the store; NAME is
// empty for a name/value store. A pool string; *size is its size in bytes
// with the terminator.
EFI_STATUS BuildConfigHeader(const VariableInfo &store, CHAR16 **header, UINTN *size);
// Appends "&OFFSET=<hex>&WIDTH=<hex>", growing the pool string.
EFI_STATUS AppendOffsetWidth(CHAR16 **config, UINTN *size, UINT32 offset, UINT64 width);
// Whether the results carry the header elements and, for a buffer store,
// OFFSET, WIDTH and VALUE, in that order.
EFI_STATUS ValidateConfigResults(const CHAR16 *results, bool nameValue);

// A hex number text (the last two digits are byte 0) as width bytes.
EFI_STATUS HexStringToBufAlloc(UINT8 **buffer, const CHAR16 *text, UINT64 width);
// A name/value value: up to 8 bytes a hex number, longer values four hex
// digits a character.
EFI_STATUS ConfigStringToBufAlloc(UINT8 **buffer, const CHAR16 *text, UINT64 width);

// width bytes of the store of variable index from offset, as a new pool
// buffer. Bytes of the store that the current configuration of the results
// does not carry are zero. A buffer store that the routed request does not
// find is looked for in all of its driver's configuration; a name/value
// value that its driver does not hand out (EFI_UNSUPPORTED) reads as empty.
EFI_STATUS ReadBufferStorage(UINT32 index, UINT8 **buffer, UINT32 offset, UINT64 width);
// Writes the whole store (size bytes from offset 0); a buffer store that
// the routing does not find is written under the name its driver gives it
// among all of its configuration.
EFI_STATUS WriteBufferStorage(UINT32 index, const UINT8 *data, UINT64 size);

// Sends the QuestionConfig text of an ACTION question (the long form of the
// opcode) through the routing: EFI_UNSUPPORTED without a control or opcode,
// EFI_SUCCESS when the question names no text or an empty one, else what
// RouteConfig answers.
EFI_STATUS RouteActionQuestionConfig(const ControlInfo *control);
