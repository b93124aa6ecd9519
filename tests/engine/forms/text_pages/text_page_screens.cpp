// Shots of the text-mode setup for `make screenshots`: the reference
// board's main page and boot page on the 100x31 and 80x24 text screens,
// and a one-of's list open, painted cell by cell from the text screen
// buffer in the console's sixteen colours.
#include <string>
#include <vector>

#include "SkCanvas.h"
#include "SkPaint.h"
#include "SkPath.h"
#include "engine/core/language_table.h"
#include "engine/core/setup_data.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_measure.h"
#include "engine/forms/text_pages/application_object.h"
#include "engine/forms/text_pages/screen_layout.h"
#include "engine/forms/title_strings.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/text/text_measure.h"
#include "ui/runtime/text/typeface_choice.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr INT32 kCellWidth = 10;
constexpr INT32 kCellHeight = 20;
constexpr INT32 kTextBaseline = 15;
constexpr float kTextSize = 15.0f;

// The console's colours by attribute nibble.
constexpr UINT32 kConsoleColours[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// The setup face has no box-drawing characters: frames and bars are
// drawn as lines and blocks.
bool DrawBoxCharacter(SkCanvas *canvas, CHAR16 c, float x, float y, const SkPaint &colour) {
  const float midX = x + kCellWidth / 2.0f;
  const float midY = y + kCellHeight / 2.0f;
  const float right = x + kCellWidth;
  const float bottom = y + kCellHeight;
  SkPaint line = colour;
  line.setStrokeWidth(1.5f);
  switch (c) {
    case 0x2500:
      canvas->drawLine(x, midY, right, midY, line);
      return true;
    case 0x2502:
      canvas->drawLine(midX, y, midX, bottom, line);
      return true;
    case 0x250C:
      canvas->drawLine(midX, midY, right, midY, line);
      canvas->drawLine(midX, midY, midX, bottom, line);
      return true;
    case 0x2510:
      canvas->drawLine(x, midY, midX, midY, line);
      canvas->drawLine(midX, midY, midX, bottom, line);
      return true;
    case 0x2514:
      canvas->drawLine(midX, midY, right, midY, line);
      canvas->drawLine(midX, y, midX, midY, line);
      return true;
    case 0x2518:
      canvas->drawLine(x, midY, midX, midY, line);
      canvas->drawLine(midX, y, midX, midY, line);
      return true;
    case 0x251C:
      canvas->drawLine(midX, y, midX, bottom, line);
      canvas->drawLine(midX, midY, right, midY, line);
      return true;
    case 0x2524:
      canvas->drawLine(midX, y, midX, bottom, line);
      canvas->drawLine(x, midY, midX, midY, line);
      return true;
    case 0x25B2:
    case 0x25BA:
    case 0x25BC:
    case 0x25C4: {
      // Triangles pointing up, right, down and left.
      SkPath path;
      const float inset = 2.0f;
      if (c == 0x25B2) {
        path.moveTo(midX, y + 5);
        path.lineTo(right - inset, bottom - 5);
        path.lineTo(x + inset, bottom - 5);
      } else if (c == 0x25BC) {
        path.moveTo(x + inset, y + 5);
        path.lineTo(right - inset, y + 5);
        path.lineTo(midX, bottom - 5);
      } else if (c == 0x25BA) {
        path.moveTo(x + inset, y + 5);
        path.lineTo(right - inset, midY);
        path.lineTo(x + inset, bottom - 5);
      } else {
        path.moveTo(right - inset, y + 5);
        path.lineTo(x + inset, midY);
        path.lineTo(right - inset, bottom - 5);
      }
      path.close();
      canvas->drawPath(path, colour);
      return true;
    }
    case 0x2588:
      canvas->drawRect(SkRect::MakeXYWH(x, y, kCellWidth, kCellHeight), colour);
      return true;
    case 0x2591: {
      SkPaint shade = colour;
      shade.setAlpha(0x60);
      canvas->drawRect(SkRect::MakeXYWH(x, y, kCellWidth, kCellHeight), shade);
      return true;
    }
    default:
      return false;
  }
}

bool IsWide(CHAR16 c) { return c >= 0x2E80 && c <= 0xFFDC; }

// Cell widths for the text screen's measuring: CJK two cells, others one.
EFI_STATUS EFIAPI GetGlyph(const EFI_HII_FONT_PROTOCOL *, CHAR16 c, const EFI_FONT_DISPLAY_INFO *,
                           EFI_IMAGE_OUTPUT **blt, UINTN *baseline) {
  auto *image = static_cast<EFI_IMAGE_OUTPUT *>(AllocateZeroPool(sizeof(EFI_IMAGE_OUTPUT)));
  if (image == nullptr) return EFI_OUT_OF_RESOURCES;
  image->Width = IsWide(c) ? 16 : 8;
  image->Height = 19;
  *blt = image;
  if (baseline != nullptr) *baseline = 15;
  return EFI_SUCCESS;
}
EFI_HII_FONT_PROTOCOL gCellFont{};

// A copy of the text screen as one shot left it.
class TextScreenPainter : public CController {
 public:
  TextScreenPainter(CView *parent, UINTN columns, UINTN rows) : columns_(columns), rows_(rows) {
    const UINTN cells = columns * rows;
    characters_.assign(gTextScreen->Characters, gTextScreen->Characters + cells);
    attributes_.assign(gTextScreen->Attributes, gTextScreen->Attributes + cells);
    auto *view = new CView(parent);
    view->SetController(this);
    view->SetRenderRequest(true);
    view->SetWidth(static_cast<INT32>(columns) * kCellWidth);
    view->SetHeight(static_cast<INT32>(rows) * kCellHeight);
  }

  void Draw(CSurface *surface) override {
    SkCanvas *canvas = surface->Canvas();
    SkPaint fill;
    SkPaint text;
    PrepareTextPaint(text);
    text.setTypeface(ChooseSetupTypeface(nullptr));
    text.setTextSize(kTextSize);
    // Backgrounds first, so that a glyph wider than its cell stays whole.
    for (int pass = 0; pass < 2; ++pass) {
      for (UINTN row = 0; row < rows_; ++row) {
        for (UINTN column = 0; column < columns_; ++column) {
          const UINTN cell = row * columns_ + column;
          const UINT8 attribute = attributes_[cell];
          const float x = static_cast<float>(column * kCellWidth);
          const float y = static_cast<float>(row * kCellHeight);
          const CHAR16 c = characters_[cell];
          if (pass == 0) {
            fill.setColor(kConsoleColours[(attribute >> 4) & 0x7]);
            canvas->drawRect(SkRect::MakeXYWH(x, y, kCellWidth, kCellHeight), fill);
          } else if (c != u' ' && c != 0) {
            text.setColor(kConsoleColours[attribute & 0xF]);
            if (DrawBoxCharacter(canvas, c, x, y, text)) continue;
            canvas->drawText(&c, sizeof(CHAR16), x, y + kTextBaseline, text);
          }
        }
      }
    }
  }

 private:
  UINTN columns_ = 0;
  UINTN rows_ = 0;
  std::vector<CHAR16> characters_;
  std::vector<UINT8> attributes_;
};

// The board's forms in the engine's tables, for one shot.
bool LoadBoardForms() {
  if (EFI_ERROR(LocateHiiProtocols())) return false;
  if (gEngineHiiHandle == nullptr)
    gEngineHiiHandle = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_ENGINE_HPK));
  // The title and version lines are completed once the languages are known,
  // as the setup's launch does.
  if (gLanguages == nullptr && !EFI_ERROR(BuildLanguageTable())) FillTitleAndVersionStrings();
  const std::vector<UINT8> section = hii_packages::ReadFile(FOYER_TEXT_SHOT_SETUP_DATA);
  if (section.size() <= sizeof(EFI_GUID)) return false;
  gSetupDataSectionSize = section.size();
  gSetupDataSection = static_cast<UINT8 *>(AllocateCopyPool(section.size(), section.data()));
  gSetupDataBlob = gSetupDataSection + sizeof(EFI_GUID);
  if (EFI_ERROR(ParseSetupDataHeader())) return false;
  static EFI_HII_HANDLE board = nullptr;
  if (board == nullptr) board = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_TEXT_SHOT_BOARD_FORMS));
  if (board == nullptr || EFI_ERROR(LoadAllHiiFormSets()) || EFI_ERROR(InitVariableCache(gVariableCache, nullptr)))
    return false;
  gCellFont.GetGlyph = GetGlyph;
  gTextScreen = static_cast<TextScreenBuffer *>(AllocateZeroPool(sizeof(TextScreenBuffer)));
  gTextScreenShadow = static_cast<TextScreenBuffer *>(AllocateZeroPool(sizeof(TextScreenBuffer)));
  return gTextScreen != nullptr && gTextScreenShadow != nullptr;
}

