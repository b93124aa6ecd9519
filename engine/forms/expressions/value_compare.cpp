#include "engine/forms/expressions/value_compare.h"

#include "platform/pool.h"

EFI_STATUS CompareExpressionValues(const ExpressionValue &left, const ExpressionValue &right,
                                   ExpressionEnvironment &environment, const ExpressionSubject &subject, INTN &result) {
  if (left.Type >= ExpressionType::Other || right.Type >= ExpressionType::Other) return EFI_INVALID_PARAMETER;
  if (!left.IsString() && !right.IsString()) {
    const UINT64 a = left.U64();
    const UINT64 b = right.U64();
    result = a < b ? -1 : (a > b ? 1 : 0);
    return EFI_SUCCESS;
  }
  if (!left.IsString() || !right.IsString()) return EFI_INVALID_PARAMETER;
  if (left.StringId() == 0 || right.StringId() == 0) return EFI_INVALID_PARAMETER;
  if (left.StringId() == right.StringId()) {
    result = 0;
    return EFI_SUCCESS;
  }
  PoolPtr<CHAR16> a(environment.StringText(subject, left.StringId()));
  PoolPtr<CHAR16> b(environment.StringText(subject, right.StringId()));
  if (!a || !b) return EFI_INVALID_PARAMETER;
  UINTN i = 0;
  while (a[i] != 0 && a[i] == b[i]) ++i;
  result = static_cast<INTN>(a[i]) - static_cast<INTN>(b[i]);
  return EFI_SUCCESS;
}
