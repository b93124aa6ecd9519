// The C++ runtime of the image: operator new and delete over zero-filled
// pool memory, functions registered to run at unload, pure virtual calls, and
// the standard library's error paths, which with exceptions off can only
// stop.
#include <bits/functexcept.h>

#include <new>

#include "platform/crt/at_exit.h"
#include "platform/crt/fatal.h"
#include "platform/crt/heap.h"

namespace {

// Functions registered with atexit, run in reverse when the image is
// unloaded.
struct Destructor {
  void (*Function)(void *) = nullptr;
  void *Argument = nullptr;
};

constexpr int kMaxDestructors = 256;
Destructor gDestructors[kMaxDestructors];
int gDestructorCount = 0;

int Register(void (*function)(void *), void *argument) {
  if (gDestructorCount == kMaxDestructors) return -1;
  gDestructors[gDestructorCount++] = Destructor{function, argument};
  return 0;
}

void CallWithoutArgument(void *function) { reinterpret_cast<void (*)()>(function)(); }

void *New(size_t size, size_t alignment) {
  void *block = CrtAllocate(size == 0 ? 1 : size, alignment, true);
  if (block == nullptr) CrtFatal("out of memory in operator new");
  return block;
}

void *NewOrNull(size_t size, size_t alignment) { return CrtAllocate(size == 0 ? 1 : size, alignment, true); }

}  // namespace

void RunAtExitHandlers() {
  while (gDestructorCount > 0) {
    const Destructor destructor = gDestructors[--gDestructorCount];
    destructor.Function(destructor.Argument);
  }
}

extern "C" {

void *__dso_handle = &__dso_handle;

int __cxa_atexit(void (*function)(void *), void *argument, void *) { return Register(function, argument); }

int atexit(void (*function)()) noexcept { return Register(CallWithoutArgument, reinterpret_cast<void *>(function)); }

void __cxa_pure_virtual() { CrtFatal("pure virtual function called"); }
void __cxa_deleted_virtual() { CrtFatal("deleted virtual function called"); }

}  // extern "C"

// The tag object of the non-throwing forms, which the C++ library would
// otherwise define.
namespace std {
const nothrow_t nothrow{};
}  // namespace std

void *operator new(size_t size) { return New(size, kCrtDefaultAlignment); }
void *operator new[](size_t size) { return New(size, kCrtDefaultAlignment); }
void *operator new(size_t size, const std::nothrow_t &) noexcept { return NewOrNull(size, kCrtDefaultAlignment); }
void *operator new[](size_t size, const std::nothrow_t &) noexcept { return NewOrNull(size, kCrtDefaultAlignment); }
void *operator new(size_t size, std::align_val_t alignment) { return New(size, static_cast<size_t>(alignment)); }
void *operator new[](size_t size, std::align_val_t alignment) { return New(size, static_cast<size_t>(alignment)); }
void *operator new(size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
  return NewOrNull(size, static_cast<size_t>(alignment));
}
void *operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
  return NewOrNull(size, static_cast<size_t>(alignment));
}

void operator delete(void *block) noexcept { CrtFree(block); }
void operator delete[](void *block) noexcept { CrtFree(block); }
void operator delete(void *block, size_t) noexcept { CrtFree(block); }
void operator delete[](void *block, size_t) noexcept { CrtFree(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { CrtFree(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { CrtFree(block); }
void operator delete(void *block, std::align_val_t) noexcept { CrtFree(block); }
void operator delete[](void *block, std::align_val_t) noexcept { CrtFree(block); }
void operator delete(void *block, size_t, std::align_val_t) noexcept { CrtFree(block); }
void operator delete[](void *block, size_t, std::align_val_t) noexcept { CrtFree(block); }
void operator delete(void *block, std::align_val_t, const std::nothrow_t &) noexcept { CrtFree(block); }
void operator delete[](void *block, std::align_val_t, const std::nothrow_t &) noexcept { CrtFree(block); }

namespace std {

void __throw_bad_exception() { CrtFatal("bad exception"); }
void __throw_bad_alloc() { CrtFatal("bad allocation"); }
void __throw_bad_array_new_length() { CrtFatal("bad array length"); }
void __throw_bad_cast() { CrtFatal("bad cast"); }
void __throw_bad_typeid() { CrtFatal("bad typeid"); }
void __throw_logic_error(const char *what) { CrtFatal(what); }
void __throw_domain_error(const char *what) { CrtFatal(what); }
void __throw_invalid_argument(const char *what) { CrtFatal(what); }
void __throw_length_error(const char *what) { CrtFatal(what); }
void __throw_out_of_range(const char *what) { CrtFatal(what); }
void __throw_out_of_range_fmt(const char *what, ...) { CrtFatal(what); }
void __throw_runtime_error(const char *what) { CrtFatal(what); }
void __throw_range_error(const char *what) { CrtFatal(what); }
void __throw_overflow_error(const char *what) { CrtFatal(what); }
void __throw_underflow_error(const char *what) { CrtFatal(what); }
void __throw_system_error(int) { CrtFatal("system error"); }
void __throw_future_error(int) { CrtFatal("future error"); }
void __throw_bad_function_call() { CrtFatal("bad function call"); }

}  // namespace std
