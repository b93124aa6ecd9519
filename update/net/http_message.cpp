// Composing requests and taking responses apart.
#include "update/net/http_message.h"

#include <string_view>

#include "platform/memory.h"
#include "platform/pool.h"

namespace {

constexpr UINTN kStatusOk = 200;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kContentLength = "content-length:";

bool Append(std::span<CHAR8> out, UINTN &at, std::string_view text) {
  if (at + text.size() + 1 > out.size()) return false;
  for (CHAR8 c : text) out[at++] = c;
  out[at] = '\0';
  return true;
}

CHAR8 Lower(CHAR8 c) { return (c >= 'A' && c <= 'Z') ? static_cast<CHAR8>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != prefix[i]) return false;
  return true;
}

}  // namespace

UINTN ComposeGetRequest(const CHAR8 *host, const CHAR8 *path, std::span<CHAR8> out) {
  if (host == nullptr || path == nullptr || path[0] != '/') return 0;
  const std::string_view hostText(host), pathText(path);
  if (pathText.size() > kHttpPathLimit || hostText.empty()) return 0;
  for (CHAR8 c : hostText)
    if (static_cast<UINT8>(c) <= ' ' || c == 0x7F) return 0;
  UINTN at = 0;
  if (!Append(out, at, "GET ")) return 0;
  for (CHAR8 c : pathText) {
    if (static_cast<UINT8>(c) < ' ' || c == 0x7F) return 0;
    if (!Append(out, at, c == ' ' ? std::string_view("%20") : std::string_view(&c, 1))) return 0;
  }
  const bool fits = Append(out, at, " HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\nHost: ") &&
                    Append(out, at, hostText) && Append(out, at, "\r\nConnection: Keep-Alive\r\n\r\n");
  return fits ? at : 0;
}

HttpResponse::~HttpResponse() {
  FreePoolAndNull(headers_);
  FreePoolAndNull(body_);
}

HttpResponse::State HttpResponse::Fail(EFI_STATUS status) {
  error_ = status;
  FreePoolAndNull(body_);
  state_ = State::Failed;
  return state_;
}

UINT8 *HttpResponse::TakeBody() {
  if (state_ != State::Done) return nullptr;
  UINT8 *body = body_;
  body_ = nullptr;
  return body;
}

void HttpResponse::TakeBodyBytes(std::span<const UINT8> bytes) {
  UINT64 take = bytes.size();
  if (take > total_ - received_) take = total_ - received_;  // more than announced is dropped
  CopyMem(body_ + received_, bytes.data(), take);
  received_ += take;
  if (received_ == total_) state_ = State::Done;
}

HttpResponse::State HttpResponse::Feed(std::span<const UINT8> segment) {
  if (state_ == State::Done || state_ == State::Failed) return state_;
  if (state_ == State::Body) {
    TakeBodyBytes(segment);
    return state_;
  }
  if (headers_ == nullptr) {
    headers_ = static_cast<CHAR8 *>(AllocatePool(kHttpHeaderLimit + 1));
    if (headers_ == nullptr) return Fail(EFI_OUT_OF_RESOURCES);
  }
  // Only the bytes up to the header limit can be headers; the rest waits
  // until the end of the headers is found.
  const UINTN before = headerLength_;
  UINTN take = segment.size();
  if (take > kHttpHeaderLimit - headerLength_) take = kHttpHeaderLimit - headerLength_;
  CopyMem(headers_ + headerLength_, segment.data(), take);
  headerLength_ += take;
  headers_[headerLength_] = '\0';
  const std::string_view text(headers_, headerLength_);
  const size_t end = text.find(kHeaderEnd);
  if (end == std::string_view::npos) {
    if (headerLength_ == kHttpHeaderLimit) return Fail(EFI_BAD_BUFFER_SIZE);
    return state_;
  }
  const UINTN headerBytes = end + kHeaderEnd.size();
  headerLength_ = headerBytes;
  if (ParseHeaders() == State::Failed) return state_;
  state_ = State::Body;
  TakeBodyBytes(segment.subspan(headerBytes - before));
  return state_;
}

HttpResponse::State HttpResponse::ParseHeaders() {
  std::string_view text(headers_, headerLength_);
  // Status line: "HTTP/1.x 200 ...".
  if (text.size() < 12 || text.substr(0, 7) != "HTTP/1." || text[8] != ' ') return Fail(EFI_PROTOCOL_ERROR);
  UINTN code = 0;
  for (size_t i = 9; i < 12; ++i) {
    if (text[i] < '0' || text[i] > '9') return Fail(EFI_PROTOCOL_ERROR);
    code = code * 10 + static_cast<UINTN>(text[i] - '0');
  }
  if (code != kStatusOk) return Fail(EFI_NOT_FOUND);
  bool found = false;
  for (size_t line = text.find("\r\n"); line != std::string_view::npos; line = text.find("\r\n", line + 2)) {
    std::string_view rest = text.substr(line + 2);
    if (!StartsWithNoCase(rest, kContentLength)) continue;
    rest.remove_prefix(kContentLength.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    UINT64 value = 0;
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
      if (value > kHttpBodyLimit) return Fail(EFI_BAD_BUFFER_SIZE);
      value = value * 10 + static_cast<UINT64>(rest[digits] - '0');
      ++digits;
    }
    if (digits == 0 || (digits < rest.size() && rest[digits] != '\r')) return Fail(EFI_PROTOCOL_ERROR);
    if (found && value != total_) return Fail(EFI_PROTOCOL_ERROR);
    total_ = value;
    found = true;
  }
  if (!found || total_ == 0) return Fail(EFI_PROTOCOL_ERROR);
  if (total_ > kHttpBodyLimit) return Fail(EFI_BAD_BUFFER_SIZE);
  body_ = static_cast<UINT8 *>(AllocatePool(total_));
  if (body_ == nullptr) return Fail(EFI_OUT_OF_RESOURCES);
  return state_;
}
