// Node ids of the nodes of an engine question and of the page frames. The
// layout table has one group per id, so every role has its own look.
#pragma once

#include "platform/uefi/types.h"

namespace node_id {
inline constexpr INT32 kQuestionRow = 0x10000;
inline constexpr INT32 kPrompt = 0x10001;
inline constexpr INT32 kLinkPrompt = 0x10002;  // also the value of an ACTION
inline constexpr INT32 kHelpText = 0x10003;
inline constexpr INT32 kCheckBoxValue = 0x10004;
inline constexpr INT32 kSubtitlePrompt = 0x10005;
inline constexpr INT32 kTextPrompt = 0x10006;
inline constexpr INT32 kTextValue = 0x10007;
inline constexpr INT32 kCheckBoxPrompt = 0x10009;
inline constexpr INT32 kOneOfValue = 0x1000A;
inline constexpr INT32 kOneOfPrompt = 0x1000B;
inline constexpr INT32 kPasswordValue = 0x1000C;
inline constexpr INT32 kDateValue = 0x1000F;
inline constexpr INT32 kTimeValue = 0x10010;
inline constexpr INT32 kFormHeader = 0x10011;
inline constexpr INT32 kEntryValue = 0x10012;  // numeric and string values
// The container of a form page's question rows.
inline constexpr INT32 kFormRows = 0x1003;
inline constexpr INT32 kMainNode = 0x1100;
}  // namespace node_id
