#include "engine/forms/expressions/expression_value.h"

ExpressionValue ExpressionValue::Number(ExpressionType type, UINT64 number) {
  ExpressionValue value;
  value.Type = type;
  value.SetU64(number);
  return value;
}

UINT64 ExpressionValue::U64() const {
  UINT64 number = 0;
  for (UINTN i = 0; i < sizeof(UINT64); ++i) number |= static_cast<UINT64>(Value[i]) << (8 * i);
  return number;
}

void ExpressionValue::SetU64(UINT64 number) {
  for (UINTN i = 0; i < sizeof(UINT64); ++i) Value[i] = static_cast<UINT8>(number >> (8 * i));
}

UINTN ExpressionTypeWidth(ExpressionType type) {
  switch (type) {
    case ExpressionType::Uint8:
    case ExpressionType::Boolean:
      return 1;
    case ExpressionType::Uint16:
    case ExpressionType::String:
      return 2;
    case ExpressionType::Uint32:
    case ExpressionType::Date:
      return 4;
    case ExpressionType::Uint64:
      return 8;
    case ExpressionType::Time:
      return 3;
    default:
      return 0;
  }
}
