// A simulated volume for host tests: Simple File System and a device path
// on a new handle, over files kept in memory. Files are keyed by their path
// without the leading backslash ("DIR\\A.CAP"); a directory exists when it
// was added or a file lies in it. Directories list "." and ".." (the root
// lists neither), then their entries in name order.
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
  // Each Write stores at most this many bytes and reports that count, as a
  // full volume does.
  void LimitWrites(size_t bytes);
  // Every Write fails with EFI_DEVICE_ERROR and stores nothing.
  void FailWrites(bool fail);
  void AddDirectory(std::u16string path);
  void SetVolumeSize(UINT64 bytes);
  // The modification time that listings and File Info report for a path.
  void SetModificationTime(std::u16string path, const EFI_TIME &time);
  // The stick is pulled: the protocols leave the handle, and files still
  // open answer EFI_NO_MEDIA.
  void Remove();

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
