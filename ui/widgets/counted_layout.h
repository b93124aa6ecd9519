// The reference count every layout keeps: it starts with one reference,
// the creator's, and the last Release deletes it.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/views/view.h"

class CCountedLayout : public CLayout {
 public:
  CCountedLayout(const CCountedLayout &) = delete;
  CCountedLayout &operator=(const CCountedLayout &) = delete;

  void AddRef() override { ++refCount_; }
  void Release() override {
    if (--refCount_ == 0) delete this;
  }

 protected:
  CCountedLayout() = default;
  virtual ~CCountedLayout() = default;

 private:
  UINT32 refCount_ = 1;
};
