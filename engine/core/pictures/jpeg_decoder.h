// Baseline JPEG files (8-bit Y, Cb, Cr; chroma at 1x1, luma at 1x1 or 2x2)
// to a buffer of Graphics Output BLT pixels.
#pragma once

#include "engine/core/pictures/jpeg_huffman.h"
#include "engine/core/pictures/jpeg_markers.h"
#include "platform/uefi/protocols/graphics.h"
#include "platform/uefi/types.h"

// The picture is decoded on a grid of whole 16 x 16 blocks, so the buffer
// needed holds width and height each rounded up to a multiple of 16 (x 4
// bytes). *blt NULL: a pool buffer is allocated; else *blt is the caller's
// buffer of *bltSize bytes, and EFI_BUFFER_TOO_SMALL sets *bltSize to the
// size needed and changes nothing else. On success the buffer holds the
// width x height picture row after row from its start, and *bltSize, *height
// and *width describe it; *widthScratch receives the width. EFI_UNSUPPORTED
// for any file this does not decode: other frame types or sampling, restart
// intervals, damaged or truncated data, 2^30 padded pixels or more.
EFI_STATUS ConvertJpegToBltBuffer(const void *image, UINTN imageSize, EFI_GRAPHICS_OUTPUT_BLT_PIXEL **blt,
                                  UINTN *bltSize, UINTN *height, UINT32 *widthScratch, UINTN *width);

// The state of one decoding.
struct JpegDecoder {
  JpegPicture Picture;
  INT16 Prediction[kJpegComponents] = {};  // the DC values of Y, Cb, Cr
  JpegBitReader Bits;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *Output = nullptr;
  UINTN RowLength = 0;  // pixels
  UINTN RowCount = 0;
};

using JpegBlock = INT16[kJpegBlockValues];

// Decodes the parsed picture into decoder.Output. False when the entropy
// data is damaged or does not end at the end of the image.
bool DecodeJpegImage(JpegDecoder &decoder);
// The MCU at column mcuX, row mcuY of the MCU grid.
bool DecodeJpegMcu(JpegDecoder &decoder, UINTN mcuX, UINTN mcuY);
// One block of 64 coefficients, dequantised, in natural order, through the
// inverse DCT, to pixel values.
bool DecodeJpegBlock(JpegBitReader &bits, const JpegHuffmanTable &dcTable, const JpegHuffmanTable &acTable,
                     JpegBlock &block, INT16 &dcPrediction, const UINT8 *quantisation, bool levelShift);
// Writes an 8 x 8 block of 0x00RRGGBB colours with its top-left pixel at
// (x, y), leaving out what lies beyond the output's rows and columns.
void StoreJpegBlock(JpegDecoder &decoder, UINTN x, UINTN y, const UINT32 *colours);
