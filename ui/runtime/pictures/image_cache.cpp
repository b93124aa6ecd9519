// The three tables of the image cache, and the sources behind them.
#include "ui/runtime/pictures/image_cache.h"

#include <memory>
#include <new>

#include "SkBitmap.h"
#include "SkColorPriv.h"
#include "SkStream.h"
#include "engine/forms/fv_section.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/image.h"
#include "platform/uefi/protocols/image_provider.h"
#include "ui/runtime/files/file_stream.h"
#include "ui/runtime/pictures/file_port_stream.h"
#include "ui/runtime/pictures/image_decoder.h"

// The tables and entries live on the C runtime's heap (boot-services pool
// in the driver), like the bitmaps they point to; an entry that cannot be
// added is simply not cached.
#define uthash_malloc(size) ::operator new(size, std::nothrow)
#define uthash_free(pointer, size) ::operator delete(pointer)
#define HASH_NONFATAL_OOM 1
#include "uthash.h"

namespace {

struct ImagePathEntry {
  char Path[kMaxImagePathLength + 1] = {};
  SkBitmap *Bitmap = nullptr;
  UT_hash_handle hh;
};

struct ImageIdEntry {
  UINT32 Id = 0;
  SkBitmap *Bitmap = nullptr;
  UT_hash_handle hh;
};

struct ImageKeyEntry {
  EFI_GUID Key{};
  SkBitmap *Bitmap = nullptr;
  UT_hash_handle hh;
};

// A bitmap replaced by LoadFromMemory, kept so that no view is left
// pointing at freed memory.
struct RetiredBitmap {
  SkBitmap *Bitmap = nullptr;
  RetiredBitmap *Next = nullptr;
};

ImagePathEntry *gImagesByPath = nullptr;
ImageIdEntry *gImagesById = nullptr;
ImageKeyEntry *gImagesByKey = nullptr;
RetiredBitmap *gRetiredBitmaps = nullptr;
CImageCache *gImageCache = nullptr;

template <typename Entry>
Entry *NewEntry() {
  return new (std::nothrow) Entry();
}

// The common tail of the sources: pick a decoder and decode all pixels.
SkBitmap *DecodeStream(SkStream *stream) {
  std::unique_ptr<CImageDecoder> decoder(CreateImageDecoder(stream));
  if (!decoder) return nullptr;
  auto bitmap = std::make_unique<SkBitmap>();
  if (!decoder->Decode(stream, bitmap.get(), DecodeMode::Pixels) || bitmap->getPixels() == nullptr) return nullptr;
  return bitmap.release();
}

SkBitmap *DecodeBytes(const void *data, UINTN size) {
  if (data == nullptr || size == 0) return nullptr;
  SkMemoryStream stream(data, size, false);
  return DecodeStream(&stream);
}

}  // namespace

CImageCache *GetImageCache() {
  if (gImageCache == nullptr) {
    gImageCache = new (std::nothrow) CImageCache();
    if (gImageCache == nullptr) return nullptr;
    gImageCache->fallback_ = CImageCache::DecodeImageFile(kFallbackPicturePath);
  }
  return gImageCache;
}

SkBitmap *CImageCache::DecodeImageFile(const CHAR8 *path) {
  FileStream *file = FileOpenForRead(path);
  if (file == nullptr) return nullptr;
  FilePortStream stream(file);
  return DecodeStream(&stream);
}

SkBitmap *CImageCache::LoadFromFvFile(const EFI_GUID &fileGuid) {
  PoolPtr<EFI_HANDLE> handles;
  UINTN count = 0;
  if (gBS->LocateHandleBuffer(ByProtocol, &gEfiFirmwareVolume2ProtocolGuid, nullptr, &count, handles.out()) !=
      EFI_SUCCESS)
    return nullptr;
  void *section = nullptr;
  UINTN size = 0;
  if (ReadFvFileSection(fileGuid, &section, &size, count, std::move(handles)) != EFI_SUCCESS) {
    FreePoolAndNull(section);
    return nullptr;
  }
  PoolPtr<UINT8> owned(static_cast<UINT8 *>(section));
  return DecodeBytes(owned.get(), size);
}

SkBitmap *CImageCache::LoadFromProvider(const EFI_GUID *package, UINT16 imageId) {
  IMAGE_PROVIDER_PROTOCOL *provider = nullptr;
  if (gBS->LocateProtocol(&gImageProviderProtocolGuid, nullptr, reinterpret_cast<void **>(&provider)) != EFI_SUCCESS ||
      provider == nullptr)
    return nullptr;
  const void *data = nullptr;
  UINT64 size = 0;
  EFI_STATUS status = EFI_NOT_FOUND;
  if (imageId >= kFirstSetImageId && imageId < kFirstSetImageId + kSetImageCount) {
    status = provider->GetSetImage(provider, package, imageId, kImageSetKind, imageId - kFirstSetImageId, &data, &size);
  } else if (imageId >= kSecondSetImageId && imageId < kSecondSetImageId + kSetImageCount) {
    status =
        provider->GetSetImage(provider, package, imageId, kImageSetKind, imageId - kSecondSetImageId, &data, &size);
  } else {
    status = provider->GetImage(provider, package, imageId, &data, &size);
  }
  if (status != EFI_SUCCESS || data == nullptr || size == 0) return nullptr;
  // The bytes stay the provider's.
  return DecodeBytes(data, static_cast<UINTN>(size));
}

