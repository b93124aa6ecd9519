/*
 * Frees the delegate with its last reference and passes activations to a non-null owner.
 */
#include "ui/widgets/action_delegate.h"

void CActionDelegate::Release() {
  if (refCount_ == 0) return;
  if (--refCount_ == 0) delete this;
}

void CActionDelegate::Invoke(UINTN value) {
  if (owner_ != nullptr) owner_->OnAction(value);
}
