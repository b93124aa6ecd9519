// A simulated volume for host tests: Simple File System and a device path
// on a new handle, over files kept in memory. Only the root directory
// exists; names are taken without their leading backslash.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/firmware/machine.h"

namespace sim {

// Device paths of volumes as a board's firmware gives them.
std::vector<UINT8> UsbVolumePath(int hubs = 0);  // ACPI, PCI, USB port (, USB hub ports), partition
std::vector<UINT8> SataVolumePath();             // ACPI, PCI, SATA, partition

class FileVolume {
 public:
  FileVolume(Machine &machine, std::vector<UINT8> devicePath);
  ~FileVolume();
  FileVolume(const FileVolume &) = delete;
  FileVolume &operator=(const FileVolume &) = delete;

  EFI_HANDLE Handle() const;
  std::map<std::u16string, std::vector<UINT8>> &Files();
  size_t OpenFiles() const;  // file handles not yet closed, the root included
  // The label that File System Info reports (empty by default).
  void SetLabel(std::u16string label);
  // Each Read returns at most this many bytes, as a slow device may.
  void LimitReads(size_t bytes);

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
