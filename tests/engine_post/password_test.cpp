// The boot password typed at the prompt: which level each password gives,
// what is written, and that three wrong tries stop the machine.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <deque>

#include "engine/core/boot_password.h"
#include "engine/core/companion_protocol.h"
#include "engine/core/password_prompt.h"
#include "engine/forms/companion_context.h"
#include "engine/forms/password_encoding.h"
#include "engine/forms/text/text_drawing.h"
#include "tests/engine_post/post_test.h"

namespace {

struct Press {
  UINT16 Scan = 0;
  CHAR16 Character = 0;
};

class Password : public PostTest {
 protected:
  void SetUp() override {
    PostTest::SetUp();
    gAccessLevel = 0;
    // Keys arrive only once the prompt waits, as a person types them.
    Machine().SetIdleHandler([this] {
      if (keys_.empty()) return;
      Machine().TypeKey(keys_.front().Scan, keys_.front().Character);
      keys_.pop_front();
    });
  }
  void Will(const std::u16string &text) {
    for (CHAR16 c : text) keys_.push_back({0, c});
    keys_.push_back({0, u'\r'});
  }
  void WillPressEsc() { keys_.push_back({SCAN_ESC, 0}); }

  // User stored as upper-case text, administrator as its encoding.
  void InstallBoth(const std::u16string &user, const std::u16string &admin) {
    EngineSetupVariable value{};
    for (size_t i = 0; i < user.size(); ++i) value.UserPassword[i] = user[i];
    for (size_t i = 0; i < admin.size(); ++i) value.AdminPassword[i] = admin[i];
    if (!admin.empty()) EncodePassword(value.AdminPassword, kPasswordBytes);
    StoreEngineVariable(value);
  }
  std::optional<UINT8> SystemAccess() {
    const sim::StoredVariable *v = Machine().GetStore()->Find(u"SystemAccess", kSystemAccessGuid);
    if (v == nullptr || v->Data.size() != 1) return std::nullopt;
    return v->Data[0];
  }
  // Whether any variable the engine wrote, or any trace, holds the text.
  bool AnywhereReadable(const std::u16string &text) {
    for (const sim::StoredVariable &v : Machine().GetStore()->Variables) {
      if (v.Name == kEngineSetupVariableName) continue;
      const std::u16string data(reinterpret_cast<const char16_t *>(v.Data.data()), v.Data.size() / 2);
      if (data.find(text) != std::u16string::npos) return true;
    }
    const std::string ascii(text.begin(), text.end());
    for (const sim::DebugMessage &m : Machine().DebugMessages())
      if (m.Text.find(ascii) != std::string::npos) return true;
    return false;
  }

