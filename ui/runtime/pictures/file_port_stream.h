// A stream of the drawing library over a file of the file port: reads
// continue until the device has delivered what was asked or stops.
#pragma once

#include "SkStream.h"
#include "ui/runtime/files/file_stream.h"

class FilePortStream final : public SkStream {
 public:
  // Takes the open file; it is closed with the stream.
  explicit FilePortStream(FileStream *file) : file_(file) {}
  ~FilePortStream() override { FileClose(file_); }

  size_t read(void *buffer, size_t size) override;
  bool isAtEnd() const override { return position_ >= file_->Size; }
  bool rewind() override;
  bool hasLength() const override { return true; }
  size_t getLength() const override { return file_->Size; }

 private:
  FileStream *file_ = nullptr;
  size_t position_ = 0;
};
