// The Internet update's flow: switching the network stack on, the index
// check and its messages, the fixed-address connect, the download window
// and the hand-over of a downloaded image to the flash steps.
#include <gtest/gtest.h>

#include "resources/board/board_variables.h"
#include "tests/update/internet/internet_test.h"
#include "ui/runtime/dialogs/post_manager_dialogs.h"
#include "ui/runtime/dialogs/progress_window.h"
#include "ui/runtime/setup/board_entry_fields.h"
#include "update/internet/internet_update.h"
#include "update/internet/network_errors.h"
#include "update/internet/network_stack_switch.h"

namespace internet_test {
namespace {

std::string Index(std::initializer_list<std::pair<const char *, const char *>> entries) {
  std::string text = "<index>\n";
  for (const auto &[version, path] : entries)
    text +=
        std::string("<entry>\n<version>") + version + "\n<release-date> 05/11/2023\n<path> " + path + "\n</entry>\n";
  return text + "</index>\n";
}

class InternetFlow : public InternetTest {
 protected:
  void SetUp() override {
    InternetTest::SetUp();
    Net().CableList = Net().DnsList = Net().HttpList = {adapterA_};
  }
  // The page built and a DHCP link up, as after the first press of DHCP twice.
  void ConnectByDhcp() {
    BuildNetworkPage();
    ASSERT_NE(gNetworkPageNode, nullptr);
    gConnectionType = ConnectionType::Dhcp;
    ASSERT_EQ(InstallNetworkProtocols(), EFI_SUCCESS);
    ASSERT_EQ(ConnectNetwork(), EFI_SUCCESS);
  }
  const sim::StoredVariable *Stored(const char16_t *name, const EFI_GUID &guid) {
    return Machine().GetStore()->Find(name, guid);
  }
};

// --- The network stack switch

TEST_F(InternetFlow, TheStackSwitchAsksOnlyWhenNeededAndChangesOnlyItsByte) {
  // A longer "Setup" than the updater knows, with a pattern and attributes
  // of its own.
  std::vector<UINT8> setup(700);
  for (size_t i = 0; i < setup.size(); ++i) setup[i] = static_cast<UINT8>(i * 7);
  setup[600] = 6;
  constexpr UINT32 kSetupAttributes = 7;
  SetVariable(u"Setup", gSetupVariableGuid, setup, kSetupAttributes);
  SetVariable(u"NetworkStackVar", gNetworkStackVarGuid, {1, 9, 9, 9, 9, 9, 9, 9});
  EXPECT_TRUE(EnsureNetworkStackEnabled()) << "both on: no question";
  EXPECT_FALSE(Machine().ResetRequested());

  setup[600] = 0;
  SetVariable(u"Setup", gSetupVariableGuid, setup, kSetupAttributes);
  SetVariable(u"NetworkStackVar", gNetworkStackVarGuid, {0, 9, 9, 9, 9, 9, 9, 9});
  {
    Boxes boxes;  // answered No
    EXPECT_FALSE(EnsureNetworkStackEnabled());
  }
  EXPECT_EQ(Stored(u"Setup", gSetupVariableGuid)->Data, setup) << "No changes nothing";
  EXPECT_EQ(Stored(u"EnterLumoUpdate", kEnterUpdateGuid), nullptr);

  Boxes boxes;
  Boxes::Answer(kMessageBoxFirstButton);
  EXPECT_THROW(EnsureNetworkStackEnabled(), sim::ResetRequest);
  std::vector<UINT8> expected = setup;
  expected[600] = 6;
  EXPECT_EQ(Stored(u"Setup", gSetupVariableGuid)->Data, expected);
  EXPECT_EQ(Stored(u"Setup", gSetupVariableGuid)->Attributes, kSetupAttributes) << "the attributes read";
  EXPECT_EQ(Stored(u"NetworkStackVar", gNetworkStackVarGuid)->Data, (std::vector<UINT8>{1, 9, 9, 9, 9, 9, 9, 9}));
  const sim::StoredVariable *enter = Stored(u"EnterLumoUpdate", kEnterUpdateGuid);
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->Data, (std::vector<UINT8>{1}));
  EXPECT_EQ(enter->Attributes, UINT32{EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS});
  ASSERT_TRUE(Machine().LastReset().has_value());
  EXPECT_EQ(Machine().LastReset()->Type, EfiResetCold);
}

TEST_F(InternetFlow, TheStackSwitchReportsAFailedReadOrWriteAndDoesNotRestart) {
  struct Case {
    const char *What;
    bool SetupPresent;
    const char16_t *Protected;
  };
  const Case cases[] = {
      {"no Setup to read", false, nullptr},
      {"Setup refused", true, u"Setup"},
      {"the reopen request refused", true, u"EnterLumoUpdate"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    sim::Machine machine;
    RecordImageServices(gImageHandle, machine.SystemTable());
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    gEngineHiiHandle = hii_packages::Register(machine.BootServices(), hii_packages::ReadFile(FOYER_ENGINE_HPK));
    std::vector<UINT8> setup(621, 0x5A);
    if (c.SetupPresent)
      machine.GetStore()->Set(u"Setup", gSetupVariableGuid, EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS,
                              setup);
    if (c.Protected != nullptr)
      machine.WriteProtectVariable(c.Protected, c.Protected[0] == u'S' ? gSetupVariableGuid : kEnterUpdateGuid);
    Boxes boxes;
    Boxes::Answer(kMessageBoxFirstButton);
    EXPECT_FALSE(EnsureNetworkStackEnabled());
    EXPECT_FALSE(machine.ResetRequested());
    EXPECT_EQ(Boxes::LastText(), Engine(EngineString::NetworkSettingNotChanged));
    if (c.SetupPresent) EXPECT_EQ(machine.GetStore()->Find(u"Setup", gSetupVariableGuid)->Data, setup);
    RecordImageServices(gImageHandle, ST());
  }
}

// --- The index check

TEST_F(InternetFlow, TheIndexDecidesBetweenTheNoteAndAMessage) {
  struct Case {
    const char *What;
    std::string Text;
    EFI_STATUS Status;
    NetworkPanel Panel;
    std::u16string Title;
    bool LinkStopped;
  };
  const Case cases[] = {
      {"a newer version", Index({{"6003", "/pub/a/B6003.zip"}, {"6101", "\\pub\\b\\B6101.zip"}}), EFI_SUCCESS,
       NetworkPanel::Note, u"", false},
      {"the running version", Index({{"6001", "/pub/a/B6001.zip"}}), EFI_SUCCESS, NetworkPanel::Message, u":)", false},
      {"no complete entry", "<index>\n<entry>\n<version>6101\n</entry>\n", EFI_SUCCESS, NetworkPanel::Message,
       u"File not found!", true},
      {"a missing index", "", static_cast<EFI_STATUS>(-1), NetworkPanel::Message, u"File not found!", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    ConnectByDhcp();
    Net().IndexText = c.Text;
    Net().IndexStatus = c.Status;
    Net().CableStops = 0;
    CheckUpdateIndex();
    EXPECT_EQ(Net().IndexPaths.back(), "/pub/KELM/mb/idx/AM4/private/STORMGATE-IV-ARCH.idx");
    EXPECT_EQ(gCurrentNetworkPanel, c.Panel);
    if (c.Panel == NetworkPanel::Note) {
      EXPECT_EQ(Engine(EngineString::LatestBiosFileName), u"B6101.zip");
      EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(gDownloadPath)), u"\\pub\\b/B6101.zip");
      EXPECT_EQ(Engine(EngineString::InternetButton), u"Internet (Online)");
    } else {
      EXPECT_EQ(MessageTitle(), c.Title);
    }
    EXPECT_EQ(Net().CableStops, c.LinkStopped ? 1 : 0);
    EXPECT_EQ(gNetworkOnline, !c.LinkStopped);
    if (c.LinkStopped) EXPECT_EQ(Engine(EngineString::InternetButton), u"Internet (Offline)");
  }
}

// --- Fixed address and the page's boxes

TEST_F(InternetFlow, AFixedAddressUsesTheAdaptersTheResolverListsAndTriesTheSecond) {
  BuildNetworkPage();
  gConnectionType = ConnectionType::FixedIp;
  Net().DnsList = {};
  ConnectWithEnteredSettings(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(MessageTitle(), u"Connection Failed.");
  EXPECT_TRUE(Net().Dns.empty()) << "nothing to connect on";

  Net().DnsList = Net().HttpList = {adapterA_, adapterB_};
  Net().Lookups = {EFI_NOT_FOUND};
  Net().IndexText = Index({{"6001", "/pub/a/B6001.zip"}});
  ConnectWithEnteredSettings(nullptr, nullptr, 0, nullptr);
  ASSERT_EQ(Net().Dns.size(), 2u);
  EXPECT_EQ(Net().Dns[0].Nic, adapterA_);
  EXPECT_EQ(Net().Dns[1].Nic, adapterB_) << "the lookup failed silently and the second adapter was tried";
  EXPECT_EQ(Net().Http.back().Nic, adapterB_);
  EXPECT_EQ(MessageText(), u"BIOS version is already up to date!");
}

TEST_F(InternetFlow, ThePagesBoxesKeepTheirValuesWithinBounds) {
  BuildNetworkPage();
  SetupNodeItem *account = NetworkItem(NetworkNode::PppoeAccount);
  SetupNodeItem *octet = NetworkItem(NetworkNode::FirstOctet);
  ASSERT_NE(account, nullptr);
  ASSERT_NE(octet, nullptr);
  EXPECT_EQ(account->Kind, item_kind::kBoardTextEntry);
  EXPECT_EQ(NetworkItem(NetworkNode::PppoePassword)->Kind, item_kind::kBoardSecretEntry);
  std::u16string typed(50, u'x');
  Send(account, WidgetEvent::Activate, typed.data());
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(gPppoeAccount)), std::u16string(40, u'x'));
  UINT16 value = 300;
  Send(octet, WidgetEvent::Activate, &value);
  EXPECT_EQ(gFixedIpAddress[0], 255);
  value = 10;
  Send(NetworkItem(NetworkNode::LastOctet), WidgetEvent::Activate, &value);
  EXPECT_EQ(gFixedIpDnsServer[3], 10);
}

