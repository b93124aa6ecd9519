#include "ui/runtime/setup_main/setup_fonts.h"

#include "SkGraphics.h"
#include "SkStream.h"
#include "SkTypeface.h"
#include "engine/forms/fv_section.h"
#include "platform/memory.h"
#include "platform/services.h"
#include "platform/uefi/protocols/image.h"
#include "ui/runtime/files/built_in_file.h"
#include "ui/runtime/text/font_files.h"

SetupFontEntry gSetupFonts[kSetupFontSlots];
UINT16 gSetupFontCount = 0;

namespace {

// Made once from the driver's own bytes, which live as long as the driver.
SkTypeface *gBuiltInTypeface = nullptr;

SkTypeface *BuiltInTypeface() {
  if (gBuiltInTypeface == nullptr) {
    const BuiltInFile &file = GetBuiltInFile();
    // The typeface takes the stream, also when it refuses it.
    if (file.Bytes != nullptr && file.Size != 0)
      // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
      gBuiltInTypeface = SkTypeface::CreateFromStream(new SkMemoryStream(file.Bytes, file.Size, false));
  }
  return gBuiltInTypeface;
}

bool LoadFontFile(const EFI_GUID &fileGuid, SetupFontEntry &entry) {
  UINTN handleCount = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(
          gBS->LocateHandleBuffer(ByProtocol, &gEfiFirmwareVolume2ProtocolGuid, nullptr, &handleCount, handles.out())))
    return false;
  void *bytes = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(ReadFvFileSection(fileGuid, &bytes, &size, handleCount, std::move(handles)))) return false;
  PoolPtr<UINT8> data(static_cast<UINT8 *>(bytes));
  if (!data || size == 0) return false;
  // The stream reads the pool bytes in place; the typeface owns the stream,
  // and a refused stream is deleted by the call that refused it.
  auto *stream = new SkMemoryStream(data.get(), size, false);
  SkTypeface *typeface = SkTypeface::CreateFromStream(stream);
  if (typeface == nullptr) return false;  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
  entry.FileGuid = fileGuid;
  entry.Data = std::move(data);
  entry.Stream = stream;
  entry.Typeface = typeface;
  return true;
}

}  // namespace

EFI_STATUS LoadSetupFonts() {
  FreeSetupFonts();
  for (const EFI_GUID &fileGuid : kSetupFontFiles) {
    if (gSetupFontCount == kSetupFontSlots) break;
    if (LoadFontFile(fileGuid, gSetupFonts[gSetupFontCount])) ++gSetupFontCount;
  }
  return EFI_SUCCESS;
}

void FreeSetupFonts() {
  // Cached glyphs keep their face open: they go first, then each typeface
  // (and with it its stream), and only then the bytes they read.
  SkGraphics::PurgeFontCache();
  for (SetupFontEntry &entry : gSetupFonts) {
    if (entry.Typeface != nullptr) entry.Typeface->unref();
    entry.Typeface = nullptr;
    entry.Stream = nullptr;
    entry.Data.reset();
    entry.FileGuid = EFI_GUID{};
  }
  gSetupFontCount = 0;
}

SkTypeface *FindSetupTypeface(const EFI_GUID *fontGuid) {
  for (UINT16 i = 0; fontGuid != nullptr && i < gSetupFontCount; ++i)
    if (CompareGuid(gSetupFonts[i].FileGuid, *fontGuid)) return gSetupFonts[i].Typeface;
  if (gSetupFontCount != 0) return gSetupFonts[0].Typeface;
  return BuiltInTypeface();
}
