// A small counted object through which a widget routes an activation to
// the routine of its owner: a button to its own event routine, an option
// row to the list that holds it. The owner outlives the delegate's use:
// it drops its reference in its destructor.
#pragma once

#include "platform/uefi/types.h"

class CActionTarget {
 public:
  virtual void OnAction(UINTN value) = 0;

 protected:
  ~CActionTarget() = default;
};

class CActionDelegate {
 public:
  // Starts with one reference, the creator's.
  explicit CActionDelegate(CActionTarget *owner) : owner_(owner) {}
  CActionDelegate(const CActionDelegate &) = delete;
  CActionDelegate &operator=(const CActionDelegate &) = delete;

  void AddRef() { ++refCount_; }
  void Release();
  void Invoke(UINTN value);

  CActionTarget *GetOwner() const { return owner_; }
  UINT32 GetRefCount() const { return refCount_; }

 private:
  ~CActionDelegate() = default;

  CActionTarget *owner_ = nullptr;
  UINT32 refCount_ = 1;
};
