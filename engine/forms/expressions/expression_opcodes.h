// The IFR opcodes that expressions are made of are the engine's IFR
// opcodes; this adds what only the evaluators need.
#pragma once

#include "engine/forms/ifr/ifr_opcodes.h"

using ExpressionOpcode = IfrOp;

inline constexpr UINTN kIfrHeaderSize = sizeof(IfrOpHeader);

// The IFR version that VERSION answers.
inline constexpr UINT16 kIfrExpressionVersion = 0x0231;
