// Helpers of the HTTP and unpacking tests: fixture files and the responses
// a web server sends.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/uefi/types.h"

inline std::vector<UINT8> ReadFixture(const std::string &name) {
  std::ifstream file(std::string(FOYER_FIXTURES) + "/" + name, std::ios::binary);
  return std::vector<UINT8>(std::istreambuf_iterator<char>(file), {});
}

inline std::string AsText(const std::vector<UINT8> &bytes) { return std::string(bytes.begin(), bytes.end()); }

// A 200 response with the headers a web server sends in front of a file.
inline std::string OkResponse(const std::string &body, const std::string &lengthHeader = "Content-Length") {
  return "HTTP/1.1 200 OK\r\nServer: test\r\nContent-Type: application/octet-stream\r\n" + lengthHeader + ": " +
         std::to_string(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body;
}
