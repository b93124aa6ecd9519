// A counted reference to a view, controller or listener: AddRef on taking,
// Release on letting go. Dispatch holds one across a handler so that a
// handler that removes its own view does not free it under the caller.
#pragma once

#include <utility>

template <typename T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T *object) : object_(object) {
    if (object_ != nullptr) object_->AddRef();
  }
  Ref(const Ref &other) : Ref(other.object_) {}
  Ref(Ref &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref &operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() { reset(); }

  // Takes over a reference that the caller already holds.
  static Ref Adopt(T *object) {
    Ref ref;
    ref.object_ = object;
    return ref;
  }

  T *get() const { return object_; }
  T *operator->() const { return object_; }
  T &operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  void reset() {
    if (object_ != nullptr) std::exchange(object_, nullptr)->Release();
  }

 private:
  T *object_ = nullptr;
};
