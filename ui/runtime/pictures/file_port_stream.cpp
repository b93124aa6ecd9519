#include "ui/runtime/pictures/file_port_stream.h"

size_t FilePortStream::read(void *buffer, size_t size) {
  const size_t remaining = file_->Size - position_;
  if (size > remaining) size = remaining;
  if (buffer == nullptr) {
    // Skipping.
    if (FileSeek(file_, static_cast<INT64>(size), SeekOrigin::Current) != EFI_SUCCESS) return 0;
    position_ += size;
    return size;
  }
  size_t done = 0;
  while (done < size) {
    const UINTN got = FileRead(file_, static_cast<UINT8 *>(buffer) + done, size - done);
    if (got == 0) break;
    done += got;
  }
  position_ += done;
  return done;
}

bool FilePortStream::rewind() {
  if (FileSeek(file_, 0, SeekOrigin::Start) != EFI_SUCCESS) return false;
  position_ = 0;
  return true;
}
