// Renders every registered shot on the simulated screen with the real
// drawing code and writes <out>/<group>/<name>.png, then a contact sheet
// of each group with the shot names: <out>/<group>/contact_sheet.png.
//
//   foyer_screens <out directory> [--language <code>] [--size <width>x<height>]
//                 [--fonts <font volume>]
//
// The language (en-US by default) is the one every shot is drawn in; page
// shots are drawn at the size (1024x768 by default), and with either given
// only page shots are drawn. Without a volume the face the build cut for
// the setup is used.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SkBitmap.h"
#include "engine/core/util/hii_strings.h"
#include "platform/services.h"
#include "platform/uefi/protocols/image_provider.h"
#include "platform/uefi/system_table.h"
#include "reference_board/image_provider/image_provider.h"
#include "resources/theme/theme.h"
#include "tests/firmware/machine.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/pictures/view_pictures.h"
#include "ui/runtime/setup_main/setup_fonts.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/timing/animation_manager.h"
#include "ui/runtime/timing/deferred_queue.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view_rect.h"

namespace {

constexpr INT32 kSheetColumns = 4;
constexpr INT32 kCaptionHeight = 24;
constexpr INT32 kSheetGap = 8;
constexpr INT32 kDesignWidth = 1024;
constexpr INT32 kDesignHeight = 768;
constexpr UINT32 kStored = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

struct RunSettings {
  std::filesystem::path Out;
  std::string Language = "en-US";
  INT32 Width = kDesignWidth;
  INT32 Height = kDesignHeight;
  const char *Fonts = FOYER_SCREEN_FONTS;
  // Another language or size than the default one's: pages only.
  bool PagesOnly = false;
};

std::optional<RunSettings> ParseArguments(int argc, char **argv) {
  if (argc < 2) return std::nullopt;
  RunSettings run;
  run.Out = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const char *value = argv[i + 1];
    if (std::strcmp(argv[i], "--language") == 0) {
      run.Language = value;
      run.PagesOnly = run.PagesOnly || run.Language != "en-US";
    } else if (std::strcmp(argv[i], "--size") == 0) {
      if (std::sscanf(value, "%dx%d", &run.Width, &run.Height) != 2 || run.Width <= 0 || run.Height <= 0)
        return std::nullopt;
      run.PagesOnly = run.PagesOnly || run.Width != kDesignWidth || run.Height != kDesignHeight;
    } else if (std::strcmp(argv[i], "--fonts") == 0) {
      run.Fonts = value;
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 != 0) return std::nullopt;
  return run;
}

// The board's pictures, served as a setup run serves them; null when the
// provider cannot start.
IMAGE_PROVIDER_PROTOCOL *ServeBoardPictures() {
  void *interface = nullptr;
  if (EFI_ERROR(ImageProviderEntry(nullptr, gST)) ||
      EFI_ERROR(gBS->LocateProtocol(&gImageProviderProtocolGuid, nullptr, &interface)))
    return nullptr;
  auto *images = static_cast<IMAGE_PROVIDER_PROTOCOL *>(interface);
  if (EFI_ERROR(images->RegisterPackage(images, &gBoardImagePackageGuid))) return nullptr;
  UseImageCacheForViews();
  return images;
}

// Every string the pages fetch from here on is in the run's language.
void SelectLanguage(const std::string &language) {
  gRT->SetVariable(const_cast<CHAR16 *>(u"PlatformLang"), &gEfiGlobalVariableGuid, kStored, language.size() + 1,
                   const_cast<char *>(language.c_str()));
  GetPlatformLanguage(true);
}

struct Picture {
  std::string Name;
  INT32 Width = 0;
  INT32 Height = 0;
  std::vector<UINT32> Pixels;  // ARGB, row after row
};

// Lets the slides that a builder started (a list scrolling to its end)
// run to their end, with the deferred work of each turn.
void Settle() {
  constexpr int kTurns = 5;
  constexpr UINTN kTurnMicroseconds = 50000;
  for (int turn = 0; turn < kTurns; ++turn) {
    GetDeferredQueue()->Run();
    gBS->Stall(kTurnMicroseconds);
    GetAnimationManager()->OnTick();
  }
  GetDeferredQueue()->Run();
}

Picture Render(ScreenStage &stage, const std::string &name) {
  Settle();
  CView *root = stage.Page()->GetParent();
  root->RenderCache();
  CSurface surface(stage.Width(), stage.Height());
  const ViewRect all{0, 0, static_cast<float>(stage.Width()), static_cast<float>(stage.Height())};
  root->Compose(surface.Canvas(), 1, const_cast<ViewRect *>(&all), all, 0, 0);
  Picture picture{name, stage.Width(), stage.Height(), {}};
  picture.Pixels.assign(surface.Pixels(), surface.Pixels() + stage.Width() * stage.Height());
  return picture;
}

bool WritePng(const std::filesystem::path &path, const Picture &picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width);
  image.height = static_cast<png_uint_32>(picture.Height);
  image.format = PNG_FORMAT_BGRA;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, picture.Pixels.data(),
                                               picture.Width * static_cast<INT32>(sizeof(UINT32)), nullptr) != 0;
  png_image_free(&image);
  return written;
}

