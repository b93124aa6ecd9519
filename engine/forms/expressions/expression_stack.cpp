#include "engine/forms/expressions/expression_stack.h"

#include "platform/memory.h"
#include "platform/pool.h"

ExpressionStack::~ExpressionStack() { FreePoolAndNull(cells_); }

EFI_STATUS ExpressionStack::Push(const ExpressionValue &value) {
  if (used_ == capacity_) {
    const UINTN capacity = used_ + kGrowth;
    auto *cells = static_cast<ExpressionValue *>(AllocatePool(capacity * sizeof(ExpressionValue)));
    if (cells == nullptr) return EFI_OUT_OF_RESOURCES;
    if (used_ != 0) CopyMem(cells, cells_, used_ * sizeof(ExpressionValue));
    FreePoolAndNull(cells_);
    cells_ = cells;
    capacity_ = capacity;
  }
  CopyMem(&cells_[used_++], &value, sizeof(ExpressionValue));
  return EFI_SUCCESS;
}

EFI_STATUS ExpressionStack::Pop(ExpressionValue &value) {
  if (used_ == 0) return EFI_ACCESS_DENIED;
  CopyMem(&value, &cells_[--used_], sizeof(ExpressionValue));
  return EFI_SUCCESS;
}
