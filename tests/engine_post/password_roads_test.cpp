// Every road into the setup, or past the POST prompt, on a board with
// passwords: the setup and boot-menu keys, a boot option's hot key,
// BootNext, nothing to boot, every option returning, the firmware-UI bit
// of "OsIndications", the update tool's and the wizard's requests, the
// secure erase's, an application showing the board's forms, and a
// keyboard that connects only after the prompt was due. Each is taken with the administrator's password only (right and
// wrong) and with both (the user's, and wrong ones at POST).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine_setup_variable.h"
#include "engine/forms/form_browser.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/password_encoding.h"
#include "reference_board/key_code/key_code.h"
#include "reference_board/setup_forms/setup_forms.h"
#include "tests/engine_boot/boot_machine.h"
#include "tests/firmware/machine_impl.h"
#include "ui/runtime/timing/deferred_call.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

constexpr char16_t kUser[] = u"USERPW";
constexpr char16_t kAdmin[] = u"Admin1";
constexpr char16_t kWrong[] = u"wrong";
constexpr UINT32 kStored = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINT16 kReturningOption = 1;
constexpr UINT16 kHotKeyOption = 2;
constexpr UINT16 kScanF12 = 0x16;
constexpr UINT64 kKeyboardLate = 20000000;  // 2 s in 100 ns units
constexpr EFI_GUID kEnterUpdateGuid = {0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};
constexpr EFI_GUID kWizardFlagGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
constexpr EFI_GUID kSecureEraseGuid = {0x97FF3BFE, 0x6AB4, 0x47A6, {0xB6, 0x64, 0xE1, 0x59, 0x6C, 0x18, 0x1E, 0x78}};
constexpr UINT64 kBootToFirmwareUi = 1;

enum class Passwords { AdminOnly, Both };

// What is typed at each prompt, in order; an empty list types nothing.
struct Case {
  const char *Name;
  Passwords Installed;
  std::vector<std::u16string> Answers;
};

// A road: what it leaves in the store, the key pressed at POST (0 for
// none), and whether it leads into the setup or only to a boot.
struct Road {
  const char *Name;
  std::function<void(BootBoard &)> Prepare;
  UINT16 Key = 0;
  bool IntoSetup = true;
  bool LateKeyboard = false;
  bool BySendForm = false;  // an application shows the board's forms
};

std::vector<UINT8> Bytes(const void *data, size_t size) {
  const auto *bytes = static_cast<const UINT8 *>(data);
  return {bytes, bytes + size};
}

void InstallPasswords(BootBoard &board, Passwords installed) {
  EngineSetupVariable value{};
  const std::u16string user = kUser, admin = kAdmin;
  if (installed == Passwords::Both)
    for (size_t i = 0; i < user.size(); ++i) value.UserPassword[i] = user[i];
  for (size_t i = 0; i < admin.size(); ++i) value.AdminPassword[i] = admin[i];
  EncodePassword(value.AdminPassword, kPasswordBytes);
  board.SetVariable(kEngineSetupVariableName, kEngineSetupVariableGuid, Bytes(&value, sizeof(value)), kStored);
}

// Options 1 (returns) and 15 (resets the machine) in that order.
void TwoOptions(BootBoard &board) {
  board.AddBootOption(kReturningOption);
  board.AddBootOption(kResettingImage);
  board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({kReturningOption, kResettingImage}));
}

// Key0000: F12 boots option 2, the CRC of its load option recorded.
void HotKeyOption(BootBoard &board) {
  TwoOptions(board);
  board.AddBootOption(kHotKeyOption);
  const std::vector<UINT8> target = LoadOption(1, u"Test image", FilePath(kHotKeyOption));
  const UINT32 keyData = 1u << 30;  // one key
  const UINT32 crc = sim::Crc32(target.data(), target.size());
  std::vector<UINT8> key = Bytes(&keyData, 4);
  const std::vector<UINT8> crcBytes = Bytes(&crc, 4);
  key.insert(key.end(), crcBytes.begin(), crcBytes.end());
  const std::vector<UINT8> rest = U16s({kHotKeyOption, kScanF12, 0});
  key.insert(key.end(), rest.begin(), rest.end());
  board.SetVariable(u"Key0000", gEfiGlobalVariableGuid, key);
}