TEST_F(InternetFlow, TheInternetButtonOpensThePageOnActivationOnly) {
  EnableNetworkStack();
  SetupNodeItem button{};
  for (WidgetEvent ignored : {WidgetEvent::PointerEntered, WidgetEvent::PointerLeft}) {
    WidgetEventRecord record{ignored};
    InternetButtonHandler(&button, nullptr, 0, &record);
    EXPECT_EQ(gNetworkPageNode, nullptr);
  }
  WidgetEventRecord activate{WidgetEvent::Activate};
  InternetButtonHandler(&button, nullptr, 0, &activate);
  ASSERT_NE(gNetworkPageNode, nullptr);
  EXPECT_EQ(gLastShownPageNode, gNetworkPageNode);
  EXPECT_EQ(gCurrentNetworkPanel, NetworkPanel::ConnectionType);
}

// --- The download and the flash steps

struct FlashCalls {
  std::vector<bool> Loads;  // the downloaded flag of each
  int Checks = 0;
  int Flashes = 0;
  int Resets = 0;
  EFI_STATUS LoadStatus = EFI_SUCCESS;
  UINT8 Confirm = kMessageBoxFirstButton;
};
FlashCalls gFlash;

void UseFlashSteps() {
  gFlash = FlashCalls{};
  gFlashSteps.LoadFlashDriver = [](void *, UINTN, bool downloaded) {
    gFlash.Loads.push_back(downloaded);
    return gFlash.LoadStatus;
  };
  gFlashSteps.CheckFlashImage = [](void *image, UINTN size, CHAR16 *) {
    ++gFlash.Checks;
    Boxes::Answer(gFlash.Confirm);  // for the confirmation that follows
    return size == 3 && static_cast<const UINT8 *>(image)[0] == 'C' ? EFI_SUCCESS : EFI_VOLUME_CORRUPTED;
  };
  gFlashSteps.FlashFirmware = [](void *, UINTN, CHAR16 *) {
    ++gFlash.Flashes;
    return EFI_SUCCESS;
  };
  gFlashSteps.RunFlashResetSequence = [] { ++gFlash.Resets; };
}