// Everything the shot loaded goes again before the machine does.
void ReleaseBoardForms() {
  FreeHiiFormData();
  ReleaseSetupDataBlob();
  for (VariableCache *cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) FreeVariableCache(*cache);
  FreeNvramSnapshot();
  ReleaseOpcodeBlocks();
  FreePoolAndNull(gTextScreen);
  FreePoolAndNull(gTextScreenShadow);
}

UINT32 PageOfForm(UINT16 formId) {
  for (UINT32 p = 1; p < GetPageCount(); ++p) {
    PageInfo *page = nullptr;
    if (GetPageInfo(p, &page) == EFI_SUCCESS && page->HasHandle() && page->FormId == formId) return p;
  }
  return 0;
}

// The page drawn by the application; openList presses Enter on the
// control of that question first.
void ShowTextPage(ScreenStage &stage, UINTN columns, UINTN rows, UINT16 formId, UINTN downs, bool enter) {
  if (!LoadBoardForms()) {
    ReleaseBoardForms();
    return;
  }
  EFI_HII_FONT_PROTOCOL *savedFont = gHiiFont;
  gHiiFont = &gCellFont;
  gScreenColumns = columns;
  gScreenRows = rows;
  SetDefaultScreenLayout();
  gScreenColumns = columns;
  gScreenRows = rows;
  ClearTextScreenBuffer(*gTextScreen);
  ApplicationObject *application = nullptr;
  if (!EFI_ERROR(ApplicationObject::Create(&application)) && !EFI_ERROR(application->Initialize(nullptr))) {
    application->SetCurrentPage(PageOfForm(formId));
    PageObject *page = application->CurrentPage();
    for (UINTN i = 0; i < downs; ++i) {
      application->Action().SetKey(KeyRecord{SCAN_DOWN, 0, 0, 0, {}});
      page->HandleAction(application->Action());
      application->Action().ClearAction();
      page->Draw();
    }
    if (enter) {
      page->Draw();
      application->Action().SetKey(KeyRecord{0, u'\r', 0, 0, {}});
      page->HandleAction(application->Action());
      application->Action().ClearAction();
    }
    page->Draw();
    new TextScreenPainter(stage.Page(), columns, rows);
  }
  DestroyApplication();
  // The widths measured with the cell font are not the setup face's.
  FreeGlyphWidthTable();
  gHiiFont = savedFont;
  ReleaseBoardForms();
}

constexpr UINT16 kMainForm = 10003;
constexpr UINT16 kBootForm = 10017;

const ScreenRegistration kMainWide(
    "text_pages", "main_100x31", [](ScreenStage &stage) { ShowTextPage(stage, 100, 31, kMainForm, 0, false); },
    100 * kCellWidth, 31 * kCellHeight);
const ScreenRegistration kMainNarrow(
    "text_pages", "main_80x24", [](ScreenStage &stage) { ShowTextPage(stage, 80, 24, kMainForm, 0, false); },
    80 * kCellWidth, 24 * kCellHeight);
const ScreenRegistration kBootWide(
    "text_pages", "boot_100x31", [](ScreenStage &stage) { ShowTextPage(stage, 100, 31, kBootForm, 2, false); },
    100 * kCellWidth, 31 * kCellHeight);
// The language one-of of the main page with its list open.
const ScreenRegistration kListOpen(
    "text_pages", "one_of_list_100x31", [](ScreenStage &stage) { ShowTextPage(stage, 100, 31, kMainForm, 2, true); },
    100 * kCellWidth, 31 * kCellHeight);

}  // namespace
