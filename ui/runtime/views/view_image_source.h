// Where views get their pictures: the image cache registers itself here.
// With no source every load fails, which leaves a view without a picture.
#pragma once

#include "platform/uefi/types.h"

class SkBitmap;

// A loaded picture. The source keeps the bitmap; callers never free it.
struct ViewImage {
  const SkBitmap *Bitmap = nullptr;
  INT32 Width = 0;
  INT32 Height = 0;
};

class CViewImageSource {
 public:
  // A "file://" path.
  virtual ViewImage LoadByPath(const CHAR16 *path) = 0;
  virtual ViewImage LoadById(const EFI_GUID *packageGuid, UINT32 imageId) = 0;
  // Encoded picture bytes, decoded at width x height when the format
  // scales; key names the picture in the cache.
  virtual ViewImage LoadFromMemory(const void *data, UINTN length, INT32 width, INT32 height, const EFI_GUID *key) = 0;

 protected:
  ~CViewImageSource() = default;
};

void SetViewImageSource(CViewImageSource *source);
CViewImageSource *GetViewImageSource();
