// A growable stack of expression values in pool memory: room for 100
// cells on the first push, and 100 more whenever it is full.
#pragma once

#include "engine/forms/expressions/expression_value.h"

class ExpressionStack {
 public:
  ExpressionStack() = default;
  ExpressionStack(const ExpressionStack &) = delete;
  ExpressionStack &operator=(const ExpressionStack &) = delete;
  ~ExpressionStack();

  // EFI_OUT_OF_RESOURCES when the stack cannot grow.
  EFI_STATUS Push(const ExpressionValue &value);
  // EFI_ACCESS_DENIED when empty.
  EFI_STATUS Pop(ExpressionValue &value);
  void Clear() { used_ = 0; }
  UINTN Depth() const { return used_; }

 private:
  static constexpr UINTN kGrowth = 100;

  ExpressionValue *cells_ = nullptr;
  UINTN used_ = 0;
  UINTN capacity_ = 0;
};
