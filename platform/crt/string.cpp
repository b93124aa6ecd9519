// The C library's memory and string functions. This file is compiled
// without loop-to-library-call rewriting, so none of these calls itself.
// The C library headers are left out: their C++ overloads of strchr and
// friends would clash with these definitions.
#include <stddef.h>

extern "C" {

void *memcpy(void *destination, const void *source, size_t length) noexcept {
  void *result = destination;
  __asm__ volatile("rep movsb" : "+D"(destination), "+S"(source), "+c"(length) : : "memory");
  return result;
}

void *memmove(void *destination, const void *source, size_t length) noexcept {
  auto *to = static_cast<unsigned char *>(destination);
  auto *from = static_cast<const unsigned char *>(source);
  if (to <= from || to >= from + length) return memcpy(destination, source, length);
  // Overlapping with the destination above: copy from the end down.
  to += length - 1;
  from += length - 1;
  __asm__ volatile("std; rep movsb; cld" : "+D"(to), "+S"(from), "+c"(length) : : "memory");
  return destination;
}

void *memset(void *buffer, int value, size_t length) noexcept {
  void *result = buffer;
  __asm__ volatile("rep stosb" : "+D"(buffer), "+c"(length) : "a"(value) : "memory");
  return result;
}

int memcmp(const void *a, const void *b, size_t length) noexcept {
  const auto *left = static_cast<const unsigned char *>(a);
  const auto *right = static_cast<const unsigned char *>(b);
  for (size_t i = 0; i < length; ++i) {
    if (left[i] != right[i]) return left[i] - right[i];
  }
  return 0;
}

void *memchr(const void *buffer, int value, size_t length) noexcept {
  const auto *bytes = static_cast<const unsigned char *>(buffer);
  for (size_t i = 0; i < length; ++i) {
    if (bytes[i] == static_cast<unsigned char>(value)) return const_cast<unsigned char *>(bytes + i);
  }
  return nullptr;
}

size_t strlen(const char *text) noexcept {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

size_t strnlen(const char *text, size_t limit) noexcept {
  size_t length = 0;
  while (length < limit && text[length] != '\0') ++length;
  return length;
}

int strcmp(const char *a, const char *b) noexcept {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

int strncmp(const char *a, const char *b, size_t limit) noexcept {
  for (size_t i = 0; i < limit; ++i) {
    if (a[i] != b[i] || a[i] == '\0') return static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
  }
  return 0;
}

char *strcpy(char *destination, const char *source) noexcept {
  char *to = destination;
  while ((*to++ = *source++) != '\0') {
  }
  return destination;
}

char *strncpy(char *destination, const char *source, size_t limit) noexcept {
  size_t i = 0;
  for (; i < limit && source[i] != '\0'; ++i) destination[i] = source[i];
  for (; i < limit; ++i) destination[i] = '\0';
  return destination;
}

char *strchr(const char *text, int character) noexcept {
  for (;; ++text) {
    if (*text == static_cast<char>(character)) return const_cast<char *>(text);
    if (*text == '\0') return nullptr;
  }
}

char *strrchr(const char *text, int character) noexcept {
  const char *found = nullptr;
  for (;; ++text) {
    if (*text == static_cast<char>(character)) found = text;
    if (*text == '\0') return const_cast<char *>(found);
  }
}

char *strstr(const char *text, const char *pattern) noexcept {
  const size_t length = strlen(pattern);
  if (length == 0) return const_cast<char *>(text);
  for (; *text != '\0'; ++text) {
    if (*text == *pattern && strncmp(text, pattern, length) == 0) return const_cast<char *>(text);
  }
  return nullptr;
}

int tolower(int character) noexcept { return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character; }

int toupper(int character) noexcept { return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character; }

}  // extern "C"
