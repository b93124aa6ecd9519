// C library calls that the libraries link against but that never do
// anything in firmware: files, memory mapping, semaphores (taken only under
// contention, and the image runs one thread) and the console streams. Each
// fails the way its caller checks for.
#include <stddef.h>

namespace {

constexpr int kNoSystem = 38;  // ENOSYS
constexpr int kEndOfFile = -1;

int gErrno = 0;

int Fail() {
  gErrno = kNoSystem;
  return -1;
}

}  // namespace

struct _IO_FILE;
struct stat;
union sem_t;

extern "C" {

_IO_FILE *stderr = nullptr;
_IO_FILE *stdout = nullptr;

int *__errno_location() noexcept { return &gErrno; }

_IO_FILE *fopen(const char *, const char *) {
  gErrno = kNoSystem;
  return nullptr;
}
int fclose(_IO_FILE *) { return kEndOfFile; }
size_t fread(void *, size_t, size_t, _IO_FILE *) { return 0; }
size_t fwrite(const void *, size_t, size_t, _IO_FILE *) { return 0; }
int fflush(_IO_FILE *) { return kEndOfFile; }
int fseek(_IO_FILE *, long, int) { return Fail(); }
long ftell(_IO_FILE *) { return Fail(); }
void rewind(_IO_FILE *) {}
int feof(_IO_FILE *) noexcept { return 1; }
int ferror(_IO_FILE *) noexcept { return 1; }
int fileno(_IO_FILE *) noexcept { return Fail(); }
int fstat(int, struct stat *) noexcept { return Fail(); }
int fprintf(_IO_FILE *, const char *, ...) { return -1; }
int vfprintf(_IO_FILE *, const char *, __builtin_va_list) { return -1; }
int fputs(const char *, _IO_FILE *) { return kEndOfFile; }
int fputc(int, _IO_FILE *) { return kEndOfFile; }
int putchar(int) { return kEndOfFile; }
int puts(const char *) { return kEndOfFile; }

void *mmap(void *, size_t, int, int, int, long) noexcept {
  gErrno = kNoSystem;
  return reinterpret_cast<void *>(-1);  // MAP_FAILED
}
int munmap(void *, size_t) noexcept { return Fail(); }

int sem_init(sem_t *, int, unsigned) noexcept { return 0; }
int sem_destroy(sem_t *) noexcept { return 0; }
int sem_post(sem_t *) noexcept { return 0; }
int sem_wait(sem_t *) { return Fail(); }

char *getenv(const char *) noexcept { return nullptr; }

}  // extern "C"
