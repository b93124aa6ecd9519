// A machine for the text-mode setup pages: a console that keeps a picture
// of its text, a font whose CJK characters take two cells, the engine's own
// strings, and a keyboard on which the test's keys are typed one at a time
// whenever the driver waits. Base gives the forms: the form engine's test
// formset, or a bare machine that loads the reference board's forms.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/language_table.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_measure.h"
#include "engine/forms/text_pages/application_object.h"
#include "engine/forms/text_pages/screen_layout.h"
#include "engine/forms/title_strings.h"
#include "reference_board/key_code/key_code.h"
#include "tests/engine_text/text_screen_test.h"
#include "tests/engine_util/hii_packages.h"

struct TypedKey {
  UINT16 Scan = 0;
  CHAR16 Char = 0;
};
inline constexpr TypedKey kEnterKey{0, u'\r'};
inline constexpr TypedKey kEscKey{SCAN_ESC, 0};
inline constexpr TypedKey kUpKey{SCAN_UP, 0};
inline constexpr TypedKey kDownKey{SCAN_DOWN, 0};
inline constexpr TypedKey kLeftKey{SCAN_LEFT, 0};
inline constexpr TypedKey kRightKey{SCAN_RIGHT, 0};
inline constexpr TypedKey kTabKey{0, u'\t'};
inline constexpr TypedKey kPlusKey{0, u'+'};
inline constexpr TypedKey kMinusKey{0, u'-'};
inline constexpr TypedKey kBackspaceKey{0, u'\b'};

template <typename Base>
class TextPagesTest : public Base {
 protected:
  // The key-code service the engine reads keys through, over the machine's
  // extended text input.
  struct FixtureKeyCode {
    CORE_KEY_CODE_PROTOCOL Protocol{ReadKey, nullptr};
    EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *Input = nullptr;
    static EFI_STATUS EFIAPI ReadKey(CORE_KEY_CODE_PROTOCOL *self, KeyRecord *key) {
      auto *service = reinterpret_cast<FixtureKeyCode *>(self);
      EFI_KEY_DATA data{};
      const EFI_STATUS status = service->Input->ReadKeyStrokeEx(service->Input, &data);
      if (EFI_ERROR(status)) return status;
      *key = board::MakeKeyRecord(data);
      return EFI_SUCCESS;
    }
  };

  void SetUp() override {
    Base::SetUp();
    gST = this->ST();
    gBS = this->BS();
    gRT = this->RT();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    savedConOut_ = this->ST()->ConOut;
    this->ST()->ConOut = console_.Protocol();
    console_.Protocol()->Mode->MaxMode = 1;
    gHiiFont = font_.Protocol();
    gTextScreen = static_cast<TextScreenBuffer *>(AllocateZeroPool(sizeof(TextScreenBuffer)));
    gTextScreenShadow = static_cast<TextScreenBuffer *>(AllocateZeroPool(sizeof(TextScreenBuffer)));
    ClearTextScreenBuffer(*gTextScreen);
    UseScreen(kTextScreenMaxColumns, kTextScreenMaxRows);
    gEngineHiiHandle = hii_packages::Register(this->BS(), hii_packages::ReadFile(FOYER_ENGINE_HPK));
    ASSERT_NE(gEngineHiiHandle, nullptr);
    // The title and version lines complete, as the setup's launch leaves them.
    ASSERT_EQ(BuildLanguageTable(), EFI_SUCCESS);
    FillTitleAndVersionStrings();
    EFI_HANDLE console = this->Machine().AttachTextInput();
    ASSERT_EQ(this->BS()->HandleProtocol(console, &gEfiSimpleTextInputExProtocolGuid,
                                         reinterpret_cast<void **>(&keyCode_.Input)),
              EFI_SUCCESS);
    keyCode_.Protocol.WaitForKey = keyCode_.Input->WaitForKeyEx;
    ASSERT_EQ(this->BS()->InstallProtocolInterface(&console, &gCoreKeyCodeProtocolGuid, EFI_NATIVE_INTERFACE,
                                                   &keyCode_.Protocol),
              EFI_SUCCESS);
    this->Machine().SetIdleHandler([this] {
      if (keys_.empty()) return;
      this->Machine().TypeKey(keys_.front().Scan, keys_.front().Char);
      keys_.pop_front();
    });
  }
  void TearDown() override {
    DestroyApplication();
    FreePoolAndNull(gTextScreen);
    FreePoolAndNull(gTextScreenShadow);
    FreeGlyphWidthTable();
    FreeLanguageTable();
    gHiiFont = nullptr;
    gEngineHiiHandle = nullptr;
    this->ST()->ConOut = savedConOut_;
    Base::TearDown();
  }

  void UseScreen(UINTN columns, UINTN rows) {
    gScreenColumns = columns;
    gScreenRows = rows;
    SetDefaultScreenLayout();
    // The console offers 100x31 only; a smaller screen keeps its size here.
    gScreenColumns = columns;
    gScreenRows = rows;
    ClearTextScreenBuffer(*gTextScreen);
  }

  // The application over the page tables in force, showing page.
  ApplicationObject &StartApplication(UINT32 page) {
    ApplicationObject *application = nullptr;
    EXPECT_EQ(ApplicationObject::Create(&application), EFI_SUCCESS);
    EXPECT_EQ(application->Initialize(nullptr), EFI_SUCCESS);
    application->SetCurrentPage(page);
    application->CurrentPage()->Draw();
    return *application;
  }

  // Types the keys one at a time, each one turn of the loop; the keys
  // queued before follow the first, for the boxes it opens.
  void Press(std::initializer_list<TypedKey> keys) {
    for (const TypedKey &key : keys) {
      keys_.push_front(key);
      gApplication->RunOnce();
    }
    gApplication->CurrentPage()->Draw();
  }
  // Keys for the boxes that the next key or click opens, typed as they wait.
  void Queue(std::initializer_list<TypedKey> keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  void QueueText(const char16_t *text) {
    for (; *text != 0; ++text) keys_.push_back({0, *text});
  }
  void Turn() {
    gApplication->RunOnce();
    gApplication->CurrentPage()->Draw();
  }

  std::u16string ScreenRow(UINTN row, UINTN from = 0, UINTN count = 0) const {
    if (count == 0) count = gScreenColumns - from;
    return std::u16string(&gTextScreen->Characters[row * gScreenColumns + from], count);
  }
  UINT8 ScreenAttribute(UINTN column, UINTN row) const {
    return gTextScreen->Attributes[row * gScreenColumns + column];
  }
  // The whole screen, a line a row, trailing blanks dropped.
  std::string ScreenDump() const {
    std::string dump;
    for (UINTN row = 0; row < gScreenRows; ++row) {
      std::u16string line = ScreenRow(row);
      while (!line.empty() && line.back() == u' ') line.pop_back();
      for (char16_t c : line) {
        if (c < 0x80) {
          dump.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
          dump.push_back(static_cast<char>(0xC0 | (c >> 6)));
          dump.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
          dump.push_back(static_cast<char>(0xE0 | (c >> 12)));
          dump.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
          dump.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
      }
      dump.push_back('\n');
    }
    return dump;
  }
  bool ScreenShows(const std::u16string &text) const {
    for (UINTN row = 0; row < gScreenRows; ++row) {
      if (ScreenRow(row).find(text) != std::u16string::npos) return true;
    }
    return false;
  }
  size_t PendingKeys() const { return keys_.size(); }

  ConsoleModel console_;
  TestFont font_;
  FixtureKeyCode keyCode_;
  std::deque<TypedKey> keys_;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *savedConOut_ = nullptr;
};