TEST_F(InternetFlow, ADownloadedImageIsFlashedOnlyThroughItsTrustedDriverAndTheUsersYes) {
  struct Case {
    const char *What;
    EFI_STATUS Download;
    EFI_STATUS Load;
    UINT8 Confirm;
    int Flashes;
  };
  const Case cases[] = {
      {"trusted and confirmed", EFI_SUCCESS, EFI_SUCCESS, kMessageBoxFirstButton, 1},
      {"declined", EFI_SUCCESS, EFI_SUCCESS, kMessageBoxOtherAnswer, 0},
      {"a driver the build does not trust", EFI_SUCCESS, EFI_SECURITY_VIOLATION, kMessageBoxFirstButton, 0},
      {"a failed download", EFI_NOT_FOUND, EFI_SUCCESS, kMessageBoxFirstButton, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    ConnectByDhcp();
    UseFlashSteps();
    gFlash.LoadStatus = c.Load;
    gFlash.Confirm = c.Confirm;
    Net().DownloadStatus = c.Download;
    StrCpyS(gDownloadPath, kDownloadPathSize, u"\\pub\\b\\B6101.zip");
    Boxes boxes;
    DownloadAndFlash();
    EXPECT_EQ(Net().Downloads.back(), "/pub/b/B6101.zip");
    EXPECT_EQ(gFlash.Flashes, c.Flashes);
    EXPECT_EQ(gFlash.Resets, c.Flashes);
    if (c.Download != EFI_SUCCESS) {
      EXPECT_TRUE(gFlash.Loads.empty());
      EXPECT_EQ(MessageTitle(), u"File not found!");
      continue;
    }
    EXPECT_EQ(gFlash.Loads, std::vector<bool>{true}) << "started as a downloaded image";
    if (c.Load != EFI_SUCCESS) {
      EXPECT_EQ(gFlash.Checks, 0);
      EXPECT_EQ(Boxes::LastText(), u"Selected file is not a proper BIOS!");
    }
  }
}

TEST_F(InternetFlow, TheDownloadWindowIsRedrawnByTheReceiveLoopAndItsTimerClosesFirst) {
  ConnectByDhcp();
  UseFlashSteps();
  gFlash.Confirm = kMessageBoxOtherAnswer;
  // The setup's post manager, whose progress pop-up is the progress window.
  RedirectPostManagerToDialogs(gPostManagerProtocol);
  EFI_HANDLE postManager = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&postManager, &gPostManagerProtocolGuid, EFI_NATIVE_INTERFACE,
                                           &gPostManagerProtocol),
            EFI_SUCCESS);
  StrCpyS(gDownloadPath, kDownloadPathSize, u"/pub/b/B6101.zip");
  const size_t events = Machine().OpenEvents();
  std::u16string beforeStep, afterStep;
  size_t eventsDuring = 0;
  Net().DuringDownload = [&] {
    eventsDuring = Machine().OpenEvents();
    gDownloadTotal = 200;
    gDownloadReceived = 100;
    Machine().AdvanceTime(2'500'000);  // the timer's period passes twice
    beforeStep = Engine(ProgressPercentStringId());
    ASSERT_NE(gDownloadProgressStep, nullptr);
    gDownloadProgressStep();  // the receive loop after a segment
    afterStep = Engine(ProgressPercentStringId());
    gDownloadTotal = 0;
    gDownloadReceived = 0;
  };
  Boxes boxes;
  DownloadAndFlash();
  EXPECT_EQ(eventsDuring, events + 1) << "the refresh timer runs during the download";
  EXPECT_NE(beforeStep, u"Progress: 50%") << "the timer's notify draws nothing itself";
  EXPECT_EQ(afterStep, u"Progress: 50%");
  EXPECT_EQ(Machine().OpenEvents(), events);
  EXPECT_EQ(gDownloadProgressStep, nullptr);
  EXPECT_EQ(ProgressWindowNode(), nullptr);
}

}  // namespace
}  // namespace internet_test
