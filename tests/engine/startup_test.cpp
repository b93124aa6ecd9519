// Start-up of the driver on the simulated machine: what it registers, what
// a failed start leaves behind (nothing), and when the console counts as
// complete.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/console_notify.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/post_screen.h"
#include "engine/core/post_state.h"
#include "engine/core/setup_engine_entry.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/hii.h"
#include "platform/uefi/protocols/image.h"
#include "platform/uefi/protocols/post_status.h"
#include "resources/setup_variables.h"
#include "tests/engine/driver_start.h"
#include "tests/firmware/machine.h"

namespace {

using driver_start::InFreshProcess;
using driver_start::kDriverFile;
using driver_start::ReadFile;

struct Baseline {
  size_t PoolBlocks = 0;
  size_t Pages = 0;
  size_t Events = 0;
  size_t Notifications = 0;
  size_t PackageLists = 0;
};

class Board {
 public:
  explicit Board(const char *volumePath) {
    volume_ = ReadFile(volumePath);
    hii_ = ReadFile(FOYER_ENGINE_HPK);
    volumeHandle_ = machine_.AddFirmwareVolume(volume_);
    image_ = machine_.CreateImageHandle(volumeHandle_, kDriverFile, hii_);
  }
  sim::Machine &Machine() { return machine_; }
  EFI_HANDLE Image() const { return image_; }
  Baseline Now() const {
    return {machine_.LivePoolBlocks(), machine_.LivePages(), machine_.OpenEvents(), machine_.ProtocolNotifications(),
            machine_.HiiPackageLists()};
  }
  EFI_STATUS Start() { return machine_.StartImage(image_, SetupEngineEntry); }

  // The number of traces of ours left after a failed start; each is printed.
  int Leftovers(const Baseline &before) const {
    int problems = 0;
    auto check = [&](bool ok, const char *what) {
      if (!ok) {
        std::fprintf(stderr, "left behind: %s\n", what);
        ++problems;
      }
    };
    const Baseline after = Now();
    check(after.PoolBlocks == before.PoolBlocks, "pool blocks");
    check(after.Pages == before.Pages, "pages");
    check(after.Events == before.Events, "events");
    check(after.Notifications == before.Notifications, "protocol notifications");
    check(after.PackageLists == before.PackageLists, "HII package list");
    check(machine_.HandlesWith(gPostManagerProtocolGuid).empty(), "post-manager protocol");
    check(machine_.HandlesWith(gBootLogoInvalidateProtocolGuid).empty(), "boot-logo protocol");
    check(machine_.HandlesWith(gEfiFormBrowser2ProtocolGuid).empty(), "form browser");
    check(machine_.HandlesWith(gPostStatusProtocolGuid).empty(), "POST status protocol");
    return problems;
  }

