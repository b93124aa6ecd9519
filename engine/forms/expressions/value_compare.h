// The ordering of two expression values: numbers, booleans, dates and
// times as unsigned 64-bit values, strings by their texts.
#pragma once

#include "engine/forms/expressions/expression_environment.h"

// result < 0, 0 or > 0. EFI_INVALID_PARAMETER for a type of 8 or above, a
// string against a non-string, a string id 0 or a string without text.
EFI_STATUS CompareExpressionValues(const ExpressionValue &left, const ExpressionValue &right,
                                   ExpressionEnvironment &environment, const ExpressionSubject &subject, INTN &result);