const Road kRoads[] = {
    {"setup key F2", TwoOptions, SCAN_F2},
    {"setup key Delete", TwoOptions, SCAN_DELETE},
    {"boot menu key F8", TwoOptions, SCAN_F8},
    {"nothing to boot", [](BootBoard &) {}},
    {"every option returns",
     [](BootBoard &board) {
       board.AddBootOption(kReturningOption);
       board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({kReturningOption}));
     }},
    {"OsIndications asks for the firmware UI",
     [](BootBoard &board) {
       TwoOptions(board);
       board.SetVariable(u"OsIndications", gEfiGlobalVariableGuid, Bytes(&kBootToFirmwareUi, 8), kStored);
     }},
    {"the update tool asked for",
     [](BootBoard &board) {
       TwoOptions(board);
       board.SetVariable(u"EnterLumoUpdate", kEnterUpdateGuid, {1}, kStored);
     }},
    {"the wizard asked for",
     [](BootBoard &board) {
       TwoOptions(board);
       board.SetVariable(u"WizardRaidFlag", kWizardFlagGuid, {1}, kStored);
     }},
    {"a secure erase asked for",
     [](BootBoard &board) {
       TwoOptions(board);
       board.SetVariable(u"SecureErase", kSecureEraseGuid, {1}, kStored);
     }},
    {"a keyboard that connects after the prompt was due", TwoOptions, 0, false, true},
    {"an application showing the board's forms", TwoOptions, 0, true, false, true},
    {"a boot option's hot key F12", HotKeyOption, kScanF12, false},
    {"BootNext",
     [](BootBoard &board) {
       TwoOptions(board);
       board.SetVariable(u"BootNext", gEfiGlobalVariableGuid, U16s({kReturningOption}));
     },
     0, false},
    {"a plain boot", TwoOptions, 0, false},
};

size_t TraceCount(const sim::Machine &m, const std::string &text) {
  size_t count = 0;
  for (const sim::DebugMessage &message : m.DebugMessages()) count += message.Text.find(text) != std::string::npos;
  return count;
}

void Reset(sim::Machine &m) { m.RuntimeServices()->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr); }

// The first turn of the setup's user interface, its pages' or the boot
// menu's: the road has led in, and the machine is reset there.
class EndSetupRun : public CDeferredCall {
 public:
  void Run() override { Reset(*sim::Machine::Current()); }
};

void EFIAPI AttachKeyboard(EFI_EVENT, void *) { sim::Machine::Current()->AttachTextInput(); }

// What an application at POST may do: hand every package list to the
// form browser, the board's setup forms among them.
void SendBoardForms() {
  EFI_HII_HANDLE handles[64] = {};
  UINTN size = sizeof(handles);
  if (EFI_ERROR(gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, handles)))
    return;
  gFormBrowser2.SendForm(&gFormBrowser2, handles, size / sizeof(EFI_HII_HANDLE), nullptr, 0, nullptr, nullptr);
}

struct Outcome {
  size_t Prompts = 0;
  bool EnteredSetup = false;
  bool Booted = false;
};

