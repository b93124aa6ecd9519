/*
 * Runs the random input as a series of forked power-ons and gathers what they did into one result.
 * RunRandomInput maps a RunRecord that it shares with its children, and the record carries the
 * event count, the variable store and the way a power-on ended from one child to the next. A child
 * applies its staging to the stored variables, starts the board and feeds events until it leaves
 * through Finish. Meanwhile the parent watches the record's progress, kills a child that stands
 * still, and turns exit status, output and record into faults.
 */
#include "tests/robust/random_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/core/hook_defaults/platform_variables.h"
#include "platform/uefi/protocols/console.h"
#include "resources/board/board_variables.h"
#include "tests/robust/input_feeder.h"
#include "tests/robust/powered_board.h"
#include "tests/robust/run_record.h"
#include "update/internet/network_stack_switch.h"

namespace robust {
namespace {

// A power-on whose turns stop moving for this long on the wall clock has
// hung without a stall or a turn: no bound of turns can see it.
constexpr auto kStillLimit = std::chrono::seconds(120);
constexpr auto kWaitStep = std::chrono::milliseconds(20);
// Power-ons in a row that feed no event end the run.
constexpr int kMostIdlePowerOns = 3;
// Limits only what is passed on; the search for a report still covers the whole output.
constexpr size_t kMostStderrLines = 60;
constexpr UINT32 kStoredAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
// The updater's request, as the setup's own Internet path writes it.
constexpr UINT8 kUpdateRequested = 1;
// The byte of "Setup" that opens the easy mode first (1) or the advanced mode (0).
constexpr size_t kEasyModeAtEntry = 606;

StagedByte OpensIn(UINT8 easy) { return {u"Setup", kSetupVariableGuid, kEasyModeAtEntry, easy}; }

// Set by SIGINT or SIGTERM: the run stops after the power-on it is in and
// still reports what it saw.
volatile sig_atomic_t gStopAsked = 0;
// Does no more than set the flag, as little else is allowed in a signal handler; the loops in
// RunRandomInput read it.
void AskStop(int) { gStopAsked = 1; }

InputEvent Key(UINT16 scan, CHAR16 character = 0, UINT32 shift = 0) {
  InputEvent event;
  event.Kind = InputKind::Key;
  event.Scan = scan;
  event.Character = character;
  event.Shift = shift;
  return event;
}

// From the advanced mode's Main tab to the Advanced tab, down past the
// form's own links and the RAID driver's form to the profile driver's,
// into it and onto its one action.
std::vector<InputEvent> ProfilesOpening() {
  // The opening has 14 events: 2 to the right, 9 down, Enter, Down, Enter. The row counts the
  // links above the profile driver's, so a link added or removed there needs a new number.
  constexpr int kTabsToAdvanced = 2;
  constexpr int kProfileLinkRow = 9;
  std::vector<InputEvent> events(kTabsToAdvanced, Key(SCAN_RIGHT));
  events.insert(events.end(), kProfileLinkRow, Key(SCAN_DOWN));
  events.push_back(Key(0, u'\r'));
  events.push_back(Key(SCAN_DOWN));
  events.push_back(Key(0, u'\r'));
  return events;
}

// Runs one power-on in a child; the record tells how it ended.
void PowerOnChild(RunRecord &record, std::uint64_t seed, std::uint64_t lastEvent, const Staging &staging,
                  const std::function<void(sim::Machine &)> &whenSetupOpens) {
  // Whole variables are set before single bytes, so a byte can change a variable staged just
  // before. Both come before PoweredBoard, whose constructor looks at the store.
  auto store = std::make_shared<sim::Store>();
  LoadStore(std::vector<UINT8>(record.Store, record.Store + record.StoreSize), *store);
  for (const StagedVariable &variable : staging.Variables)
    store->Set(variable.Name, variable.Guid, kStoredAttributes, variable.Data);
  for (const StagedByte &byte : staging.Bytes) {
    const sim::StoredVariable *stored = store->Find(byte.Name, byte.Guid);
    // A byte needs a variable that is already stored and long enough: offset 606 takes at least
    // 607 bytes. Otherwise it is skipped, as happens to Setup while the store is still empty.
    if (stored == nullptr || stored->Data.size() <= byte.Offset) continue;
    std::vector<UINT8> data = stored->Data;
    data[byte.Offset] = byte.Value;
    store->Set(byte.Name, byte.Guid, stored->Attributes, std::move(data));
  }
  PoweredBoard board(store);
  const std::vector<std::string> failed = board.PowerOn();
  for (const std::string &module : failed) std::fprintf(stderr, "module did not start: %s\n", module.c_str());
  InputFeeder feeder(board.Machine(), record, seed, lastEvent, staging.Opening, whenSetupOpens);
  // Has to come before Handshake, which runs the event loop that the feeder hooks into.
  feeder.Install();
  const bool reset = board.Handshake();
  feeder.Finish(reset ? PowerOnEnd::Reset : feeder.SetupSeen() ? PowerOnEnd::Returned : PowerOnEnd::NoSetup);
}

const char *EndName(PowerOnEnd end) {
  switch (end) {
    case PowerOnEnd::EventsDone:
      return "its events fed";
    case PowerOnEnd::Reset:
      return "reset";
    case PowerOnEnd::Returned:
      return "handed back";
    case PowerOnEnd::Fault:
      return "fault";
    case PowerOnEnd::NoSetup:
      return "no setup";
    // Running is what the parent writes before the fork, so finding it afterwards means that the
    // child died before Finish. A child killed for standing still is therefore named crashed too.
    case PowerOnEnd::Running:
      break;
  }
  return "crashed";
}

std::string ReadAll(int fd) {
  std::string text;
  // The child's writes moved the file offset, which both processes share, so reading has to go
  // back to the start.
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  return text;
}

// The sanitizers' reports in a child's output; the output is passed on.
std::string SanitizerReport(const std::string &output) {
  size_t lines = 0;
  for (size_t start = 0; start < output.size() && lines < kMostStderrLines; ++lines) {
    const size_t end = output.find('\n', start);
    const std::string line = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::fprintf(stderr, "  | %s\n", line.c_str());
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The order of the marks decides, not their place in the output: a runtime error is returned
  // even when an AddressSanitizer line comes first.
  for (const char *mark : {"runtime error", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"}) {
    const size_t at = output.find(mark);
    if (at == std::string::npos) continue;
    const size_t lineStart = output.rfind('\n', at);
    const size_t lineEnd = output.find('\n', at);
    // Cuts out the whole line around the mark. With no newline before it lineStart is npos, and
    // lineEnd - npos - 1 wraps round to lineEnd, the right length from position 0.
    return output.substr(lineStart == std::string::npos ? 0 : lineStart + 1,
                         lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart - 1);
  }
  return {};
}

}  // namespace

RunResult RunRandomInput(const RunOptions &options) {
  RunResult result;
  const auto started = std::chrono::steady_clock::now();
  // Shared, so that the parent sees what a child writes; ordinary memory is copied by fork, and
  // the child's changes would be lost with it.
  void *shared = mmap(nullptr, sizeof(RunRecord), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    result.Faults.push_back("no shared memory for the run's record");
    return result;
  }
  auto &record = *static_cast<RunRecord *>(shared);
  std::memset(&record, 0, sizeof record);
  const std::vector<Staging> stagings =
      options.Stagings.empty() ? std::vector<Staging>{{"first page", {}}} : options.Stagings;
  int idle = 0;
  gStopAsked = 0;
  struct sigaction stop {};
  stop.sa_handler = AskStop;
  struct sigaction previousInterrupt {
  }, previousTerminate{};
  sigaction(SIGINT, &stop, &previousInterrupt);
  sigaction(SIGTERM, &stop, &previousTerminate);
  while (record.Events < options.Events && idle < kMostIdlePowerOns && gStopAsked == 0) {
    const Staging &staging = stagings[result.PowerOns % stagings.size()];
    const std::uint64_t first = record.Events;
    // With 1601 events at 1000 each, the first power-on runs to 1000 and the second to 1601. If
    // the first ends early at 300, the next runs from 300 to 1300.
    const std::uint64_t last = std::min(options.Events, first + options.EventsPerPowerOn);
    // Gives each power-on its own stream: seed 1 yields 1,000,003, then 1,000,004, and seed 2
    // starts at 2,000,006.
    const std::uint64_t seed = options.Seed * 1'000'003u + result.PowerOns;
    ++result.PowerOns;
    record.End = PowerOnEnd::Running;
    record.Fault[0] = 0;
    record.LastEvent[0] = 0;
    // A pipe could fill up and block the child, since the parent reads the output only after the
    // child has ended; a file in memory does not.
    const int output = memfd_create("power-on output", 0);
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      // Puts the earlier handling back, so that AskStop serves the parent alone.
      sigaction(SIGINT, &previousInterrupt, nullptr);
      sigaction(SIGTERM, &previousTerminate, nullptr);
      if (output >= 0) dup2(output, STDERR_FILENO);
      PowerOnChild(record, seed, last, staging, options.WhenSetupOpens);
      _exit(0);
    }
    // Waits for the child; its turns must keep moving.
    int status = 0;
    std::uint64_t progress = record.Progress;
    auto still = std::chrono::steady_clock::now();
    bool killed = false;
    // Gives 0 while the child lives. A kill does not leave the loop: it goes round until waitpid
    // has collected the child and its status.
    while (waitpid(child, &status, WNOHANG) == 0) {
      std::this_thread::sleep_for(kWaitStep);
      if (record.Progress != progress) {
        progress = record.Progress;
        still = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - still > kStillLimit) {
        kill(child, SIGKILL);
        killed = true;
      }
      if (gStopAsked != 0) kill(child, SIGKILL);
    }
    const std::string text = output >= 0 ? ReadAll(output) : std::string();
    if (output >= 0) close(output);
    const std::string where = "seed " + std::to_string(options.Seed) + ", power-on " + std::to_string(result.PowerOns) +
                              " (" + staging.Name + "), after " + std::string(record.LastEvent);
    const std::string sanitizer = SanitizerReport(text);
    // A stop killed the child, so its status would read as a crash; leaving here keeps it out of
    // the faults.
    if (gStopAsked != 0) break;
    // Asked before WIFSIGNALED, because the SIGKILL sent above is a signal as well. The two
    // minutes in the text are kStillLimit, so both change together.
    if (killed)
      result.Faults.push_back("hang: no turn of the event loop for two minutes; " + where);
    else if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0))
      result.Faults.push_back("crash (" +
                              (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                   : "exit " + std::to_string(WEXITSTATUS(status))) +
                              "): " + sanitizer + "; " + where);
    else if (!sanitizer.empty())
      result.Faults.push_back(sanitizer + "; " + where);
    if (record.End == PowerOnEnd::Fault)
      result.Faults.push_back(std::string(record.Fault) + "; seed " + std::to_string(options.Seed) + ", power-on " +
                              std::to_string(result.PowerOns) + " (" + staging.Name + ")");
    if (record.End == PowerOnEnd::NoSetup) result.Faults.push_back("the setup did not open; " + where);
    result.Resets += record.End == PowerOnEnd::Reset;
    result.Returns += record.End == PowerOnEnd::Returned;
    // One fed event sets the count back to 0. Without this end a board that takes no event would
    // be started again for ever.
    idle = record.Events == first ? idle + 1 : 0;
    std::printf("power-on %llu (%s): events %llu to %llu, %s\n", static_cast<unsigned long long>(result.PowerOns),
                staging.Name.c_str(), static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(record.Events), EndName(record.End));
    std::fflush(stdout);
    // A power-on that crashed left no store: the next starts from the last good one.
  }
  sigaction(SIGINT, &previousInterrupt, nullptr);
  sigaction(SIGTERM, &previousTerminate, nullptr);
  result.Events = record.Events;
  result.Turns = record.Turns;
  for (std::uint32_t i = 0; i < record.PageCount; ++i) result.Pages[record.Pages[i].Name] = record.Pages[i].Times;
  munmap(shared, sizeof(RunRecord));
  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

// A row gives a name, the opening events, whole variables and single bytes. Openings count on the
// mode that the row's byte selects: three times right reaches the tool tab from the advanced
// mode's Main tab.
std::vector<Staging> BoardStagings() {
  const StagedByte easy = OpensIn(1);
  const StagedByte advanced = OpensIn(0);
  const InputEvent right = Key(SCAN_RIGHT);
  return {
      {"easy mode", {}, {}, {easy}},
      {"advanced mode", {}, {}, {advanced}},
      {"favourites", {Key(SCAN_F3)}, {}, {advanced}},
      {"fan control", {Key(SCAN_F6)}, {}, {easy}},
      {"tuning wizard", {Key(SCAN_F11)}, {}, {advanced}},
      {"save summary", {Key(SCAN_F10)}, {}, {advanced}},
      {"boot menu", {Key(SCAN_F8)}, {}, {easy}},
      {"tool tab", {right, right, right}, {}, {advanced}},
      {"security tab", {right, right, right, right, right}, {}, {advanced}},
      // Before the flash tool: a power-off inside the tool leaves its request
      // stored, and the next power-ons open in the tool again.
      {"profiles", ProfilesOpening(), {}, {advanced}},
      {"flash tool", {}, {{u"EnterLumoUpdate", kEnterUpdateGuid, {kUpdateRequested}}}, {}},
  };
}

// Compared as exact keys with what ShownPage returns, so a page renamed there has to be renamed
// here as well.
std::vector<std::string> PagesToReach() {
  return {"easy mode",     "favourites", "fan control", "save summary",
          "tuning wizard", "flash tool", "profiles",    "form 10003 Main"};
}

std::string Report(const RunResult &result) {
  char line[256];
  std::string text;
  std::snprintf(line, sizeof line,
                "%llu events in %.1f s (%.0f events/s), %llu turns, %llu power-ons (%llu resets, %llu hand-backs)\n",
                static_cast<unsigned long long>(result.Events), result.Seconds,
                result.Seconds > 0 ? static_cast<double>(result.Events) / result.Seconds : 0.0,
                static_cast<unsigned long long>(result.Turns), static_cast<unsigned long long>(result.PowerOns),
                static_cast<unsigned long long>(result.Resets), static_cast<unsigned long long>(result.Returns));
  text += line;
  std::snprintf(line, sizeof line, "%zu pages reached:\n", result.Pages.size());
  text += line;
  for (const auto &[page, times] : result.Pages) {
    std::snprintf(line, sizeof line, "  %-56s %llu\n", page.c_str(), static_cast<unsigned long long>(times));
    text += line;
  }
  std::snprintf(line, sizeof line, "%zu faults\n", result.Faults.size());
  text += line;
  // Added as strings, since a fault's text may be longer than line, where snprintf would cut it.
  for (const std::string &fault : result.Faults) text += "  " + fault + "\n";
  return text;
}

}  // namespace robust
