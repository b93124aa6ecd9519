// Renders every registered shot on the simulated screen with the real
// drawing code and writes <out>/<group>/<name>.png, then a contact sheet
// of each group with the shot names: <out>/<group>/contact_sheet.png.
//
//   foyer_screens <out directory> [<font volume>]
//
// Without a volume the face the build cut for the setup is used.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "SkBitmap.h"
#include "platform/services.h"
#include "resources/theme/theme.h"
#include "tests/firmware/machine.h"
#include "tests/screens/screen_stage.h"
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
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <out directory> [<font volume>]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  int failures = 0;
  {
    sim::Machine machine;
    RecordImageServices(nullptr, machine.SystemTable());
    const char *fonts = argc > 2 ? argv[2] : FOYER_SCREEN_FONTS;
    const std::vector<UINT8> volume = ReadFile(fonts);
    if (volume.empty() || machine.AddFirmwareVolume(volume) == nullptr) {
      std::fprintf(stderr, "cannot load the font volume %s\n", fonts);
      return 1;
    }
    LoadSetupFonts();

    std::map<std::string, std::vector<Picture>> groups;
    for (const ScreenShot &shot : ScreenShots()) {
      ScreenStage stage(shot.Width, shot.Height);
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
    FreeSetupFonts();
    for (const std::string &violation : machine.Violations()) {
      std::fprintf(stderr, "firmware rule broken: %s\n", violation.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
