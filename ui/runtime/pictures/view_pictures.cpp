// The image cache as the views' picture source.
#include "ui/runtime/pictures/view_pictures.h"

#include "SkBitmap.h"
#include "platform/strings.h"
#include "ui/runtime/pictures/image_cache.h"
#include "ui/runtime/views/view_image_source.h"

namespace {

ViewImage Of(const SkBitmap *bitmap) {
  // A null bitmap becomes an empty ViewImage; otherwise the view gets the bitmap's own pointer,
  // not a copy of its pixels.
  if (bitmap == nullptr) return {};
  return ViewImage{bitmap, bitmap->width(), bitmap->height()};
}

class CachedViewPictures final : public CViewImageSource {
 public:
  ViewImage LoadByPath(const CHAR16 *path) override {
    CImageCache *cache = GetImageCache();
    if (cache == nullptr || path == nullptr) return {};
    // A path of exactly kMaxImagePathLength characters still fits with its terminator. The length
    // test below must stay ahead of the conversion; a longer path gets the fallback picture, while
    // a null path gets none.
    CHAR8 narrow[kMaxImagePathLength + 2] = {};
    if (StrLen(path) > kMaxImagePathLength) return Of(cache->Fallback());
    UnicodeToAscii(path, narrow, sizeof narrow);
    return Of(cache->LoadByPath(narrow));
  }

  ViewImage LoadById(const EFI_GUID *packageGuid, UINT32 imageId) override {
    CImageCache *cache = GetImageCache();
    return cache == nullptr ? ViewImage{} : Of(cache->LoadById(packageGuid, kAnyImageKind, imageId));
  }

  ViewImage LoadFromMemory(const void *data, UINTN length, INT32 width, INT32 height, const EFI_GUID *key) override {
    CImageCache *cache = GetImageCache();
    if (cache == nullptr) return {};
    return Of(cache->LoadFromMemory(data, length, width, height, key));
  }

 private:
  static constexpr UINT32 kAnyImageKind = 1;
};

}  // namespace

void UseImageCacheForViews() {
  // The static object outlives this call, as the registered pointer needs, and repeated calls
  // register the same one.
  static CachedViewPictures pictures;
  SetViewImageSource(&pictures);
}
