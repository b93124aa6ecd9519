#include "tests/bench/bench_setup.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/core/graphical_setup.h"
#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/post_state.h"
#include "engine/core/setup_engine_entry.h"
#include "platform/services.h"
#include "platform/uefi/protocols/graphics.h"
#include "reference_board/setup_forms/setup_forms.h"
#include "tests/bench/heap_meter.h"
#include "ui/runtime/loop/event_loop.h"

namespace {

constexpr EFI_GUID kDriverFile = {0x0187151E, 0xBBE5, 0x4CD7, {0xA0, 0x54, 0x5E, 0x45, 0x52, 0xFA, 0x8C, 0x96}};
// The byte of the "Setup" variable that opens the easy mode first.
constexpr size_t kEasyModeOffset = 606;
constexpr int kSettledTurns = 3;
constexpr int kMeasureTurns = 400;
constexpr unsigned kPowerOnSeconds = 300;

std::vector<UINT8> ReadFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The machine's own screen and pointer under counting and scripting
// entries: one setup per process.
decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::Blt) gScreenBlt = nullptr;
CORE_POINTER_PROTOCOL::Simple gPointerPoll = nullptr;
UINT64 gPixels = 0;
BenchSetup *gSetup = nullptr;
const std::function<void(BenchSetup &)> *gScript = nullptr;
int gNestedTurns = 0;
bool gScriptRan = false;

EFI_STATUS EFIAPI CountingBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL *self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *buffer,
                              EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sourceX, UINTN sourceY,
                              UINTN destinationX, UINTN destinationY, UINTN width, UINTN height, UINTN delta) {
  if (operation == EfiBltBufferToVideo || operation == EfiBltVideoFill || operation == EfiBltVideoToVideo)
    gPixels += static_cast<UINT64>(width) * height;
  return gScreenBlt(self, buffer, operation, sourceX, sourceY, destinationX, destinationY, width, height, delta);
}

}  // namespace

// The event loop polls the pointer last in every turn: a turn the script
// asked for ends here, and the first turn of the setup runs the script.
EFI_STATUS EFIAPI ScriptedPoll(CORE_POINTER_PROTOCOL *self) {
  const EFI_STATUS status = gPointerPoll(self);
  if (gNestedTurns > 0) {
    GetEventLoop()->Quit = true;
  } else if (!gScriptRan && gScript != nullptr) {
    gScriptRan = true;
    gSetup->lastChange_ = BenchSetup::Clock::now();
    (*gScript)(*gSetup);
    GetEventLoop()->Quit = true;
  }
  return status;
}

BenchSetup::BenchSetup(UINT32 width, UINT32 height) : width_(width), height_(height) {
  RecordImageServices(nullptr, machine_.SystemTable());
  machine_.AttachTextInput();
  machine_.AttachTextOutput();
  machine_.AttachConsoleControl();
  const EFI_HANDLE screen = machine_.AttachGraphicsOutput(width, height);
  const EFI_HANDLE pointer = machine_.AttachCorePointer();
  auto *output =
      static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL *>(machine_.Interface(screen, gEfiGraphicsOutputProtocolGuid));
  auto *core = static_cast<CORE_POINTER_PROTOCOL *>(machine_.Interface(pointer, gCorePointerProtocolGuid));
  gScreenBlt = output->Blt;
  output->Blt = CountingBlt;
  gPointerPoll = core->Poll;
  core->Poll = ScriptedPoll;

  if (machine_.StartImage(nullptr, SetupFormsEntry) != EFI_SUCCESS) {
    error_ = "the board's forms driver did not start";
    return;
  }
  const std::vector<UINT8> volume = ReadFile(FOYER_BENCH_VOLUME);
  const EFI_HANDLE volumeHandle = machine_.AddFirmwareVolume(volume);
  if (volumeHandle == nullptr) {
    error_ = "no driver volume";
    return;
  }
  const std::vector<UINT8> strings = ReadFile(FOYER_ENGINE_HPK);
  heapBeforeDriver_ = heap_meter::LiveBytes();
  const EFI_HANDLE image = machine_.CreateImageHandle(volumeHandle, kDriverFile, strings);
  if (machine_.StartImage(image, SetupEngineEntry) != EFI_SUCCESS) error_ = "the driver did not start";
}

