// A view's background picture, from whichever image source is registered.
#include "ui/runtime/views/view.h"
#include "ui/runtime/views/view_image_source.h"

namespace {
CViewImageSource *gImageSource = nullptr;
}

void SetViewImageSource(CViewImageSource *source) { gImageSource = source; }

CViewImageSource *GetViewImageSource() { return gImageSource; }

// A failed load gives no bitmap; the size then is 0 x 0 whatever the
// source said, so nothing reads the size of a picture that is not there.
void CView::SetImageByPath(const CHAR16 *path) {
  const ViewImage image = gImageSource != nullptr && path != nullptr ? gImageSource->LoadByPath(path) : ViewImage{};
  SetImage(image.Bitmap, image.Width, image.Height);
}

void CView::SetImageById(const EFI_GUID *packageGuid, UINT32 imageId) {
  const ViewImage image = gImageSource != nullptr ? gImageSource->LoadById(packageGuid, imageId) : ViewImage{};
  SetImage(image.Bitmap, image.Width, image.Height);
}

void CView::SetImageFromMemory(const void *data, UINTN length, const EFI_GUID *key) {
  const ViewImage image = gImageSource != nullptr && data != nullptr && length != 0
                              ? gImageSource->LoadFromMemory(data, length, width_, height_, key)
                              : ViewImage{};
  SetImage(image.Bitmap, image.Width, image.Height);
}
