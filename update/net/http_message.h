// The HTTP/1.1 exchange of the updater: composing a GET request, and
// taking a 200 response apart as its segments arrive.
#pragma once

#include <span>

#include "platform/uefi/types.h"

inline constexpr UINTN kHttpRequestLimit = 1024;
inline constexpr UINTN kHttpPathLimit = 127;
inline constexpr UINTN kHttpHeaderLimit = 8192;
inline constexpr UINT64 kHttpBodyLimit = 64ULL * 1024 * 1024;

// Writes the request into out (terminated); returns its length, or 0 when
// the path is not absolute, is too long, or holds a control character.
// Blanks in the path are sent percent-encoded.
UINTN ComposeGetRequest(const CHAR8 *host, const CHAR8 *path, std::span<CHAR8> out);

// Takes the response one segment at a time: gathers the headers (bounded),
// requires status 200 and a positive Content-Length, allocates the body
// once and keeps no more than announced.
class HttpResponse {
 public:
  enum class State { Headers, Body, Done, Failed };

  HttpResponse() = default;
  HttpResponse(const HttpResponse &) = delete;
  HttpResponse &operator=(const HttpResponse &) = delete;
  ~HttpResponse();

  State Feed(std::span<const UINT8> segment);
  State Current() const { return state_; }
  EFI_STATUS Error() const { return error_; }
  bool Started() const { return headerLength_ != 0 || state_ != State::Headers; }
  UINT64 Total() const { return total_; }
  UINT64 Received() const { return received_; }
  // Hands the finished body to the caller (a pool block).
  UINT8 *TakeBody();

 private:
  State Fail(EFI_STATUS status);
  State ParseHeaders();
  void TakeBodyBytes(std::span<const UINT8> bytes);

  State state_ = State::Headers;
  EFI_STATUS error_ = EFI_SUCCESS;
  CHAR8 *headers_ = nullptr;
  UINTN headerLength_ = 0;
  UINT8 *body_ = nullptr;
  UINT64 total_ = 0;
  UINT64 received_ = 0;
};
