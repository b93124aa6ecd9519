// A boot-flow rule's message: shown in a box on a cleared text screen and
// taken down by its timer after the rule's seconds, or kept when the rule
// gives none; a second message replaces the first and its timer.
#include <gtest/gtest.h>

#include "engine/core/boot/boot_flow_message.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

constexpr UINT16 kNoOptionMessage = 18;       // "No option to boot to."
constexpr UINT16 kEnterPasswordMessage = 19;  // "Enter Password"
constexpr UINT64 kSecond = 10000000;

std::u16string ScreenText() {
  std::u16string text;
  for (UINTN i = 0; i < ScreenCells(); ++i) text += static_cast<char16_t>(gTextScreen->Characters[i]);
  return text;
}

bool Shows(const std::u16string &text) { return ScreenText().find(text) != std::u16string::npos; }

BootFlowRecord MessageRecord(UINT16 token, UINT16 seconds) {
  BootFlowRecord record{};
  record.Value = 0x7E57;
  record.MessageToken = token;
  record.MessageSeconds = seconds;
  record.Proceed = 1;
  return record;
}

TEST(BootFlowMessage, TheBoxClosesAfterItsSecondsOrStaysWithoutThem) {
  struct Case {
    const char *Name;
    UINT16 Seconds;
    bool ShownAfterFiveSeconds;
  };
  const Case cases[] = {{"three seconds", 3, false}, {"no seconds", 0, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([&c] {
                Problems problems;
                BootBoard board;
                board.Start();
                sim::Machine &m = board.Machine();
                const size_t events = m.OpenEvents();
                if (ShowBootFlowMessage(MessageRecord(kNoOptionMessage, c.Seconds)) != EFI_SUCCESS)
                  problems.push_back("not shown");
                if (!Shows(u"No option to boot to.")) problems.push_back("text not on the screen");
                if (m.ConsoleText().find(u"No option to boot to.") == std::u16string::npos)
                  problems.push_back("text not on the console");
                m.AdvanceTime(2 * kSecond);
                if (!Shows(u"No option to boot to.")) problems.push_back("closed early");
                m.AdvanceTime(3 * kSecond);
                if (Shows(u"No option to boot to.") != c.ShownAfterFiveSeconds) problems.push_back("after 5 s");
                if (BootFlowMessageShown() != c.ShownAfterFiveSeconds) problems.push_back("box kept");
                if (m.OpenEvents() != events) problems.push_back("timer left open");
                for (const std::string &violation : m.Violations()) problems.push_back(violation);
                return problems;
              }),
              Problems{});
  }
}

TEST(BootFlowMessage, ANewMessageReplacesTheOldOneAndOnlyItsOwnTimerCloses) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.Start();
              sim::Machine &m = board.Machine();
              const size_t events = m.OpenEvents();
              ShowBootFlowMessage(MessageRecord(kNoOptionMessage, 1));
              ShowBootFlowMessage(MessageRecord(kEnterPasswordMessage, 4));
              if (Shows(u"No option to boot to.")) problems.push_back("old text kept");
              m.AdvanceTime(2 * kSecond);
              if (!Shows(u"Enter Password")) problems.push_back("closed by the old timer");
              m.AdvanceTime(3 * kSecond);
              if (Shows(u"Enter Password") || BootFlowMessageShown()) problems.push_back("new one kept");
              if (m.OpenEvents() != events) problems.push_back("timers left open");
              // A record without a message shows nothing.
              const size_t clears = m.TextOutput().Clears;
              ShowBootFlowMessage(MessageRecord(0, 3));
              if (BootFlowMessageShown() || m.TextOutput().Clears != clears) problems.push_back("empty record");
              for (const std::string &violation : m.Violations()) problems.push_back(violation);
              return problems;
            }),
            Problems{});
}

}  // namespace
