// What the driver's start-up tests share: the driver's file in the test
// volume, the built files read whole, and a power-on in a process of its
// own (the driver's globals live for one power-on).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/uefi/types.h"

namespace driver_start {

inline constexpr EFI_GUID kDriverFile = {0x0187151E, 0xBBE5, 0x4CD7, {0xA0, 0x54, 0x5E, 0x45, 0x52, 0xFA, 0x8C, 0x96}};

inline std::vector<UINT8> ReadFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs body in a child process; its exit status, the number of problems
// the child printed, is the result (255 when it did not exit).
inline int InFreshProcess(const std::function<int()> &body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

}  // namespace driver_start
