// Every picture the graphical setup shows, decoded once into a 32-bit ARGB
// bitmap and kept for the driver's lifetime, found by a "file://" path, by
// an image id of the platform's image provider, or by a 16-byte key (the
// name GUID of a firmware-volume file, or a key given to raw pixels). A
// picture that cannot be had is replaced by "file://invalid.png", or by no
// picture when that is missing too. Failures are not remembered.
#pragma once

#include "platform/uefi/types.h"

class SkBitmap;

inline constexpr char kFallbackPicturePath[] = "file://invalid.png";
inline constexpr UINTN kMaxImagePathLength = 255;

class CImageCache {
 public:
  // The picture of a file path; the fallback when it cannot be loaded, as
  // for a path longer than kMaxImagePathLength.
  SkBitmap *LoadByPath(const CHAR8 *path);
  // imageId's low 16 bits name a picture of the provider; the package GUID
  // is not part of the key. Id 0: the firmware-volume file named package.
  // kind is not consulted.
  SkBitmap *LoadById(const EFI_GUID *package, UINT32 kind, UINT32 imageId);
  // Raw 32-bit ARGB pixels (not premultiplied), stored under key. A buffer
  // shorter than the picture leaves it transparent. A bitmap that this
  // replaces stays valid, so a view still showing it draws no freed memory.
  SkBitmap *LoadFromMemory(const void *pixels, UINT64 length, INT32 width, INT32 height, const EFI_GUID *key);

  SkBitmap *Fallback() const { return fallback_; }

  static SkBitmap *DecodeImageFile(const CHAR8 *path);
  static SkBitmap *LoadFromFvFile(const EFI_GUID &fileGuid);
  static SkBitmap *LoadFromProvider(const EFI_GUID *package, UINT16 imageId);

 private:
  friend CImageCache *GetImageCache();
  SkBitmap *fallback_ = nullptr;
};

// The one cache, made on the first call (NULL only when out of memory).
CImageCache *GetImageCache();