// One power-on along the road. Each prompt gets the next answer, typed a
// key at a time as it waits; a wait with nothing left to type resets.
Problems Take(const Road &road, const Case &c, const std::function<Problems(const Outcome &)> &judge) {
  return InFreshProcess([&] {
    BootBoard board;
    sim::Machine &m = board.Machine();
    road.Prepare(board);
    InstallPasswords(board, c.Installed);
    std::deque<UINT16> scans;
    std::deque<CHAR16> keys;
    size_t answered = 0;
    m.SetIdleHandler([&] {
      if (TraceCount(m, "Foyer: password prompt") > answered && answered < c.Answers.size()) {
        for (CHAR16 ch : c.Answers[answered]) keys.push_back(ch);
        keys.push_back(u'\r');
        ++answered;
      }
      if (keys.empty()) return Reset(m);
      m.TypeKey(0, keys.front());
      keys.pop_front();
    });
    EFI_EVENT keyboard = nullptr;
    try {
      if (road.LateKeyboard) {
        // The keyboard arrives on a timer, after the console was complete.
        m.BootServices()->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, AttachKeyboard, nullptr, &keyboard);
        m.BootServices()->SetTimer(keyboard, TimerRelative, kKeyboardLate);
      }
      board.Start(!road.LateKeyboard);
      m.StartImage(nullptr, SetupFormsEntry);
      m.StartImage(nullptr, KeyCodeEntry);
      m.AttachCorePointer();
      if (road.Key != 0) m.TypeKey(road.Key, 0);
      (new EndSetupRun())->Post();
      if (road.BySendForm)
        SendBoardForms();
      else
        board.Handshake();
    } catch (const sim::ResetRequest &) {
    }
    Outcome outcome;
    outcome.Prompts = TraceCount(m, "Foyer: password prompt");
    outcome.EnteredSetup = TraceCount(m, "Foyer: graphical setup at") != 0;
    outcome.Booted = !gStarted.empty();
    Problems problems = judge(outcome);
    for (std::string &p : problems) p = std::string(road.Name) + ", " + c.Name + ": " + p;
    return problems;
  });
}

// Whether a road refused the setup must still boot, or must not.
enum class AfterRefusal { EitherWay, Boots, NoBoot };

// A road that was asked for a password and kept out of the setup.
Problems Refused(const Outcome &o, AfterRefusal after) {
  Problems p;
  if (o.Prompts == 0) p.push_back("never asked");
  if (o.EnteredSetup) p.push_back("entered the setup");
  if (after == AfterRefusal::Boots && !o.Booted) p.push_back("the road did not boot");
  if (after == AfterRefusal::NoBoot && o.Booted) p.push_back("booted");
  return p;
}

TEST(PasswordRoads, EveryRoadIntoTheSetupAsksForTheAdministratorsPassword) {
  const Case right{"administrator's password", Passwords::AdminOnly, {kAdmin}};
  const Case wrong{"three wrong ones", Passwords::AdminOnly, {kWrong, kWrong, kWrong}};
  for (const Road &road : kRoads) {
    if (!road.IntoSetup) continue;
    SCOPED_TRACE(road.Name);
    EXPECT_EQ(Take(road, right,
                   [](const Outcome &o) {
                     Problems p;
                     if (o.Prompts != 1) p.push_back("asked " + std::to_string(o.Prompts) + " times");
                     if (!o.EnteredSetup) p.push_back("the road did not lead into the setup");
                     return p;
                   }),
              Problems{});
    EXPECT_EQ(Take(road, wrong, [](const Outcome &o) { return Refused(o, AfterRefusal::EitherWay); }), Problems{});
  }
}

TEST(PasswordRoads, WithAUserPasswordNoRoadPassesThePostPromptAndTheUsersLeadsNotIntoTheSetup) {
  const Case user{"user's password", Passwords::Both, {kUser}};
  const Case wrong{"three wrong ones", Passwords::Both, {kWrong, kWrong, kWrong}};
  for (const Road &road : kRoads) {
    SCOPED_TRACE(road.Name);
    // The user's password is good for a boot, where the road leads to one.
    const AfterRefusal afterUser = road.IntoSetup ? AfterRefusal::EitherWay : AfterRefusal::Boots;
    EXPECT_EQ(Take(road, user, [afterUser](const Outcome &o) { return Refused(o, afterUser); }), Problems{});
    EXPECT_EQ(Take(road, wrong, [](const Outcome &o) { return Refused(o, AfterRefusal::NoBoot); }), Problems{});
  }
}

}  // namespace
