// The post manager's members, the boot-logo table's life and the clipping
// of pictures blitted at POST.
#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_flow_table.h"
#include "engine/core/post_logo.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/post_screen.h"
#include "engine/forms/boot_logo_table.h"
#include "engine/forms/companion_context.h"
#include "engine/forms/text/post_box_records.h"
#include "platform/uefi/protocols/board_policy.h"
#include "tests/engine_pictures/pictures.h"
#include "tests/engine_post/post_test.h"

namespace {

// An ACPI Table service that keeps what was installed under its key.
struct AcpiTables {
  // Install and Uninstall ignore their protocol argument and find this object through gTables, so
  // the position of Protocol in the struct does not matter here.
  EFI_ACPI_TABLE_PROTOCOL Protocol{};
  std::map<UINTN, std::vector<UINT8>> Installed;
  // Keys start at 1 and rise, so no installed table has key 0 and a table installed again gets a
  // new key.
  UINTN NextKey = 1;
  // Makes Uninstall fail before it touches the map, so the table stays installed as it was.
  bool RefuseUninstall = false;
};
// Set in SetUp to the fixture's own tables, before any engine call that could reach Install or
// Uninstall.
AcpiTables *gTables = nullptr;

EFI_STATUS EFIAPI Install(EFI_ACPI_TABLE_PROTOCOL *, const void *table, UINTN size, UINTN *key) {
  const auto *bytes = static_cast<const UINT8 *>(table);
  *key = gTables->NextKey++;
  // The bytes are copied, so a test sees what was handed over at installation. A later change to
  // the caller's buffer does not show until the table is installed again.
  gTables->Installed[*key] = std::vector<UINT8>(bytes, bytes + size);
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI Uninstall(EFI_ACPI_TABLE_PROTOCOL *, UINTN key) {
  // The refusal is tested first, so erase does not run in that case. Otherwise erase returns 0 for
  // an unknown key, which gives the same status.
  if (gTables->RefuseUninstall || gTables->Installed.erase(key) == 0) return EFI_NOT_FOUND;
  return EFI_SUCCESS;
}

// Adds the bytes modulo 256. An ACPI table is valid when this sum, its checksum byte included, is
// 0: bytes 0xF0 and 0x10 add up to 0x100, which is kept as 0.
UINT8 ByteSum(const std::vector<UINT8> &bytes) {
  UINT8 sum = 0;
  for (UINT8 b : bytes) sum = static_cast<UINT8>(sum + b);
  return sum;
}

// Fixture with a progress record, an ACPI Table service and the text screen as the current POST
// state. Tests that need the logo or a companion change the state globals after SetUp.
class PostManager : public PostTest {
 protected:
  void SetUp() override {
    PostTest::SetUp();
    ASSERT_EQ(AllocateProgressRecord(), EFI_SUCCESS);
    tables_.Protocol.InstallAcpiTable = Install;
    tables_.Protocol.UninstallAcpiTable = Uninstall;
    gTables = &tables_;
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(
        BS()->InstallProtocolInterface(&handle, &gEfiAcpiTableProtocolGuid, EFI_NATIVE_INTERFACE, &tables_.Protocol),
        EFI_SUCCESS);
    // Both globals outlive a test, so they are set here again and no test inherits the logo state
    // another one left.
    gPostState = PostState::TextPostScreen;
    gQuietBoot = 0;
  }
  void TearDown() override {
    FreeProgressRecord();
    // The table pointer is global too. Were it left set, the next test would start with a
    // boot-logo table, and the one that expects nothing to happen without a table would fail.
    FreePoolAndNull(gBootLogoTable);
    PostTest::TearDown();
  }
  // The one table installed now.
  const std::vector<UINT8> &Table() {
    EXPECT_EQ(tables_.Installed.size(), 1u);
    return tables_.Installed.begin()->second;
  }
  // The status byte of a BGRT follows the 36-byte ACPI header and a 2-byte version: 36 + 2 = 38.
  static constexpr UINTN kStatusOffset = 38;

  AcpiTables tables_;
  POST_MANAGER_PROTOCOL &pm_ = gPostManagerProtocol;
};

TEST_F(PostManager, MembersRefuseWhatTheyCannotDo) {
  UINTN column = 0;
  UINTN row = 0;
  EXPECT_EQ(pm_.SetCursorPosition(5, 7), EFI_SUCCESS);
  EXPECT_EQ(pm_.GetCursorPosition(&column, &row), EFI_SUCCESS);
  EXPECT_EQ(column, 5u);
  EXPECT_EQ(row, 7u);
  // Positions count from 0 on a screen of 80 columns and 25 rows, so 80 and 25 are the first
  // values out of range.
  EXPECT_EQ(pm_.SetCursorPosition(80, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(pm_.SetCursorPosition(0, 25), EFI_UNSUPPORTED);
  EXPECT_EQ(pm_.GetCursorPosition(nullptr, &row), EFI_INVALID_PARAMETER);
  EXPECT_EQ(pm_.GetAttribute(nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(pm_.DisplayPostMessageEx(const_cast<CHAR16 *>(u"x"), 2), EFI_UNSUPPORTED);
  // The last argument is the number of steps. The step width comes from dividing the width by it,
  // so 0 has to be refused.
  EXPECT_EQ(pm_.InitProgressBar(0, 0, 300, 10, 0), EFI_INVALID_PARAMETER);
  // The set-up just before was refused, so there is no bar to step.
  EXPECT_EQ(pm_.StepProgressBar(), EFI_UNSUPPORTED);
  UINT16 selection = 0;
  EXPECT_EQ(pm_.DisplayPostMenu(nullptr, 0, 0, nullptr, 0, &selection), EFI_NOT_READY);
  EXPECT_EQ(pm_.SwitchToPostScreen(), EFI_UNSUPPORTED) << "the text screen is already shown";

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *conOut = ST()->ConOut;
  // The console is taken away for the next calls and put back at the end. The checks between are
  // EXPECT, not ASSERT, so a failure cannot skip the restoring.
  ST()->ConOut = nullptr;
  UINT8 choice = 0;
  EXPECT_EQ(pm_.DisplayPostMessage(const_cast<CHAR16 *>(u"x")), EFI_NOT_READY);
  EXPECT_EQ(pm_.DisplayMessageBox(const_cast<CHAR16 *>(u"t"), const_cast<CHAR16 *>(u"m"), 0, &choice), EFI_NOT_READY);
  ST()->ConOut = conOut;
}

// Messages posted behind the logo appear when the text screen replaces it.
TEST_F(PostManager, MessagesPostedBehindTheLogoShowOnTheTextScreen) {
  // SetUp has chosen the text screen, so the logo state is set before the first message is posted.
  gQuietBoot = 2;
  gPostState = PostState::QuietBootLogo;
  ASSERT_EQ(pm_.DisplayPostMessage(const_cast<CHAR16 *>(u"Processor: Example CPU")), EFI_SUCCESS);
  ASSERT_EQ(pm_.DisplayPostMessage(const_cast<CHAR16 *>(u"Memory: 512 MB")), EFI_SUCCESS);
  EXPECT_EQ(Machine().ConsoleText().find(u"Memory"), std::u16string::npos) << "nothing shows behind the logo";
  // A flush that the console dropped behind the logo leaves a shadow that
  // believes the rows are shown.
  *gTextScreenShadow = *gTextScreen;
  // The shadow now equals the text screen, so a flush that writes just the differences would write
  // nothing. The switch has to bring out the rows regardless of the shadow.
  ASSERT_EQ(pm_.SwitchToPostScreen(), EFI_SUCCESS);
  const std::u16string shown = Machine().ConsoleText();
  EXPECT_NE(shown.find(u"Processor: Example CPU"), std::u16string::npos);
  EXPECT_NE(shown.find(u"Memory: 512 MB"), std::u16string::npos);
}

TEST_F(PostManager, ProgressBarRoundsItsWidthToWholeStepsAndDrawsOverTheLogo) {
  // 300 pixels in 7 steps give 300 / 7 = 42 whole pixels a step, and 7 * 42 = 294. The 6 pixels
  // left over are dropped from the width, so that the last step ends exactly at the bar's edge.
  ASSERT_EQ(pm_.InitProgressBar(100, 700, 300, 10, 7), EFI_SUCCESS);
  EXPECT_EQ(gProgressRecord->Width, 294u);
  EXPECT_EQ(gProgressRecord->StepWidth, 42u);
  gQuietBoot = 1;
  ShowProgressBarOverLogo();
  EXPECT_EQ(pm_.StepProgressBar(), EFI_SUCCESS);
  // Filled counts pixels, not steps: 84 is two steps of 42, although StepProgressBar was called
  // once after the bar was shown.
  EXPECT_EQ(gProgressRecord->Filled, 84u);
  // The bar starts at column 100, so the filled part covers columns 100 to 183 and the empty part
  // runs on to 393. Columns 150 and 300 lie well inside them. Row 705 is in the middle of the
  // height, row 700 is the top frame.
  EXPECT_EQ(Pixel(100 + 50, 705), 0xC0C0C0u) << "filled part";
  EXPECT_EQ(Pixel(100 + 200, 705), 0u) << "empty part";
  EXPECT_EQ(Pixel(100 + 200, 700), 0xC0C0C0u) << "frame";
  // A second set-up after the logo hides the bar and keeps what was filled.
  ASSERT_EQ(pm_.InitProgressBar(100, 700, 300, 10, 7), EFI_SUCCESS);
  EXPECT_EQ(gProgressRecord->Visible, 0);
  EXPECT_EQ(gProgressRecord->Filled, 84u);
}

TEST_F(PostManager, BootLogoTableIsInstalledThenInvalidatedWithAValidChecksum) {
  // gBootLogoTable is null here, and both calls must cope with that and leave the ACPI service
  // alone.
  InvalidateBootLogoTable();
  RemoveBootLogoTable();
  EXPECT_TRUE(tables_.Installed.empty()) << "nothing to change without a table";

  InstallBootLogoTable(0x1000, 12, 34, true);
  ASSERT_NE(gBootLogoTable, nullptr);
  EXPECT_EQ(std::string(Table().begin(), Table().begin() + 4), "BGRT");
  // The size of a BGRT: header 36, version 2, status 1, image type 1, image address 8 and two
  // offsets of 4 bytes, together 56.
  EXPECT_EQ(Table().size(), 56u);
  EXPECT_EQ(Table()[kStatusOffset], 1);
  EXPECT_EQ(ByteSum(Table()), 0);

  // Clearing the status takes 1 from the byte sum, so the checksum has to rise by 1. Left as it
  // was, the sum would be 255 instead of 0.
  EXPECT_EQ(pm_.InvalidateBootLogo(), EFI_SUCCESS);
  // A copy, not a reference: Table() returns a reference into the map, which would dangle if the
  // next call withdrew the table and installed it again under another key.
  const std::vector<UINT8> once = Table();
  EXPECT_EQ(once[kStatusOffset], 0);
  EXPECT_EQ(ByteSum(once), 0);
  // Invalidating twice must change nothing. A checksum adjusted a second time, with the status
  // already 0, would break the sum.
  InvalidateBootLogoTable();
  EXPECT_EQ(Table(), once);

  // While the service still holds the table, the engine must keep its pointer, or it would lose
  // track of a table that is still installed.
  tables_.RefuseUninstall = true;
  RemoveBootLogoTable();
  EXPECT_NE(gBootLogoTable, nullptr) << "a refused withdrawal keeps the table";
}

TEST_F(PostManager, BlitClipsAtTheScreenEdgesAndDrawsNothingWhollyOffScreen) {
  struct Case {
    const char *Name;
    UINT32 Alignment;
    // Signed, since a picture may start left of or above the screen.
    INT64 X;
    INT64 Y;
    UINTN Left, Top, Right, Bottom;  // expected box, exclusive right and bottom
    bool Drawn;
  };
  constexpr UINTN kSize = 100;
  // Worked for the 1024 by 768 screen: X = -30 leaves columns 0 to 70, and 1000,700 leaves 24 by
  // 68 pixels. Alignment 2 measures X leftwards from the right edge: 1024 - 100 - 24 = 900.
  // Alignment 5 centres the columns, (1024 - 100) / 2 = 462, and ends at the bottom, 768 - 100 =
  // 668. Alignment 8 centres the columns too, but puts the picture's middle at row 293, above the
  // screen's middle.
  const Case cases[] = {
      {"top left", 0, 10, 20, 10, 20, 110, 120, true},
      {"past the left edge", 0, -30, 0, 0, 0, 70, 100, true},
      {"past the bottom right", 0, 1000, 700, 1000, 700, 1024, 768, true},
      {"top right with offset", 2, 24, 0, 900, 0, 1000, 100, true},
      {"bottom centre", 5, 0, 0, 462, 668, 562, 768, true},
      {"golden centre", 8, 0, 0, 462, 243, 562, 343, true},
      {"off the right", 0, 2000, 0, 0, 0, 0, 0, false},
      {"off the top", 0, 0, -500, 0, 0, 0, 0, false},
  };
  // The members of a BLT pixel are blue, green, red, reserved, so this is pure red, which the
  // screen shows as 0xFF0000.
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> red(kSize * kSize, EFI_GRAPHICS_OUTPUT_BLT_PIXEL{0, 0, 0xFF, 0});
  for (const Case &c : cases) {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
    // Without this the red pixels of the case before would be counted again.
    gGop->Blt(gGop, &black, EfiBltVideoFill, 0, 0, 0, 0, 1024, 768, 0);
    // Known values before the call: a picture wholly off the screen must leave the counter at 1,
    // which shows that no box was recorded for it.
    gLogoBox = {};
    gLogoBoxCounter = 1;
    BlitAlignedImage(red.data(), c.Alignment, kSize, kSize, c.X, c.Y, kSize);
    size_t painted = 0;
    for (UINT32 pixel : Machine().Screen()) painted += pixel == 0xFF0000u;
    if (!c.Drawn) {
      EXPECT_EQ(painted, 0u) << c.Name;
      EXPECT_EQ(gLogoBoxCounter, 1) << c.Name << ": nothing recorded";
      continue;
    }
    EXPECT_EQ(gLogoBox.Left, c.Left) << c.Name;
    EXPECT_EQ(gLogoBox.Top, c.Top) << c.Name;
    EXPECT_EQ(gLogoBox.Right, c.Right) << c.Name;
    EXPECT_EQ(gLogoBox.Bottom, c.Bottom) << c.Name;
    // The box alone could be right while the pixels are not. The count must equal its area, such
    // as 24 * 68 = 1632 for the bottom right case.
    EXPECT_EQ(painted, (c.Right - c.Left) * (c.Bottom - c.Top)) << c.Name;
  }
  // The counter is global, so it is put back to 0 for the tests that follow.
  gLogoBoxCounter = 0;
}

// The platform's picture service: hands out one picture at a position and
// counts how often it is handed back.
struct PictureService {
  // Must stay the first member, because the callbacks cast the protocol pointer to the whole
  // service. The initialisers follow the protocol's member order, Release before GetPicture.
  PLATFORM_PICTURE_PROTOCOL Protocol{Release, GetPicture};
  std::vector<UINT8> Picture;
  UINTN X = 0;
  UINTN Y = 0;
  int Released = 0;
  static EFI_STATUS EFIAPI Release(PLATFORM_PICTURE_PROTOCOL *self) {
    ++reinterpret_cast<PictureService *>(self)->Released;
    return EFI_SUCCESS;
  }
  // Hands out a pointer into Picture, not a copy, so the vector may be replaced only between two
  // runs of the flow, as the test does.
  static EFI_STATUS EFIAPI GetPicture(PLATFORM_PICTURE_PROTOCOL *self, UINTN *x, UINTN *y, const void **picture) {
    auto *service = reinterpret_cast<PictureService *>(self);
    *x = service->X;
    *y = service->Y;
    *picture = service->Picture.data();
    return EFI_SUCCESS;
  }
};

TEST_F(PostManager, ThePictureFlowDrawsThePlatformsBmpAtItsPlaceAndHandsItBack) {
  // The flow is looked up by its number and run through its callback, so the test covers the table
  // entry as well as the drawing.
  const BootFlowRecord *record = FindBootFlowRecord(static_cast<UINT32>(BootFlow::Picture));
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->Callback, nullptr);
  // Counts the pixels that are not black. The screen is blacked before each use that expects 0.
  const auto lit = [&] {
    size_t count = 0;
    for (UINT32 pixel : Machine().Screen()) count += pixel != 0 ? 1 : 0;
    return count;
  };
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  gGop->Blt(gGop, &black, EfiBltVideoFill, 0, 0, 0, 0, 1024, 768, 0);
  EXPECT_EQ(record->Callback(*record), EFI_SUCCESS) << "no service: the boot goes on";
  EXPECT_EQ(lit(), 0u);

  PictureService service;
  service.Picture = pictures::ReadFixture("rgb_7x5.bmp");
  service.X = 300;
  service.Y = 200;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(
      BS()->InstallProtocolInterface(&handle, &gPlatformPictureProtocolGuid, EFI_NATIVE_INTERFACE, &service.Protocol),
      EFI_SUCCESS);
  EXPECT_EQ(record->Callback(*record), EFI_SUCCESS);
  EXPECT_EQ(service.Released, 1);
  const pictures::RgbPicture expected = pictures::ReadExpected("rgb_7x5");
  // Three bytes per pixel, checked first because the loops below index Pixels by width and height.
  ASSERT_EQ(expected.Width * expected.Height * 3, expected.Pixels.size());
  const UINT32 width = Machine().ScreenWidth();
  for (UINTN row = 0; row < expected.Height; ++row) {
    for (UINTN column = 0; column < expected.Width; ++column) {
      const UINT8 *rgb = &expected.Pixels[(row * expected.Width + column) * 3];
      // Packs the triple into the screen's 0x00RRGGBB form, so 0x12, 0x34, 0x56 becomes 0x123456.
      const UINT32 want = (UINT32{rgb[0]} << 16) | (UINT32{rgb[1]} << 8) | rgb[2];
      // The screen is one array of rows. With a width of 1024, row 1 and column 2 of the picture
      // lie at 201 * 1024 + 302 = 206126.
      EXPECT_EQ(Machine().Screen()[(service.Y + row) * width + service.X + column], want) << row << "," << column;
    }
  }
  const size_t drawn = lit();
  // At most, not exactly, the picture's area, since black pixels inside the picture are not
  // counted as lit.
  EXPECT_LE(drawn, expected.Width * expected.Height) << "nothing outside the picture's place";

  // A picture that is not a BMP file draws nothing and is handed back too.
  gGop->Blt(gGop, &black, EfiBltVideoFill, 0, 0, 0, 0, 1024, 768, 0);
  service.Picture = pictures::ReadFixture("grey_16x16.jpg");
  EXPECT_EQ(record->Callback(*record), EFI_SUCCESS);
  EXPECT_EQ(lit(), 0u);
  // The count runs on from the BMP, so 2 means one release for each picture handed out.
  EXPECT_EQ(service.Released, 2);
  // The service is a local object, so its protocol has to leave the handle database before the
  // test returns.
  ASSERT_EQ(BS()->UninstallProtocolInterface(handle, &gPlatformPictureProtocolGuid, &service.Protocol), EFI_SUCCESS);
}

// A companion that answers the boxes itself and records what it was given.
// Each slot answers with a status of its own, which the member must hand
// back unchanged.
struct CompanionBoxes {
  COMPANION_PROTOCOL Protocol{};
  std::vector<std::string> Calls;
  // Counts the context values offered, whether they are accepted or refused.
  int Shares = 0;
  EFI_STATUS ShareStatus = EFI_SUCCESS;
};
// The companion's slots have no argument that leads back to their object, so they reach it through
// this pointer. The fixture sets it in SetUp and clears it in TearDown.
CompanionBoxes *gCompanionBoxes = nullptr;

// Null gives an empty string. The cast keeps one byte of each character, which is enough for the
// ASCII texts used here.
std::string Narrow(const CHAR16 *text) {
  std::string narrow;
  for (; text != nullptr && *text != 0; ++text) narrow += static_cast<char>(*text);
  return narrow;
}
void Record(const std::string &call) { gCompanionBoxes->Calls.push_back(call); }
std::string N(UINT64 value) { return std::to_string(value); }

// ShareStatus decides whether the companion takes the context. Any error here makes the engine
// serve the call itself.
EFI_STATUS EFIAPI CompanionShare(UINT64, UINT8, void *, void *) {
  ++gCompanionBoxes->Shares;
  return gCompanionBoxes->ShareStatus;
}
EFI_STATUS EFIAPI CompanionInitialise(EFI_HANDLE, EFI_SYSTEM_TABLE *) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI CompanionMessageBox(CHAR16 *title, CHAR16 *message, UINT8 type, UINT8 *selection) {
  Record("box " + Narrow(title) + "/" + Narrow(message) + "/" + N(type));
  *selection = 1;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI CompanionInitProgressBar(UINTN x, UINTN y, UINTN width, UINTN height, UINTN steps) {
  Record("bar " + N(x) + "/" + N(y) + "/" + N(width) + "/" + N(height) + "/" + N(steps));
  return EFI_NOT_STARTED;
}
EFI_STATUS EFIAPI CompanionStepProgressBar() {
  Record("step");
  return EFI_ACCESS_DENIED;
}
// The event is a made-up value that shows the out parameter comes back. It may be compared, but
// not waited on or closed.
EFI_STATUS EFIAPI CompanionInfoBox(CHAR16 *title, CHAR16 *message, UINTN seconds, EFI_EVENT *event) {
  Record("info " + Narrow(title) + "/" + Narrow(message) + "/" + N(seconds));
  *event = reinterpret_cast<EFI_EVENT>(0x44);
  return EFI_TIMEOUT;
}
EFI_STATUS EFIAPI CompanionPostMenu(EFI_HANDLE, UINT16 title, UINT16 legend, PostMenuItem *, UINT16 count,
                                    UINT16 *selection) {
  Record("menu " + N(title) + "/" + N(legend) + "/" + N(count));
  *selection = 2;
  return EFI_ABORTED;
}
// Reads the first option and the first hot key without looking at the counts, so a test must pass
// at least one of each.
EFI_STATUS EFIAPI CompanionMessageBoxEx(CHAR16 *title, CHAR16 *message, CHAR16 *legend, UINT32 style, UINT8 type,
                                        UINT16 *options, UINT16 optionCount, PostKeyRecord *hotKeys, UINT16 hotKeyCount,
                                        UINT8 *selection, PostKeyRecord *key) {
  Record("boxex " + Narrow(title) + "/" + Narrow(message) + "/" + Narrow(legend) + "/" + N(style) + "/" + N(type) +
         "/" + N(options[0]) + "/" + N(optionCount) + "/" + N(hotKeys[0].ScanCode) + "/" + N(hotKeyCount));
  *selection = 3;
  key->ScanCode = 0x17;
  return EFI_NO_RESPONSE;
}
EFI_STATUS EFIAPI CompanionPopup(UINT8 action, CHAR16 *title, CHAR16 *message, CHAR16 *legend, UINT64 percent,
                                 void **handle, PostKeyRecord *) {
  Record("popup " + N(action) + "/" + Narrow(title) + "/" + Narrow(message) + "/" + Narrow(legend) + "/" + N(percent));
  *handle = reinterpret_cast<void *>(0x55);
  return EFI_ALREADY_STARTED;
}
// Writes its answer straight into the caller's buffer, which needs room for the digit and the
// terminator. The engine is expected to pass on the caller's item, not a copy with a buffer of its
// own.
EFI_STATUS EFIAPI CompanionTextBox(EFI_HANDLE, UINT16 title, TextEntryItem *items, UINT16 count, TextEntryFilter) {
  Record("text " + N(title) + "/" + N(count));
  items[0].Buffer[0] = u'7';
  items[0].Buffer[1] = 0;
  return EFI_SUCCESS;
}

// Adds a companion with a slot for each box member, so a test can tell a forwarded call, recorded
// in Calls, from one the engine served itself.
class PostManagerWithCompanion : public PostManager {
 protected:
  void SetUp() override {
    PostManager::SetUp();
    COMPANION_PROTOCOL &p = companion_.Protocol;
    p.ShareContextValue = CompanionShare;
    p.Initialize = CompanionInitialise;
    p.MessageBox = CompanionMessageBox;
    p.InitProgressBar = CompanionInitProgressBar;
    p.StepProgressBar = CompanionStepProgressBar;
    p.InfoBox = CompanionInfoBox;
    p.PostMenu = CompanionPostMenu;
    p.MessageBoxEx = CompanionMessageBoxEx;
    p.Popup = CompanionPopup;
    p.TextBox = CompanionTextBox;
    gCompanionBoxes = &companion_;
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gCompanionProtocolGuid, EFI_NATIVE_INTERFACE, &p), EFI_SUCCESS);
    // Comes after the base SetUp, which would otherwise set the text screen state again. The
    // status query at the end of the forwarding test expects this value.
    gPostState = PostState::Handshake;
  }
  void TearDown() override {
    // Both pointers are global while companion_ dies with the fixture, so they are cleared before
    // a later test could follow them.
    gCompanionInterface = nullptr;
    gCompanionBoxes = nullptr;
    PostManager::TearDown();
  }
  CompanionBoxes companion_;
};

TEST_F(PostManagerWithCompanion, EveryBoxGoesToItsSlotWithItsArgumentsAndItsStatusComesBack) {
  UINT8 choice = 0;
  EXPECT_EQ(pm_.DisplayMessageBox(const_cast<CHAR16 *>(u"Title"), const_cast<CHAR16 *>(u"Text"), 3, &choice),
            EFI_SUCCESS);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(pm_.InitProgressBar(10, 20, 300, 8, 6), EFI_NOT_STARTED);
  EXPECT_EQ(pm_.StepProgressBar(), EFI_ACCESS_DENIED);
  EFI_EVENT event = nullptr;
  EXPECT_EQ(pm_.DisplayInfoBox(const_cast<CHAR16 *>(u"Info"), const_cast<CHAR16 *>(u"Wait"), 5, &event), EFI_TIMEOUT);
  EXPECT_EQ(event, reinterpret_cast<EFI_EVENT>(0x44));
  PostMenuItem items[3] = {};
  UINT16 selection = 0;
  // Titles and legends are string numbers here, not texts, which is why the record for this call
  // holds 6 and 8.
  EXPECT_EQ(pm_.DisplayPostMenu(gEngineHiiHandle, 6, 8, items, 3, &selection), EFI_ABORTED);
  EXPECT_EQ(selection, 2);
  UINT16 options[2] = {41, 42};
  PostKeyRecord hotKeys[1] = {};
  hotKeys[0].ScanCode = 0x0B;
  PostKeyRecord key{};
  EXPECT_EQ(pm_.DisplayMessageBoxEx(const_cast<CHAR16 *>(u"Ex"), const_cast<CHAR16 *>(u"Body"),
                                    const_cast<CHAR16 *>(u"Keys"), 0x12, 4, options, 2, hotKeys, 1, &choice, &key),
            EFI_NO_RESPONSE);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(key.ScanCode, 0x17);
  void *popup = nullptr;
  EXPECT_EQ(pm_.DisplayPopup(1, const_cast<CHAR16 *>(u"Flash"), const_cast<CHAR16 *>(u"Writing"),
                             const_cast<CHAR16 *>(u"Esc"), 42, &popup, &key),
            EFI_ALREADY_STARTED);
  EXPECT_EQ(popup, reinterpret_cast<void *>(0x55));
  // Room for three digits and the terminator. The companion's answer must arrive in this very
  // array.
  CHAR16 digits[4] = u"";
  TextEntryItem item{5, 3, static_cast<UINT8>(TextEntryFilterClass::Digits), 0, {}, digits};
  EXPECT_EQ(pm_.DisplayTextBox(gEngineHiiHandle, 4, &item, 1, nullptr), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(digits), u"7");

  // Numbers are recorded in decimal, so the style 0x12 appears as 18 and the scan code 0x0B as 11.
  // The order matters as well, since the whole list is compared.
  const std::vector<std::string> expected = {"box Title/Text/3",
                                             "bar 10/20/300/8/6",
                                             "step",
                                             "info Info/Wait/5",
                                             "menu 6/8/3",
                                             "boxex Ex/Body/Keys/18/4/41/2/11/1",
                                             "popup 1/Flash/Writing/Esc/42",
                                             "text 4/1"};
  EXPECT_EQ(companion_.Calls, expected);
  EXPECT_EQ(Machine().ConsoleText().find(u"Title"), std::u16string::npos) << "the engine drew nothing itself";
  // Each of the eight forwarded calls handed over the ten context values
  // first; the status query asks no one.
  constexpr int kSharedPerCall = 10;
  EXPECT_EQ(companion_.Shares, 8 * kSharedPerCall);
  EXPECT_EQ(pm_.GetPostStatus(), static_cast<UINTN>(PostState::Handshake));
  EXPECT_EQ(companion_.Shares, 8 * kSharedPerCall);
}

// A companion that does not take the context is passed over: the engine's
// own progress bar and box serve the call.
TEST_F(PostManagerWithCompanion, ACompanionThatRefusesTheContextIsPassedOver) {
  // Set after SetUp, so the companion is installed and found, but refuses the first value it is
  // offered.
  companion_.ShareStatus = EFI_UNSUPPORTED;
  EXPECT_EQ(pm_.InitProgressBar(10, 20, 300, 8, 6), EFI_SUCCESS);
  EXPECT_EQ(gProgressRecord->Initialised, 1);
  // 300 pixels in 6 steps divide evenly into 50, the work of the engine's own bar. The companion's
  // slot would have answered EFI_NOT_STARTED.
  EXPECT_EQ(gProgressRecord->StepWidth, 50u);
  EXPECT_EQ(pm_.StepProgressBar(), EFI_SUCCESS);
  EXPECT_TRUE(companion_.Calls.empty());
  // Shows that the companion was asked and refused. Without this check the test would also pass if
  // the engine had never found it.
  EXPECT_GT(companion_.Shares, 0);
}

}  // namespace