SkBitmap *CImageCache::LoadByPath(const CHAR8 *path) {
  if (path == nullptr) return fallback_;
  const UINTN length = AsciiStrLen(path);
  if (length > kMaxImagePathLength) return fallback_;
  ImagePathEntry *entry = nullptr;
  HASH_FIND(hh, gImagesByPath, path, length, entry);
  if (entry != nullptr) return entry->Bitmap;
  SkBitmap *bitmap = DecodeImageFile(path);
  if (bitmap == nullptr) return fallback_;
  entry = NewEntry<ImagePathEntry>();
  if (entry == nullptr) return bitmap;  // shown, though not kept for next time
  CopyMem(entry->Path, path, length);
  entry->Bitmap = bitmap;
  HASH_ADD(hh, gImagesByPath, Path, length, entry);
  return bitmap;
}

SkBitmap *CImageCache::LoadById(const EFI_GUID *package, UINT32 kind, UINT32 imageId) {
  const UINT16 id = static_cast<UINT16>(imageId);
  if (id != 0) {
    const UINT32 key = id;
    ImageIdEntry *entry = nullptr;
    HASH_FIND(hh, gImagesById, &key, sizeof key, entry);
    if (entry != nullptr) return entry->Bitmap;
    SkBitmap *bitmap = LoadFromProvider(package, id);
    if (bitmap == nullptr) return fallback_;
    entry = NewEntry<ImageIdEntry>();
    if (entry == nullptr) return bitmap;
    entry->Id = key;
    entry->Bitmap = bitmap;
    HASH_ADD(hh, gImagesById, Id, sizeof entry->Id, entry);
    return bitmap;
  }
  if (package == nullptr) return fallback_;
  ImageKeyEntry *entry = nullptr;
  HASH_FIND(hh, gImagesByKey, package, sizeof(EFI_GUID), entry);
  if (entry != nullptr) return entry->Bitmap;
  SkBitmap *bitmap = LoadFromFvFile(*package);
  if (bitmap == nullptr) return fallback_;
  entry = NewEntry<ImageKeyEntry>();
  if (entry == nullptr) return bitmap;
  entry->Key = *package;
  entry->Bitmap = bitmap;
  HASH_ADD(hh, gImagesByKey, Key, sizeof(EFI_GUID), entry);
  return bitmap;
}

SkBitmap *CImageCache::LoadFromMemory(const void *pixels, UINT64 length, INT32 width, INT32 height,
                                      const EFI_GUID *key) {
  if (pixels == nullptr || length == 0 || key == nullptr || width <= 0 || height <= 0 ||
      static_cast<UINT64>(width) * static_cast<UINT64>(height) > kMaxDecodedPixels)
    return fallback_;
  auto bitmap = std::make_unique<SkBitmap>();
  if (!bitmap->tryAllocPixels(SkImageInfo::MakeN32Premul(width, height))) return fallback_;
  bitmap->eraseColor(SK_ColorTRANSPARENT);
  const UINT64 rowBytes = 4ull * static_cast<UINT64>(width);
  if (length >= rowBytes * static_cast<UINT64>(height)) {
    const auto *source = static_cast<const UINT32 *>(pixels);
    for (INT32 y = 0; y < height; ++y) {
      uint32_t *row = bitmap->getAddr32(0, y);
      for (INT32 x = 0; x < width; ++x) {
        const UINT32 argb = source[static_cast<UINT64>(y) * static_cast<UINT64>(width) + static_cast<UINT64>(x)];
        row[x] = SkPreMultiplyARGB(argb >> 24, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
      }
    }
  }
  ImageKeyEntry *entry = nullptr;
  HASH_FIND(hh, gImagesByKey, key, sizeof(EFI_GUID), entry);
  if (entry != nullptr) {
    auto *retired = NewEntry<RetiredBitmap>();
    if (retired == nullptr) return fallback_;
    retired->Bitmap = entry->Bitmap;
    retired->Next = gRetiredBitmaps;
    gRetiredBitmaps = retired;
    entry->Bitmap = bitmap.release();
    return entry->Bitmap;
  }
  entry = NewEntry<ImageKeyEntry>();
  if (entry == nullptr) return bitmap.release();
  entry->Key = *key;
  entry->Bitmap = bitmap.release();
  HASH_ADD(hh, gImagesByKey, Key, sizeof(EFI_GUID), entry);
  return entry->Bitmap;
}
