// Another driver reaches the engine through the setup interface protocol:
// it finds the protocol once the ready notification fires, reads and
// writes setup variables through it, and shows boxes with its own strings.
#include <string>
#include <vector>

#include "engine/core/hook_table.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/setup_interface_protocol.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/message_box_control.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/engine_vars/vars_machine_test.h"

namespace {

constexpr EFI_GUID kOtherGuid = {0x3F2E1D0C, 0xB9A8, 0x4776, {0x85, 0x94, 0xA3, 0xB2, 0xC1, 0xD0, 0xE9, 0xF8}};

struct Listener {
  int Notified = 0;
  SetupInterfaceProtocol *FoundThen = nullptr;
};

void EFIAPI OnReady(EFI_EVENT, void *context) {
  auto *listener = static_cast<Listener *>(context);
  ++listener->Notified;
  void *found = nullptr;
  if (gBS->LocateProtocol(&gSetupInterfaceProtocolGuid, nullptr, &found) == EFI_SUCCESS)
    listener->FoundThen = static_cast<SetupInterfaceProtocol *>(found);
}

// The post manager's box, scripted: the choice it makes, or a failure.
struct ScriptedBoxes {
  POST_MANAGER_PROTOCOL Protocol{};
  EFI_STATUS Answer = EFI_SUCCESS;
  UINT8 Choice = 0;
  std::vector<std::pair<std::u16string, std::u16string>> Shown;
  std::vector<UINT8> Types;
};
ScriptedBoxes gBoxes;

EFI_STATUS EFIAPI ShowBox(CHAR16 *title, CHAR16 *message, UINT8 type, UINT8 *choice) {
  gBoxes.Shown.emplace_back(title, message);
  gBoxes.Types.push_back(type);
  *choice = gBoxes.Choice;
  return gBoxes.Answer;
}

class SetupInterface : public VarsTest {
 protected:
  void SetUp() override {
    VarsTest::SetUp();
    // The driver's image handle, which the protocol goes on.
    ASSERT_EQ(BS()->InstallProtocolInterface(&gImageHandle, &kOtherGuid, EFI_NATIVE_INTERFACE, nullptr), EFI_SUCCESS);
    setup_.assign(Info(setup_index::kSetup).Size, 0);
    for (size_t i = 0; i < setup_.size(); ++i) setup_[i] = static_cast<UINT8>(i);
    Store(setup_index::kSetup, setup_);
    ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
  }

  // The setup pages are loaded: the engine's hook runs.
  SetupInterfaceProtocol *Ready() {
    EFI_EVENT event = nullptr;
    EXPECT_EQ(BS()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnReady, &listener_, &event), EFI_SUCCESS);
    void *registration = nullptr;
    EXPECT_EQ(BS()->RegisterProtocolNotify(&gSetupInterfaceReadyGuid, event, &registration), EFI_SUCCESS);
    HookSetupDataReady();
    return listener_.FoundThen;
  }

  std::vector<UINT8> setup_;
  Listener listener_;
};