  std::deque<Press> keys_;
};

TEST_F(Password, EachPasswordGivesItsLevelAndOnlyTheLevelIsWritten) {
  struct Case {
    const char *Name;
    std::u16string User, Admin, Typed;
    AccessLevel Level;
    UINT8 SystemAccessValue;
  };
  const Case cases[] = {
      {"user, typed in lower case", u"USERPW", u"Admin1", u"userpw", AccessLevel::User, 1},
      {"administrator", u"USERPW", u"Admin1", u"ADMIN1", AccessLevel::Administrator, 0},
      {"user alone counts as administrator", u"USERPW", u"", u"UserPw", AccessLevel::Administrator, 0},
  };
  for (const Case &c : cases) {
    gAccessLevel = 0;
    Machine().GetStore()->Remove(u"SystemAccess", kSystemAccessGuid);
    InstallBoth(c.User, c.Admin);
    Will(c.Typed);
    EXPECT_EQ(CheckPasswordOnBoot() & kPasswordRedrawNeeded, kPasswordRedrawNeeded) << c.Name;
    EXPECT_EQ(CurrentAccessLevel(), c.Level) << c.Name;
    EXPECT_EQ(SystemAccess(), c.SystemAccessValue) << c.Name;
    EXPECT_FALSE(AnywhereReadable(c.Typed)) << c.Name;
    EXPECT_TRUE(keys_.empty()) << c.Name;
  }
}

TEST_F(Password, EscStartsAgainWithoutCostingATry) {
  InstallBoth(u"USERPW", u"");
  WillPressEsc();
  WillPressEsc();
  WillPressEsc();
  Will(u"wrong");
  Will(u"nope");
  Will(u"userpw");
  CheckPasswordOnBoot();
  EXPECT_EQ(CurrentAccessLevel(), AccessLevel::Administrator);
}

TEST_F(Password, SetupEntryAsksOnlyForAnAdministratorPassword) {
  InstallBoth(u"USERPW", u"");
  CheckPasswordOnSetupEntry();
  EXPECT_EQ(CurrentAccessLevel(), AccessLevel::Administrator) << "granted without a prompt";

  gAccessLevel = 0;
  InstallBoth(u"USERPW", u"Admin1");
  Will(u"userpw");
  CheckPasswordOnSetupEntry();
  EXPECT_EQ(CurrentAccessLevel(), AccessLevel::User);
  EXPECT_EQ(SystemAccess(), 1);
}

TEST_F(Password, PasswordsSavedWithoutTheQuietBootByteStillHold) {
  EngineSetupVariable value{};
  const std::u16string user = u"USERPW", admin = u"Admin1";
  for (size_t i = 0; i < user.size(); ++i) value.UserPassword[i] = user[i];
  for (size_t i = 0; i < admin.size(); ++i) value.AdminPassword[i] = admin[i];
  EncodePassword(value.AdminPassword, kPasswordBytes);
  const UINT32 attributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
  ASSERT_EQ(
      RT()->SetVariable(kEngineSetupVariableName, &kEngineSetupVariableGuid, attributes, kQuietBootOffset, &value),
      EFI_SUCCESS);
  Will(u"userpw");
  CheckPasswordOnSetupEntry();
  EXPECT_EQ(CurrentAccessLevel(), AccessLevel::User) << "asked, and the user's password was taken";
  EXPECT_EQ(SystemAccess(), 1);
}

TEST_F(Password, ThreeWrongTriesStopTheMachine) {
  InstallBoth(u"USERPW", u"");
  Will(u"one");
  Will(u"two");
  Will(u"three");
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Once every key is used up the machine must still be waiting, with
    // the refusal on screen: that ends the child with success.
    Machine().SetIdleHandler([this] {
      if (!keys_.empty()) {
        Machine().TypeKey(keys_.front().Scan, keys_.front().Character);
        keys_.pop_front();
        return;
      }
      const bool shown = Machine().ConsoleText().find(u"Invalid Password") != std::u16string::npos;
      _exit(shown && gAccessLevel == 0 ? 0 : 2);
    });
    CheckPasswordOnBoot();
    _exit(1);  // the prompt returned: the machine went on
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A companion module that asks for the password itself and grants the
// level it was told to.
struct CompanionPrompt {
  COMPANION_PROTOCOL Protocol{};
  UINTN Grants = 0;
  std::vector<std::array<UINTN, 3>> Calls;
};
CompanionPrompt *gCompanionPrompt = nullptr;

EFI_STATUS EFIAPI CompanionShare(UINT64, UINT8, void *, void *) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI CompanionInitialise(EFI_HANDLE, EFI_SYSTEM_TABLE *) { return EFI_SUCCESS; }
UINTN EFIAPI CompanionAsk(UINTN atSetupEntry, UINTN tries, UINTN reserved) {
  gCompanionPrompt->Calls.push_back({atSetupEntry, tries, reserved});
  return gCompanionPrompt->Grants;
}

// With a companion the prompt is its own: the engine passes when it asks
// and the try count, takes the level it returns, draws and writes nothing.
TEST_F(Password, ACompanionAsksInsteadAndItsLevelIsTakenAsItIs) {
  CompanionPrompt companion;
  companion.Protocol.ShareContextValue = CompanionShare;
  companion.Protocol.Initialize = CompanionInitialise;
  companion.Protocol.PasswordPrompt = CompanionAsk;
  gCompanionPrompt = &companion;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gCompanionProtocolGuid, EFI_NATIVE_INTERFACE, &companion.Protocol),
            EFI_SUCCESS);
  InstallBoth(u"USERPW", u"Admin1");
  // What the engine's own prompt would take, so that it ends if it asks.
  Will(u"userpw");
  Will(u"admin1");

  // The levels differ from what those texts would give.
  companion.Grants = 2;
  EXPECT_EQ(CheckPasswordOnBoot() & kPasswordRedrawNeeded, kPasswordRedrawNeeded);
  EXPECT_EQ(CurrentAccessLevel(), AccessLevel::Administrator);
  gAccessLevel = 0;
  companion.Grants = 1;
  CheckPasswordOnSetupEntry();
  EXPECT_EQ(CurrentAccessLevel(), AccessLevel::User);

  const std::vector<std::array<UINTN, 3>> expected = {{0, 3, 0}, {1, 3, 0}};
  EXPECT_EQ(companion.Calls, expected);
  EXPECT_EQ(SystemAccess(), std::nullopt);
  EXPECT_EQ(Machine().ConsoleText().find(u"Enter Password"), std::u16string::npos);
  ASSERT_EQ(BS()->UninstallProtocolInterface(handle, &gCompanionProtocolGuid, &companion.Protocol), EFI_SUCCESS);
  gCompanionInterface = nullptr;
  gCompanionPrompt = nullptr;
}

