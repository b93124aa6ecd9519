#include "ui/runtime/pictures/png_data_check.h"

#include "platform/byte_reader.h"
#include "png.h"

namespace {

constexpr UINTN kSignatureSize = 8;
constexpr UINT32 kEndChunk = 0x49454E44;  // "IEND"
constexpr UINTN kChunkCrcSize = 4;

struct Source {
  std::span<const UINT8> File;
  size_t At = 0;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t length) {
  auto *source = static_cast<Source *>(png_get_io_ptr(png));
  if (length > source->File.size() - source->At) png_error(png, "truncated");
  for (png_size_t i = 0; i < length; ++i) out[i] = source->File[source->At + i];
  source->At += length;
}

// A damaged file is an answer here, not a message: back to the check's
// jump point without a word.
void GiveUp(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// Reads every row into one row of scratch. Only plain data lives across
// the PNG library's long jump back here: the row is freed after it.
bool ReadAllRows(png_structp png, png_infop info, png_bytep volatile *row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info)));
  const png_uint_32 height = png_get_image_height(png, info);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, *row, nullptr);
  }
  png_read_end(png, info);
  return true;
}

}  // namespace

bool PngChunksLieInside(std::span<const UINT8> file) {
  ByteReader in(file);
  in.Skip(kSignatureSize);
  while (in.Ok()) {
    const UINT32 length = in.U32BigEndian();
    const UINT32 type = in.U32BigEndian();
    if (!in.Ok() || length > in.Remaining() || in.Remaining() - length < kChunkCrcSize) return false;
    in.Skip(length + kChunkCrcSize);
    if (type == kEndChunk) return true;
  }
  return false;
}

bool PngDataReadsWhole(std::span<const UINT8> file) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, GiveUp, Ignore);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  Source source{file};
  png_set_read_fn(png, &source, ReadFromSource);
  png_bytep volatile row = nullptr;
  const bool whole = ReadAllRows(png, info, &row);
  png_free(png, row);
  png_destroy_read_struct(&png, &info, nullptr);
  return whole;
}
