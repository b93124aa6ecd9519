// The policies that run with setup: the legacy-boot bytes settled on the
// session's first save, the TPM questions, and the console-input signal.
#include "engine/core/cached_values.h"
#include "engine/core/hook_defaults/console_input_ready.h"
#include "engine/core/hook_defaults/csm_policy.h"
#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/setup_interface_protocol.h"
#include "tests/engine_policy/policy_test.h"

namespace {

constexpr EFI_GUID kDefaultBootOrderGuid = {
    0x45CF35F6, 0x0D6E, 0x4D04, {0x85, 0x6A, 0x03, 0x70, 0xA5, 0xB1, 0x6F, 0x53}};
constexpr EFI_GUID kDefaultLegacyDevOrderGuid = {
    0x3C4EAD08, 0x45AE, 0x4315, {0x8D, 0x15, 0xA6, 0x0E, 0xAA, 0x8C, 0xAF, 0x69}};

// The engine's cache as other drivers see it through the setup interface:
// only the lookup by name is served.
struct StandInSetupInterface {
  static inline std::vector<UINT8> Setup;
  static inline std::vector<UINT8> SecureBootSetup;
  static EFI_STATUS EFIAPI Find(const CHAR16 *name, const EFI_GUID *guid, UINT8 **buffer, UINT64 *size) {
    std::vector<UINT8> *found = nullptr;
    if (std::u16string_view(name) == u"Setup" && *guid == kSetupVariableGuid) found = &Setup;
    if (std::u16string_view(name) == u"SecureBootSetup" && *guid == kSecureBootSetupGuid) found = &SecureBootSetup;
    if (found == nullptr || found->empty()) return EFI_NOT_FOUND;
    *buffer = found->data();
    *size = found->size();
    return EFI_SUCCESS;
  }
  SetupInterfaceProtocol Protocol{.FindVariableByName = Find};
};

class CsmPolicy : public PolicyTest {
 protected:
  void SetUp() override {
    PolicyTest::SetUp();
    StandInSetupInterface::Setup.assign(621, 0xAA);
    StandInSetupInterface::SecureBootSetup = {0};
    Install(gSetupInterfaceProtocolGuid, &setupInterface_.Protocol);
  }
  void StoredCsmMode(UINT8 mode) {
    std::vector<UINT8> setup(621, 0);
    setup[setup_byte::CsmMode] = mode;
    Put(kSetupVariableName, kSetupVariableGuid, setup);
  }
  // The platform announces a save.
  void Save() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &kSetupSaveNotifyProtocolGuid, EFI_NATIVE_INTERFACE, nullptr),
              EFI_SUCCESS);
  }
  std::vector<UINT8> PolicyBytes() {
    auto &setup = StandInSetupInterface::Setup;
    return {setup.begin() + setup_byte::CsmMode, setup.begin() + setup_byte::BootPolicyLast + 1};
  }
  StandInSetupInterface setupInterface_;
};

TEST_F(CsmPolicy, SetupStartRecordsTheStoredModeAndForgetsTheVgaFlag) {
  Put(u"VgaNotFoundFlag", kSetupVariableGuid, {1});
  ReadCsmPolicyFlags();
  EXPECT_EQ(gStoredCsmByte, 1);  // no "Setup" stored
  EXPECT_FALSE(gForceCsmPresent);
  EXPECT_EQ(Find(u"VgaNotFoundFlag", kSetupVariableGuid), nullptr);

  StoredCsmMode(2);
  Put(u"ForceCsmEnable", kSetupVariableGuid, {0});
  ReadCsmPolicyFlags();
  EXPECT_EQ(gStoredCsmByte, 2);
  EXPECT_TRUE(gForceCsmPresent);
}