TEST_F(SetupInterface, AnotherDriverFindsItWhenReadyAndWorksOnTheEnginesOwnValues) {
  SetupInterfaceProtocol *setup = Ready();
  ASSERT_NE(setup, nullptr) << "located from the ready notification";
  EXPECT_EQ(Machine().Interface(gImageHandle, gSetupInterfaceProtocolGuid), setup);
  HookSetupDataReady();
  EXPECT_EQ(listener_.Notified, 1) << "installed and announced once";
  EXPECT_EQ(Machine().HandlesWith(gSetupInterfaceProtocolGuid).size(), 1u);

  // By name: the cache entry itself; a prefix of the name is another name.
  const EFI_GUID setupGuid = Info(setup_index::kSetup).VendorGuid;
  UINT8 *buffer = nullptr;
  UINT64 size = 0;
  ASSERT_EQ(setup->FindVariableByName(u"Setup", &setupGuid, &buffer, &size), EFI_SUCCESS);
  EXPECT_EQ(buffer, gVariableCache.Entry(setup_index::kSetup)->Buffer);
  EXPECT_EQ(std::vector<UINT8>(buffer, buffer + size), setup_);
  EXPECT_EQ(setup->FindVariableByName(u"Setu", &setupGuid, &buffer, &size), EFI_NOT_FOUND);
  EXPECT_EQ(setup->FindVariableByName(u"Setup", &kOtherGuid, &buffer, &size), EFI_NOT_FOUND);

  // The tables are the engine's: a write through them is a cache change
  // and nothing more.
  SetupVariableTables tables;
  ASSERT_EQ(setup->GetVariableTables(&tables), EFI_SUCCESS);
  ASSERT_EQ(tables.Cache, &gVariableCache);
  EXPECT_EQ(tables.VariableInfo, gVariableInfoTable);
  tables.Cache->Entries[setup_index::kSetup].Buffer[3] = 0xA5;
  EXPECT_EQ(buffer[3], 0xA5);
  EXPECT_EQ(Stored(setup_index::kSetup), setup_);

  // By index: storage written and the cache refreshed from it.
  std::vector<UINT8> written(setup_.size(), 0x3C);
  ASSERT_EQ(setup->WriteVariableByIndex(setup_index::kSetup, written.data(), written.size()), EFI_SUCCESS);
  EXPECT_EQ(Stored(setup_index::kSetup), written);
  EXPECT_EQ(Entry(gVariableCache, setup_index::kSetup), written);
  UINT64 readSize = 0;
  UINT8 *read = static_cast<UINT8 *>(setup->ReadVariableByIndex(setup_index::kSetup, &readSize));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::vector<UINT8>(read, read + readSize), written);
  FreePool(read);

  EXPECT_EQ(setup->WriteVariableByIndex(setup_index::kSetup, nullptr, 4), EFI_INVALID_PARAMETER);
  EXPECT_EQ(setup->WriteVariableByIndex(SetupVariableCount(), written.data(), 4), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Stored(setup_index::kSetup), written);
}

TEST_F(SetupInterface, BoxesShowTheCallersStringsThroughThePostManager) {
  ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  const EFI_HII_HANDLE strings = hii_packages::Register(
      BS(), hii_packages::SmallList({{"en-US", {{1, u"Fan check"}, {2, u"The CPU fan stopped."}}}}));
  ASSERT_NE(strings, nullptr);
  gBoxes = {};
  gBoxes.Protocol.DisplayMessageBox = ShowBox;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gPostManagerProtocolGuid, EFI_NATIVE_INTERFACE, &gBoxes.Protocol),
            EFI_SUCCESS);
  SetupInterfaceProtocol *setup = Ready();
  ASSERT_NE(setup, nullptr);

  MessageBoxRecord request{};
  request.Title = 1;
  request.HiiHandle = reinterpret_cast<UINT64>(strings);
  request.Message = 2;
  gBoxes.Choice = 1;
  EXPECT_EQ(setup->ShowMessageBox(&request, 3), 1);
  gBoxes.Answer = EFI_DEVICE_ERROR;
  EXPECT_EQ(setup->ShowMessageBox(&request, 3), kSetupMessageBoxFailed);
  request.Message = 9;  // no such string: nothing is shown
  EXPECT_EQ(setup->ShowMessageBox(&request, 3), kSetupMessageBoxFailed);
  ASSERT_EQ(gBoxes.Shown.size(), 2u);
  EXPECT_EQ(gBoxes.Shown[0], std::make_pair(std::u16string(u"Fan check"), std::u16string(u"The CPU fan stopped.")));
  EXPECT_EQ(gBoxes.Types[0], 3);

  // Profiles need a USB stick; this machine has none.
  gBoxes.Answer = EFI_SUCCESS;
  EXPECT_EQ(setup->LaunchProfilePage(nullptr), EFI_LOAD_ERROR);
  ASSERT_EQ(gBoxes.Shown.size(), 3u);
  EXPECT_EQ(gBoxes.Shown[2].first, u"Unable to launch O.C. Profile");
  EXPECT_EQ(gBoxes.Shown[2].second,
            u"Please ensure that USB flash drive with corresponding \nfiles is plugged in, and try again.");
  EXPECT_EQ(gBoxes.Types[2], 1);
}

}  // namespace
