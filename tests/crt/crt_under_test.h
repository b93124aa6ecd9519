// The firmware C runtime's functions under the names the test build gives
// them (Crt_<name>), beside the host C library's originals.
#pragma once

#include <cstdarg>
#include <cstddef>

extern "C" {
// Returns the length of the full text without its terminator, even when the buffer is too small,
// so a null buffer with size 0 measures.
int Crt_snprintf(char *buffer, size_t size, const char *format, ...);
int Crt_vsnprintf(char *buffer, size_t size, const char *format, va_list arguments);

double Crt_fabs(double);
// C linkage allows no overloads, so the float forms need names of their own.
double Crt_copysign(double, double);
float Crt_copysignf(float, float);
double Crt_sqrt(double);
float Crt_sqrtf(float);
double Crt_floor(double);
double Crt_ceil(double);
double Crt_trunc(double);
float Crt_floorf(float);
float Crt_ceilf(float);
float Crt_truncf(float);
double Crt_fmod(double, double);
double Crt_sin(double);
double Crt_cos(double);
double Crt_tan(double);
double Crt_atan2(double, double);
double Crt_acos(double);
double Crt_asin(double);
double Crt_log2(double);
double Crt_log(double);
double Crt_exp(double);
double Crt_pow(double, double);
float Crt_powf(float, float);
float Crt_nextafterf(float, float);

// The comparison returns a negative, zero or positive value; equal elements may end up in either
// order.
void Crt_qsort(void *base, size_t count, size_t size, int (*compare)(const void *, const void *));

// The attribute tells the compiler that control can come back here a second time, so it must not
// assume that registers and stack slots survive as after a plain call.
int Crt_setjmp(long *buffer) __attribute__((returns_twice));
// The function that called setjmp must still be running, since its frame is resumed.
[[noreturn]] void Crt_longjmp(long *buffer, int value);

// The ranges must not overlap here; memmove takes those that do.
void *Crt_memcpy(void *, const void *, size_t);
void *Crt_memmove(void *, const void *, size_t);
void *Crt_memset(void *, int, size_t);
int Crt_memcmp(const void *, const void *, size_t);
void *Crt_memchr(const void *, int, size_t);
size_t Crt_strlen(const char *);
int Crt_strcmp(const char *, const char *);
int Crt_strncmp(const char *, const char *, size_t);
char *Crt_strncpy(char *, const char *, size_t);
char *Crt_strchr(const char *, int);
char *Crt_strrchr(const char *, int);
char *Crt_strstr(const char *, const char *);
}