TEST_F(CsmPolicy, FirstSaveSettlesTheBootPolicyBytes) {
  struct Case {
    const char *What;
    UINT8 Request;     // byte 592
    UINT8 SecureBoot;  // SecureBootSetup byte 0
    bool Force;
    UINT8 Stored;               // byte 593 as stored at setup start
    std::vector<UINT8> Policy;  // bytes 593-603 afterwards
    bool DefaultsDeleted;
  };
  const std::vector<UINT8> keep(10, 0xAA);
  auto with = [&](UINT8 mode, bool policy) {
    std::vector<UINT8> bytes = {mode};
    bytes.insert(bytes.end(), keep.begin(), keep.begin() + 5);
    if (policy)
      bytes.insert(bytes.end(), {0, 5, 5, 2, 5});
    else
      bytes.insert(bytes.end(), keep.begin(), keep.begin() + 5);
    return bytes;
  };
  const Case cases[] = {
      {"the user's own choice", 2, 1, false, 1, with(2, false), false},
      {"secure boot turns legacy boot off", 0, 1, false, 1, with(2, true), false},
      {"without secure boot legacy boot is on", 0, 0, false, 2, with(1, true), true},
      {"forced on", 0, 1, true, 2, with(1, true), true},
      {"on was on already", 0, 0, false, 1, with(1, true), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    StandInSetupInterface::Setup.assign(621, 0xAA);
    StandInSetupInterface::Setup[setup_byte::CsmRequest] = c.Request;
    StandInSetupInterface::SecureBootSetup = {c.SecureBoot};
    Put(u"DefaultBootOrder", kDefaultBootOrderGuid, {1, 0});
    Put(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid, {1, 0});
    StoredCsmMode(c.Stored);
    if (c.Force)
      Put(u"ForceCsmEnable", kSetupVariableGuid, {1});
    else
      Store().Remove(u"ForceCsmEnable", kSetupVariableGuid);
    ReadCsmPolicyFlags();
    Save();
    EXPECT_EQ(PolicyBytes(), c.Policy);
    EXPECT_EQ(Find(u"DefaultBootOrder", kDefaultBootOrderGuid) == nullptr, c.DefaultsDeleted);
    EXPECT_EQ(Find(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid) == nullptr, c.DefaultsDeleted);
  }
}

TEST_F(CsmPolicy, LaterSavesOfTheSessionLeaveTheBytesAlone) {
  StandInSetupInterface::Setup[setup_byte::CsmRequest] = 0;
  StandInSetupInterface::SecureBootSetup = {1};
  ReadCsmPolicyFlags();
  Save();
  EXPECT_EQ(StandInSetupInterface::Setup[setup_byte::CsmMode], 2);
  StandInSetupInterface::Setup[setup_byte::CsmMode] = 7;
  Save();
  EXPECT_EQ(StandInSetupInterface::Setup[setup_byte::CsmMode], 7);
}

TEST_F(CsmPolicy, ShortSetupIsNotWritten) {
  StandInSetupInterface::Setup.assign(600, 0xAA);
  ReadCsmPolicyFlags();
  Save();
  EXPECT_EQ(StandInSetupInterface::Setup, std::vector<UINT8>(600, 0xAA));
}

class ConsoleInputReady : public PolicyTest {
 protected:
  void SetUp() override {
    PolicyTest::SetUp();
    gConsoleInputReadySignalled = false;
    signals_ = 0;
    ASSERT_EQ(BS()->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Count, &signals_, &kConsoleInputReadyGroupGuid,
                                  &listener_),
              EFI_SUCCESS);
  }
  void TearDown() override {
    BS()->CloseEvent(listener_);
    PolicyTest::TearDown();
  }
  static void EFIAPI Count(EFI_EVENT, void *context) { ++*static_cast<int *>(context); }
  EFI_EVENT listener_ = nullptr;
  int signals_ = 0;
};

TEST_F(ConsoleInputReady, PresentConsoleInputIsAnnouncedAtOnce) {
  Machine().AttachTextInput();
  SignalConsoleInputReady();
  EXPECT_EQ(signals_, 1);
}

TEST_F(ConsoleInputReady, LateConsoleInputIsAnnouncedOnceWhenItArrives) {
  const size_t events = Machine().OpenEvents();
  SignalConsoleInputReady();
  SignalConsoleInputReady();
  EXPECT_EQ(signals_, 0);
  Machine().AttachTextInput();
  EXPECT_EQ(signals_, 1);
  EXPECT_TRUE(gConsoleInputReadySignalled);
  EXPECT_EQ(Machine().OpenEvents(), events);  // the arrival watch is gone
}

}  // namespace