bool BenchSetup::Run(const std::function<void(BenchSetup &)> &script, bool easyMode) {
  if (!error_.empty()) return false;
  gPostState = PostState::SetupEntered;
  const sim::StoredVariable *setup = machine_.GetStore()->Find(u"Setup", kSetupVariableGuid);
  if (setup != nullptr && setup->Data.size() > kEasyModeOffset) {
    std::vector<UINT8> data = setup->Data;
    data[kEasyModeOffset] = easyMode ? 1 : 0;
    machine_.GetStore()->Set(u"Setup", kSetupVariableGuid, setup->Attributes, std::move(data));
  }
  return RunFrom(LaunchGraphicalSetup, script);
}

bool BenchSetup::RunFrom(const std::function<EFI_STATUS()> &launch, const std::function<void(BenchSetup &)> &script) {
  if (!error_.empty()) return false;
  gSetup = this;
  gScript = &script;
  gScriptRan = false;
  const EFI_STATUS status = launch();
  gScript = nullptr;
  if (status != EFI_SUCCESS && error_.empty()) error_ = "the setup did not run";
  if (!gScriptRan && error_.empty()) error_ = "the setup's loop never turned";
  return error_.empty();
}

void BenchSetup::Turn() {
  ++gNestedTurns;
  GetEventLoop()->Run();
  --gNestedTurns;
}

bool BenchSetup::Settle(int limit) {
  int quiet = 0;
  for (int turn = 0; turn < limit; ++turn) {
    const UINT64 before = gPixels;
    Turn();
    quiet = gPixels == before ? quiet + 1 : 0;
    if (quiet == 0) lastChange_ = Clock::now();
    if (quiet == kSettledTurns) return true;
  }
  return false;
}

bool BenchSetup::Measure(const std::function<void()> &action, Change *change) {
  const UINT64 first = gPixels;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  action();
  int quiet = 0;
  for (int turn = 0; turn < kMeasureTurns; ++turn) {
    const UINT64 before = gPixels;
    Turn();
    if (gPixels != before) {
      last = Clock::now();
      quiet = 0;
    } else if (++quiet == kSettledTurns) {
      change->Microseconds = std::chrono::duration<double, std::micro>(last - start).count();
      change->Pixels = gPixels - first;
      return true;
    }
  }
  return false;
}

void BenchSetup::Key(UINT16 scanCode, CHAR16 character) { machine_.TypeKey(scanCode, character); }

UINT64 BenchSetup::PixelsSent() const { return gPixels; }

bool BenchSetup::Traced(const std::string &text) const {
  for (const sim::DebugMessage &message : machine_.DebugMessages())
    if (message.Text.find(text) != std::string::npos) return true;
  return false;
}

namespace {

std::map<std::string, PowerOnMeasurement> &Measurements() {
  static std::map<std::string, PowerOnMeasurement> measurements;
  return measurements;
}

}  // namespace

PowerOnRegistration::PowerOnRegistration(const char *name, PowerOnMeasurement measurement) {
  Measurements()[name] = measurement;
}

int RunPowerOnMeasurement(const char *name) {
  const auto found = Measurements().find(name);
  if (found == Measurements().end()) {
    std::printf("error no measurement %s\n", name);
    return 1;
  }
  // A measurement that hangs ends as one that failed.
  alarm(kPowerOnSeconds);
  BenchResults results;
  std::string error;
  found->second(results, error);
  if (!error.empty()) std::printf("error %s\n", error.c_str());
  for (const auto &[key, value] : results) std::printf("%s %.17g\n", key.c_str(), value);
  std::fflush(stdout);
  // The setup's globals outlive the machine: leave without destructors.
  _exit(0);
}

bool RunInFreshPowerOn(const char *name, BenchResults *results, std::string *error) {
  int channel[2];
  if (pipe(channel) != 0) {
    *error = "no pipe";
    return false;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(channel[1], STDOUT_FILENO);
    close(channel[0]);
    close(channel[1]);
    execl("/proc/self/exe", "foyer_bench", kPowerOnOption, name, static_cast<char *>(nullptr));
    _exit(127);
  }
  close(channel[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("error ", 0) == 0) {
      *error = line.substr(6);
      return false;
    }
    std::istringstream fields(line);
    std::string key;
    double value = 0;
    if (fields >> key >> value) (*results)[key] = value;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = "the measurement's process ended abnormally";
    return false;
  }
  return true;
}