// The box on the text screen: its frame's columns, found from its top-left
// corner, and whether every row between top and bottom still has both
// sides. Empty when the box is whole.
std::string BrokenFrame() {
  const auto at = [](UINTN column, UINTN row) { return gTextScreen->Characters[row * gScreenColumns + column]; };
  for (UINTN row = 0; row < gScreenRows; ++row) {
    for (UINTN left = 0; left < gScreenColumns; ++left) {
      if (at(left, row) != kFrameTopLeft) continue;
      UINTN right = left + 1;
      while (right < gScreenColumns && at(right, row) != kFrameTopRight) ++right;
      if (right == gScreenColumns) return "no top-right corner";
      UINTN bottom = row + 1;
      for (; bottom < gScreenRows && at(left, bottom) == kFrameVertical; ++bottom) {
        if (at(right, bottom) != kFrameVertical) return "right side broken on row " + std::to_string(bottom);
      }
      if (bottom == gScreenRows || at(left, bottom) != kFrameBottomLeft) return "left side or bottom broken";
      return "";
    }
  }
  return "no box";
}

// Typing more than the field holds, then the refusal over it: the frame
// stays whole on every turn of the prompt.
TEST_F(Password, TheFieldAndTheRefusalStayInsideTheBoxFrame) {
  InstallBoth(u"USERPW", u"");
  Will(std::u16string(kPasswordCharacters + 5, u'x'));
  keys_.push_back({0, u'\r'});  // takes the refusal down
  Will(u"userpw");
  std::vector<std::string> broken;
  size_t checks = 0;
  Machine().SetIdleHandler([this, &broken, &checks] {
    ++checks;
    const std::string frame = BrokenFrame();
    if (!frame.empty()) broken.push_back(frame);
    if (keys_.empty()) return;
    Machine().TypeKey(keys_.front().Scan, keys_.front().Character);
    keys_.pop_front();
  });
  CheckPasswordOnBoot();
  EXPECT_EQ(CurrentAccessLevel(), AccessLevel::Administrator);
  EXPECT_GE(checks, kPasswordCharacters + 5u);
  EXPECT_EQ(broken, std::vector<std::string>{});
}

// The layout on screens of every size, with short and long titles and
// refusal messages: the box lies on the screen, the field and the message
// between its sides, and the title's lines hold all of the title.
TEST(PasswordBox, FieldAndMessageLieBetweenTheSidesOnEveryScreen) {
  struct Case {
    UINTN Columns, Rows, Title, Message;
    UINTN FieldCells;  // what the field can show
  };
  const Case cases[] = {
      {100, 31, 14, 16, 20}, {80, 25, 14, 16, 20},  {80, 25, 60, 16, 20}, {80, 25, 14, 40, 20}, {80, 25, 200, 16, 20},
      {80, 25, 0, 0, 20},    {128, 40, 14, 16, 20}, {24, 10, 14, 16, 20}, {12, 12, 30, 30, 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.Columns) + "x" + std::to_string(c.Rows) + " title " + std::to_string(c.Title) +
                 " message " + std::to_string(c.Message));
    const PasswordBoxLayout box = LayOutPasswordBox(c.Columns, c.Rows, c.Title, c.Message);
    EXPECT_LE(box.Column + box.Width, c.Columns);
    EXPECT_LE(box.Row + box.Height, c.Rows);
    const UINTN insideLeft = box.Column + 1;
    const UINTN insideRight = box.Column + box.Width - 1;  // the right side's column
    EXPECT_EQ(box.FieldCells, c.FieldCells);
    EXPECT_GE(box.FieldColumn, insideLeft);
    EXPECT_LE(box.FieldColumn + box.FieldCells, insideRight);
    EXPECT_GE(box.MessageColumn, insideLeft);
    EXPECT_LE(box.MessageColumn + box.MessageCells, insideRight);
    EXPECT_EQ(box.MessageCells, std::min(c.Message, insideRight - insideLeft));
    EXPECT_GE(box.TitleLines * (insideRight - insideLeft), c.Title);
    EXPECT_EQ(box.FieldRow, box.Row + 1 + box.TitleLines);
    EXPECT_LT(box.FieldRow, box.Row + box.Height - 1);
    // Centred: the blanks either side differ by one at most.
    const UINTN leftGap = box.FieldColumn - insideLeft;
    const UINTN rightGap = insideRight - (box.FieldColumn + box.FieldCells);
    EXPECT_LE(leftGap > rightGap ? leftGap - rightGap : rightGap - leftGap, 1u);
  }
}

}  // namespace