// The pictures of one group side by side, each with its name below it.
Picture ContactSheet(std::vector<Picture> &pictures) {
  INT32 cellWidth = 0;
  for (const Picture &p : pictures) cellWidth = std::max(cellWidth, p.Width);
  const INT32 count = static_cast<INT32>(pictures.size());
  const INT32 columns = std::min(kSheetColumns, count);
  const INT32 rows = (count + columns - 1) / columns;
  // Each row is as tall as its tallest picture and its caption.
  std::vector<INT32> rowTop(rows + 1, kSheetGap);
  for (INT32 row = 0; row < rows; ++row) {
    INT32 tallest = 0;
    for (INT32 i = row * columns; i < std::min(count, (row + 1) * columns); ++i)
      tallest = std::max(tallest, pictures[i].Height);
    rowTop[row + 1] = rowTop[row] + tallest + kCaptionHeight + kSheetGap;
  }
  ScreenStage sheet(columns * (cellWidth + kSheetGap) + kSheetGap, rowTop[rows]);
  sheet.Page()->SetBackgroundColor(theme::Bar);
  std::vector<SkBitmap> bitmaps(pictures.size());
  std::vector<std::u16string> captions(pictures.size());
  for (INT32 i = 0; i < count; ++i) {
    Picture &p = pictures[i];
    const INT32 x = kSheetGap + (i % columns) * (cellWidth + kSheetGap);
    const INT32 y = rowTop[i / columns];
    bitmaps[i].installPixels(SkImageInfo::MakeN32Premul(p.Width, p.Height), p.Pixels.data(), p.Width * sizeof(UINT32));
    auto *cell = new CView(sheet.Page());
    cell->SetX(x);
    cell->SetY(y);
    cell->SetWidth(p.Width);
    cell->SetHeight(p.Height);
    cell->SetImage(&bitmaps[i], p.Width, p.Height);
    cell->SetShowImage(true);
    captions[i] = std::u16string(p.Name.begin(), p.Name.end());
    auto *caption = new CTextLabel(sheet.Page());
    caption->Release();
    caption->textSize = theme::HelpText;
    caption->multiLine = false;
    caption->wordWrap = false;
    CView *captionView = caption->GetView();
    captionView->SetX(x);
    captionView->SetY(y + p.Height + 2);
    captionView->SetWidth(cellWidth);
    captionView->SetHeight(kCaptionHeight - 4);
    captionView->SetForegroundColor(theme::SecondaryText);
    caption->SetText(reinterpret_cast<const CHAR16 *>(captions[i].c_str()));
  }
  return Render(sheet, "contact_sheet");
}

std::vector<UINT8> ReadFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char **argv) {
  const std::optional<RunSettings> run = ParseArguments(argc, argv);
  if (!run) {
    std::fprintf(stderr,
                 "usage: %s <out directory> [--language <code>] [--size <width>x<height>] [--fonts <font volume>]\n",
                 argv[0]);
    return 2;
  }
  const std::filesystem::path &out = run->Out;
  int failures = 0;
  {
    sim::Machine machine;
    RecordImageServices(nullptr, machine.SystemTable());
    const char *fonts = run->Fonts;
    const std::vector<UINT8> volume = ReadFile(fonts);
    if (volume.empty() || machine.AddFirmwareVolume(volume) == nullptr) {
      std::fprintf(stderr, "cannot load the font volume %s\n", fonts);
      return 1;
    }
    LoadSetupFonts();
    IMAGE_PROVIDER_PROTOCOL *images = ServeBoardPictures();
    if (images == nullptr) {
      std::fprintf(stderr, "cannot serve the board's pictures\n");
      ++failures;
    }

    std::map<std::string, std::vector<Picture>> groups;
    for (const ScreenShot &shot : ScreenShots()) {
      const bool page = shot.Width == 0;
      if (run->PagesOnly && !page) continue;
      SelectLanguage(run->Language);
      ScreenStage stage(page ? run->Width : shot.Width, page ? run->Height : shot.Height);
      shot.Build(stage);
      groups[shot.Group].push_back(Render(stage, shot.Name));
      if (shot.Done) shot.Done();
    }
    for (auto &[group, pictures] : groups) {
      const std::filesystem::path folder = out / group;
      std::filesystem::create_directories(folder);
      for (const Picture &picture : pictures) {
        if (!WritePng(folder / (picture.Name + ".png"), picture)) ++failures;
      }
      if (!WritePng(folder / "contact_sheet.png", ContactSheet(pictures))) ++failures;
      std::printf("%zu pictures in %s\n", pictures.size(), folder.c_str());
    }
    if (images != nullptr) images->ReleasePackage(images, &gBoardImagePackageGuid);
    FreeSetupFonts();
    for (const std::string &violation : machine.Violations()) {
      std::fprintf(stderr, "firmware rule broken: %s\n", violation.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