 private:
  sim::Machine machine_;
  std::vector<UINT8> volume_;
  std::vector<UINT8> hii_;
  EFI_HANDLE volumeHandle_ = nullptr;
  EFI_HANDLE image_ = nullptr;
};

bool Traced(const sim::Machine &machine, const std::string &text) {
  for (const sim::DebugMessage &message : machine.DebugMessages())
    if (message.Text.find(text) != std::string::npos) return true;
  return false;
}

TEST(Startup, InstallsTheEngineProtocolsOnOneHandleAndReportsTheSetupData) {
  EXPECT_EQ(InFreshProcess([] {
              Board board(FOYER_TEST_DRIVER_FV);
              sim::Machine &m = board.Machine();
              // Another driver's browser, which the engine's replaces.
              static EFI_FORM_BROWSER2_PROTOCOL foreign{};
              EFI_HANDLE foreignHandle = nullptr;
              m.BootServices()->InstallProtocolInterface(&foreignHandle, &gEfiFormBrowser2ProtocolGuid,
                                                         EFI_NATIVE_INTERFACE, &foreign);
              const EFI_STATUS status = board.Start();
              int problems = 0;
              auto expect = [&](bool ok, const char *what) {
                if (!ok) std::fprintf(stderr, "%s\n", what), ++problems;
              };
              expect(status == EFI_SUCCESS, "start-up failed");
              const auto handles = m.HandlesWith(gPostManagerProtocolGuid);
              expect(handles.size() == 1, "one post-manager handle");
              if (handles.size() == 1) {
                expect(m.Interface(handles[0], gBootLogoInvalidateProtocolGuid) != nullptr, "boot logo on it");
                expect(m.HandlesWith(gEfiFormBrowser2ProtocolGuid) == handles, "the only form browser is on it");
                expect(m.Interface(handles[0], gEfiFormBrowser2ProtocolGuid) != &foreign, "and it is the engine's");
                auto *manager = static_cast<POST_MANAGER_PROTOCOL *>(m.Interface(handles[0], gPostManagerProtocolGuid));
                expect(manager->GetPostStatus() == 0, "post status 0 at entry");
              }
              expect(m.HiiPackageLists() >= 1, "engine strings registered");
              expect(Traced(m, "Foyer: driver entry"), "entry trace");
              expect(Traced(m, "Foyer: engine strings registered: EFI_SUCCESS"), "strings trace");
              // The root page and one page for each of the board's forms, whose
              // records the prebuilt-pages tests check one by one.
              UINTN pages = 0;
              UINTN variables = 0;
              for (const sim::DebugMessage &message : m.DebugMessages())
                std::sscanf(message.Text.c_str(), "Foyer: setup data loaded: %zu pages, %zu variables", &pages,
                            &variables);
              expect(pages > 1, "setup data trace with the board's pages");
              expect(variables == kSetupVariableCount, "setup data trace with every variable");
              expect(Traced(m, "Foyer: start-up finished: EFI_SUCCESS"), "finish trace");
              expect(m.Violations().empty(), "firmware rule broken");
              return problems;
            }),
            0);
}

TEST(Startup, FindsTheSetupDataBehindOtherFreeformSectionsAndFailsCleanWithoutIt) {
  EXPECT_EQ(InFreshProcess([] {
              Board board(FOYER_TEST_THIRD_SECTION_FV);
              return board.Start() == EFI_SUCCESS ? 0 : 1;
            }),
            0);
  // Without it the clean-up also leaves the text console cleared, with
  // its cursor off.
  for (const bool console : {false, true}) {
    EXPECT_EQ(InFreshProcess([console] {
                Board board(FOYER_TEST_NO_SETUP_DATA_FV);
                if (console) board.Machine().AttachTextOutput();
                const Baseline before = board.Now();
                const EFI_STATUS status = board.Start();
                if (status != EFI_NOT_FOUND) std::fprintf(stderr, "status %llx\n", (unsigned long long)status);
                int problems = (status == EFI_NOT_FOUND ? 0 : 1) + board.Leftovers(before);
                const sim::TextOutputState text = board.Machine().TextOutput();
                if (console && (text.Clears == 0 || text.CursorVisible))
                  std::fprintf(stderr, "console not reset\n"), ++problems;
                return problems;
              }),
              0)
        << (console ? "with" : "without") << " a text console";
  }
}

// A driver that was not loaded from a file of a firmware volume has no
// section to read: its path's node is not read past its own length, and
// start-up fails clean.
TEST(Startup, AnImagePathThatNamesNoVolumeFileFindsNoSetupData) {
  // An end node alone, then a file-path node that names a file on a disk.
  const std::vector<std::vector<UINT8>> paths = {
      {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0},
      {MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, 8, 0, 'a', 0, 0, 0, END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE,
       4, 0},
  };
  for (const std::vector<UINT8> &bytes : paths) {
    EXPECT_EQ(InFreshProcess([&bytes] {
                Board board(FOYER_TEST_DRIVER_FV);
                sim::Machine &m = board.Machine();
                // A block of exactly the path's size, so that a read past it
                // is caught.
                std::vector<UINT8> path = bytes;
                auto *loaded =
                    static_cast<EFI_LOADED_IMAGE_PROTOCOL *>(m.Interface(board.Image(), gEfiLoadedImageProtocolGuid));
                loaded->FilePath = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(path.data());
                const Baseline before = board.Now();
                const EFI_STATUS status = board.Start();
                if (status != EFI_NOT_FOUND)
                  std::fprintf(stderr, "status %llx\n", static_cast<unsigned long long>(status));
                return (status == EFI_NOT_FOUND ? 0 : 1) + board.Leftovers(before);
              }),
              0)
        << static_cast<int>(bytes[0]);
  }
}

// Without one of the HII protocols the engine cannot run: start-up ends
// with the locate status and leaves nothing behind, the strings it
// registered first included.
TEST(Startup, AMissingHiiProtocolEndsStartUpWithTheLocateStatus) {
  struct Missing {
    const char *Name;
    const EFI_GUID *Protocol;
  };
  const Missing missing[] = {{"font", &gEfiHiiFontProtocolGuid},
                             {"database", &gEfiHiiDatabaseProtocolGuid},
                             {"string", &gEfiHiiStringProtocolGuid},
                             {"config routing", &gEfiHiiConfigRoutingProtocolGuid}};
  for (const Missing &c : missing) {
    EXPECT_EQ(InFreshProcess([&c] {
                Board board(FOYER_TEST_DRIVER_FV);
                const Baseline before = board.Now();
                board.Machine().Inject({"LocateProtocol", 0, EFI_NOT_FOUND, c.Protocol});
                const EFI_STATUS status = board.Start();
                if (status != EFI_NOT_FOUND)
                  std::fprintf(stderr, "status %llx\n", static_cast<unsigned long long>(status));
                return (status == EFI_NOT_FOUND ? 0 : 1) + board.Leftovers(before);
              }),
              0)
        << c.Name;
  }
}

// Every call start-up makes of these services fails once in turn; how many
// there are comes from the counters of a clean start. Start-up runs once with
// no consoles and once with all of them present, when the console
// notifications run inside it too. A failed start reports the injected status
// and leaves nothing behind. Without consoles, a fatal service's failure is
// never survived; with them, the notify functions also allocate, and they
// have no one to report a failure to.
struct FaultedService {
  const char *Name;
  bool Fatal;
  // Calls of a fatal service that are survived all the same (1-based,
  // inclusive; 0 for none).
  int SurvivedFirst = 0;
  int SurvivedLast = 0;
  bool Survived(int k) const { return k >= SurvivedFirst && k <= SurvivedLast; }
  bool FatalCall(int k) const { return Fatal && !Survived(k); }
};

// Survivable: a missing strings database or package list (the strings are
// then not registered), the reads the notify functions make, the browser
// and logo protocols beside the post manager (installations 2 and 3), and
// the notifications of the five console protocols (a console is then only
// missed); the sixth notification, the graphics-output watch, is fatal.
constexpr FaultedService kFaultedServices[] = {
    {"AllocatePool", true},        {"InstallMultipleProtocolInterfaces", true, 2, 3},
    {"CreateEvent", true, 1, 5},   {"RegisterProtocolNotify", true, 1, 5},
    {"ReadSection", true},         {"SignalEvent", false},
    {"LocateProtocol", false},     {"LocateHandle", false},
    {"LocateHandleBuffer", false}, {"HandleProtocol", false},
    {"OpenProtocol", false},       {"NewPackageList", false},
};

void AttachAllConsoles(sim::Machine &m) {
  m.AttachTextInput();
  m.AttachTextOutput();
  m.AttachConsoleControl();
  m.AttachGraphicsOutput();
}

TEST(Startup, AnyFailingServiceCallFailsCleanOrIsSurvived) {
  for (const bool consoles : {false, true}) {
    for (const FaultedService &service : kFaultedServices) {
      const int calls = InFreshProcess([&] {
        Board board(FOYER_TEST_DRIVER_FV);
        if (consoles) AttachAllConsoles(board.Machine());
        board.Machine().ResetCalls();
        if (board.Start() != EFI_SUCCESS) return 0;
        return static_cast<int>(std::min<size_t>(board.Machine().Calls(service.Name), 250));
      });
      ASSERT_GT(calls, 0) << service.Name;
      ASSERT_LT(calls, 250) << service.Name;
      for (int k = 1; k <= calls; ++k) {
        EXPECT_EQ(InFreshProcess([&] {
                    Board board(FOYER_TEST_DRIVER_FV);
                    sim::Machine &m = board.Machine();
                    if (consoles) AttachAllConsoles(m);
                    const Baseline before = board.Now();
                    m.Inject({service.Name, k, EFI_OUT_OF_RESOURCES});
                    const EFI_STATUS status = board.Start();
                    int problems = static_cast<int>(m.Violations().size());
                    for (const std::string &violation : m.Violations())
                      std::fprintf(stderr, "firmware rule broken: %s\n", violation.c_str());
                    const bool fatal = service.FatalCall(k) && !consoles;
                    if (status == EFI_SUCCESS) {
                      if (fatal) std::fprintf(stderr, "start-up survived the failure\n");
                      return problems + (fatal ? 1 : 0);
                    }
                    if (service.Fatal && service.Survived(k) && !consoles)
                      std::fprintf(stderr, "start-up failed where it goes on\n"), ++problems;
                    if (status != EFI_OUT_OF_RESOURCES)
                      std::fprintf(stderr, "status %llx\n", static_cast<unsigned long long>(status)), ++problems;
                    return problems + board.Leftovers(before);
                  }),
                  0)
            << service.Name << " call " << k << (consoles ? " with consoles" : "");
      }
    }
  }
}

// A browser of another driver that start-up took over. A failed start puts
// it back, also when its handle went away with it, and the failure still
// reaches the caller.
TEST(Startup, AFailedStartPutsBackTheFormBrowserItTookOver) {
  struct Case {
    const char *Name;
    bool SharesItsHandle;
  };
  for (const Case c : {Case{"alone on its handle", false}, Case{"beside another protocol", true}}) {
    EXPECT_EQ(InFreshProcess([&c] {
                Board board(FOYER_TEST_DRIVER_FV);
                sim::Machine &m = board.Machine();
                static EFI_FORM_BROWSER2_PROTOCOL foreign{};
                static UINT8 neighbour = 0;
                constexpr EFI_GUID kNeighbourGuid = {
                    0x5D0C7B3A, 0x41E2, 0x4C9B, {0x8E, 0x17, 0x2A, 0x6F, 0x90, 0x3C, 0xD4, 0x51}};
                EFI_HANDLE handle = nullptr;
                if (c.SharesItsHandle)
                  m.BootServices()->InstallProtocolInterface(&handle, &kNeighbourGuid, EFI_NATIVE_INTERFACE,
                                                             &neighbour);
                m.BootServices()->InstallProtocolInterface(&handle, &gEfiFormBrowser2ProtocolGuid, EFI_NATIVE_INTERFACE,
                                                           &foreign);
                // The sixth notification, the graphics-output watch, fails
                // after the engine's protocols are in place.
                m.Inject({"RegisterProtocolNotify", 6, EFI_OUT_OF_RESOURCES});
                int problems = 0;
                auto expect = [&](bool ok, const char *what) {
                  if (!ok) std::fprintf(stderr, "%s\n", what), ++problems;
                };
                expect(board.Start() == EFI_OUT_OF_RESOURCES, "the failure is reported");
                const auto browsers = m.HandlesWith(gEfiFormBrowser2ProtocolGuid);
                expect(browsers.size() == 1, "one browser");
                expect(browsers.size() == 1 && m.Interface(browsers[0], gEfiFormBrowser2ProtocolGuid) == &foreign,
                       "the other driver's browser is back");
                expect(!c.SharesItsHandle || (browsers.size() == 1 && browsers[0] == handle), "on its own handle");
                expect(m.HandlesWith(gPostManagerProtocolGuid).empty(), "post-manager protocol removed");
                for (const std::string &violation : m.Violations())
                  std::fprintf(stderr, "firmware rule broken: %s\n", violation.c_str()), ++problems;
                return problems;
              }),
              0)
        << c.Name;
  }
}

enum class Console { Gop, GopWithoutPath, Control, TextOut, TextIn };

void Attach(sim::Machine &m, Console console) {
  switch (console) {
    case Console::Gop:
      m.AttachGraphicsOutput();
      break;
    case Console::GopWithoutPath:
      m.AttachGraphicsOutput(1024, 768, false);
      break;
    case Console::Control:
      m.AttachConsoleControl();
      break;
    case Console::TextOut:
      m.AttachTextOutput();
      break;
    case Console::TextIn:
      m.AttachTextInput();
      break;
  }
}

size_t Completions(const sim::Machine &m) {
  size_t completions = 0;
  for (const sim::DebugMessage &message : m.DebugMessages())
    completions += message.Text.find("Foyer: console complete") != std::string::npos;
  return completions;
}

struct ArrivalCase {
  const char *Name;
  std::vector<Console> BeforeEntry;
  std::vector<Console> AfterEntry;
  size_t CompleteAfter;  // arrivals after entry until the console counts as complete; 0 = at entry
  bool Completes;
  // Arrivals until the POST screen starts, which needs the text input too;
  // -1 = with the completion.
  int PostScreenAfter = -1;
};

TEST(Startup, ConsoleCompletesWhenTheThirdOfItsProtocolsArrivesInAnyOrder) {
  const ArrivalCase cases[] = {
      {"all before", {Console::TextIn, Console::TextOut, Console::Control, Console::Gop}, {}, 0, true},
      {"all after", {}, {Console::TextIn, Console::Gop, Console::TextOut, Console::Control}, 4, true},
      {"split", {Console::Control}, {Console::TextIn, Console::TextOut, Console::Gop}, 3, true},
      {"graphics last", {Console::TextOut, Console::TextIn}, {Console::Control, Console::Gop}, 2, true},
      // A console's text input is announced before the system table names
      // it as ConIn, so only a second one finds ConIn set.
      {"text input after the rest",
       {Console::TextOut, Console::Control},
       {Console::Gop, Console::TextIn, Console::TextIn},
       1,
       true,
       3},
      {"graphics without device path",
       {Console::TextIn, Console::TextOut, Console::Control},
       {Console::GopWithoutPath},
       0,
       false},
  };
  for (const ArrivalCase &c : cases) {
    EXPECT_EQ(InFreshProcess([&c] {
                Board board(FOYER_TEST_DRIVER_FV);
                sim::Machine &m = board.Machine();
                for (Console console : c.BeforeEntry) Attach(m, console);
                if (board.Start() != EFI_SUCCESS) return 100;
                int problems = 0;
                size_t arrived = 0;
                auto check = [&] {
                  const bool shouldBeComplete = c.Completes && arrived >= c.CompleteAfter;
                  const bool complete = gConsoleControl != nullptr;
                  if (complete != shouldBeComplete)
                    std::fprintf(stderr, "after %zu: %d\n", arrived, complete), ++problems;
                  const size_t postScreenAfter =
                      c.PostScreenAfter < 0 ? c.CompleteAfter : static_cast<size_t>(c.PostScreenAfter);
                  const bool shouldHavePostScreen = c.Completes && arrived >= postScreenAfter;
                  if (shouldHavePostScreen != (gPostScreenStarted == 1))
                    std::fprintf(stderr, "after %zu: POST screen %d\n", arrived, gPostScreenStarted), ++problems;
                  if (complete && gPostState != PostState::TextPostScreen) ++problems;
                };
                check();
                for (Console console : c.AfterEntry) {
                  Attach(m, console);
                  ++arrived;
                  check();
                }
                if (Completions(m) != (c.Completes ? 1u : 0u)) ++problems;
                return problems;
              }),
              0)
        << c.Name;
  }
}

// Once the console is complete, a second text output or console control
// only becomes its record's interface: the bits stay, and neither the
// sign-on nor the POST screen runs again.
TEST(Startup, LaterConsoleArrivalsOnlyUpdateTheirRecord) {
  EXPECT_EQ(InFreshProcess([] {
              Board board(FOYER_TEST_DRIVER_FV);
              sim::Machine &m = board.Machine();
              AttachAllConsoles(m);
              if (board.Start() != EFI_SUCCESS || Completions(m) != 1) return 100;
              const UINT32 bits = gConsoleBits;
              EFI_CONSOLE_CONTROL_PROTOCOL *const control = gConsoleControl;
              const size_t written = m.ConsoleText().size();
              int problems = 0;
              for (const ConsoleBit bit : {ConsoleBit::TextOutput, ConsoleBit::ConsoleControl}) {
                const bool text = bit == ConsoleBit::TextOutput;
                const EFI_HANDLE second = text ? m.AttachTextOutput() : m.AttachConsoleControl();
                const EFI_GUID &guid = text ? gEfiSimpleTextOutProtocolGuid : gEfiConsoleControlProtocolGuid;
                if (ConsoleRecord(bit).Interface != m.Interface(second, guid))
                  std::fprintf(stderr, "record %u not updated\n", static_cast<unsigned>(bit)), ++problems;
              }
              if (gConsoleBits != bits) std::fprintf(stderr, "bits changed\n"), ++problems;
              if (Completions(m) != 1) std::fprintf(stderr, "sign-on ran again\n"), ++problems;
              if (gConsoleControl != control) std::fprintf(stderr, "sign-on took the new control\n"), ++problems;
              if (m.ConsoleText().size() != written) std::fprintf(stderr, "drawn again\n"), ++problems;
              return problems;
            }),
            0);
}

// From setup entry on, new consoles are not followed: a console control
// that would have completed the console is not even recorded.
TEST(Startup, ConsolesArrivingAfterSetupEntryAreIgnored) {
  EXPECT_EQ(InFreshProcess([] {
              Board board(FOYER_TEST_DRIVER_FV);
              sim::Machine &m = board.Machine();
              m.AttachTextInput();
              m.AttachTextOutput();
              m.AttachGraphicsOutput();
              if (board.Start() != EFI_SUCCESS) return 100;
              gPostState = PostState::SetupEntered;
              m.AttachConsoleControl();
              int problems = 0;
              if (ConsoleRecord(ConsoleBit::ConsoleControl).Interface != nullptr) ++problems;
              if ((gConsoleBits & static_cast<UINT32>(ConsoleBit::ConsoleControl)) != 0) ++problems;
              if (Completions(m) != 0 || gPostScreenStarted != 0) ++problems;
              return problems;
            }),
            0);
}

// The key protocols are looked up on ConsoleInHandle. A valid one stays;
// an empty one, or one without text input, takes the handle the text input
// arrived on, and the system table's checksum is made good again.
TEST(Startup, TextInputKeepsAValidConsoleInHandleAndMendsABadOne) {
  enum class Before { Valid, Empty, WithoutTextInput };
  for (const Before before : {Before::Valid, Before::Empty, Before::WithoutTextInput}) {
    EXPECT_EQ(InFreshProcess([before] {
                Board board(FOYER_TEST_DRIVER_FV);
                sim::Machine &m = board.Machine();
                m.AttachTextOutput();
                const EFI_HANDLE input = m.AttachTextInput();
                EFI_SYSTEM_TABLE *st = m.SystemTable();
                if (before == Before::Empty) st->ConsoleInHandle = nullptr;
                if (before == Before::WithoutTextInput) st->ConsoleInHandle = st->ConsoleOutHandle;
                if (board.Start() != EFI_SUCCESS) return 100;
                m.AttachConsoleControl();
                m.AttachGraphicsOutput();
                int problems = 0;
                if (st->ConsoleInHandle != input) std::fprintf(stderr, "ConsoleInHandle not the input's\n"), ++problems;
                if (gPostScreenStarted != 1) std::fprintf(stderr, "POST screen not started\n"), ++problems;
                EFI_SYSTEM_TABLE copy = *st;
                copy.Hdr.CRC32 = 0;
                UINT32 crc = 0;
                m.BootServices()->CalculateCrc32(&copy, sizeof(copy), &crc);
                if (before != Before::Valid && crc != st->Hdr.CRC32)
                  std::fprintf(stderr, "system table checksum stale\n"), ++problems;
                return problems;
              }),
              0)
        << static_cast<int>(before);
  }
}

}  // namespace
