// The Driver Health rows: a driver's and a controller's text with its
// status, the controller list of the chosen driver and its published count,
// and the action each status asks for when a controller row is chosen.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/post_manager_protocol.h"
#include "engine/forms/driver_health/driver_health_actions.h"
#include "engine/forms/driver_health/driver_health_list.h"
#include "engine/forms/driver_health/driver_health_messages.h"
#include "engine/forms/driver_health/driver_health_names.h"
#include "engine/forms/text_pages/application_object.h"
#include "platform/uefi/device_path.h"
#include "tests/engine/forms/text_pages/text_pages_test.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using Pair = std::pair<EFI_HANDLE, EFI_HANDLE>;

// A driver whose answers the test scripts: a status per controller/child
// pair (none: not its controller), the status after a repair, and the
// messages and form it returns with a status.
struct ScriptedDriver {
  EFI_DRIVER_HEALTH_PROTOCOL Health{};
  EFI_COMPONENT_NAME2_PROTOCOL Names{};
  std::map<Pair, EFI_DRIVER_HEALTH_STATUS> States;
  std::map<Pair, EFI_DRIVER_HEALTH_STATUS> AfterRepair;
  std::map<Pair, std::u16string> ControllerNames;
  EFI_STATUS OwnStatus = EFI_SUCCESS;
  EFI_DRIVER_HEALTH_STATUS Own = EfiDriverHealthStatusHealthy;
  EFI_STATUS RepairStatus = EFI_SUCCESS;
  std::vector<EFI_DRIVER_HEALTH_HII_MESSAGE> Messages;  // with its terminator
  EFI_HII_HANDLE Form = nullptr;
  std::u16string DriverName = u"Disk Driver";
  std::string Languages = "en-US;fr-FR";
  std::vector<Pair> Repaired;
  std::string LanguageAsked;
  int Reads = 0;
};

ScriptedDriver *Of(EFI_DRIVER_HEALTH_PROTOCOL *health) {
  return reinterpret_cast<ScriptedDriver *>(reinterpret_cast<UINT8 *>(health) - offsetof(ScriptedDriver, Health));
}
ScriptedDriver *Of(EFI_COMPONENT_NAME2_PROTOCOL *names) {
  return reinterpret_cast<ScriptedDriver *>(reinterpret_cast<UINT8 *>(names) - offsetof(ScriptedDriver, Names));
}

EFI_STATUS EFIAPI GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL *This, EFI_HANDLE controller, EFI_HANDLE child,
                                  EFI_DRIVER_HEALTH_STATUS *status, EFI_DRIVER_HEALTH_HII_MESSAGE **messages,
                                  EFI_HII_HANDLE *form) {
  ScriptedDriver &d = *Of(This);
  ++d.Reads;
  if (controller == nullptr) {
    *status = d.Own;
    return d.OwnStatus;
  }
  auto found = d.States.find({controller, child});
  if (found == d.States.end()) return EFI_UNSUPPORTED;
  *status = found->second;
  if (messages != nullptr) {
    *messages = nullptr;
    if (!d.Messages.empty()) {
      // The caller frees the list, as from any driver.
      const UINTN bytes = d.Messages.size() * sizeof(EFI_DRIVER_HEALTH_HII_MESSAGE);
      gBS->AllocatePool(EfiBootServicesData, bytes, reinterpret_cast<void **>(messages));
      std::memcpy(*messages, d.Messages.data(), bytes);
    }
  }
  if (form != nullptr) *form = d.Form;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Repair(EFI_DRIVER_HEALTH_PROTOCOL *This, EFI_HANDLE controller, EFI_HANDLE child,
                         EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
  ScriptedDriver &d = *Of(This);
  d.Repaired.push_back({controller, child});
  if (EFI_ERROR(d.RepairStatus)) return d.RepairStatus;
  auto after = d.AfterRepair.find({controller, child});
  d.States[{controller, child}] = after != d.AfterRepair.end() ? after->second : EfiDriverHealthStatusHealthy;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetDriverName(EFI_COMPONENT_NAME2_PROTOCOL *This, const CHAR8 *language, CHAR16 **name) {
  ScriptedDriver &d = *Of(This);
  d.LanguageAsked = reinterpret_cast<const char *>(language);
  if (d.DriverName.empty()) return EFI_UNSUPPORTED;
  *name = const_cast<CHAR16 *>(reinterpret_cast<const CHAR16 *>(d.DriverName.c_str()));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetControllerName(EFI_COMPONENT_NAME2_PROTOCOL *This, EFI_HANDLE controller, EFI_HANDLE child,
                                    const CHAR8 *, CHAR16 **name) {
  ScriptedDriver &d = *Of(This);
  auto found = d.ControllerNames.find({controller, child});
  if (found == d.ControllerNames.end()) return EFI_UNSUPPORTED;
  *name = const_cast<CHAR16 *>(reinterpret_cast<const CHAR16 *>(found->second.c_str()));
  return EFI_SUCCESS;
}

// One box of the post manager as the test saw it.
struct Box {
  std::u16string Title;
  std::u16string Message;
  UINT8 Type = 0;
};
std::vector<Box> *gBoxes = nullptr;
UINT8 gAnswer = 0;

EFI_STATUS EFIAPI DisplayMessageBox(CHAR16 *title, CHAR16 *message, UINT8 type, UINT8 *selection) {
  gBoxes->push_back({reinterpret_cast<char16_t *>(title), reinterpret_cast<char16_t *>(message), type});
  *selection = gAnswer;
  return EFI_SUCCESS;
}

constexpr UINT8 kOk = 0;
constexpr UINT8 kCancel = 1;
constexpr UINT16 kRow = 0x400;
constexpr UINT16 kConfigForm = 2;

// The text-mode setup's machine, so that a test can run the application.
class DriverHealth : public TextPagesTest<FormEngineTest> {
 protected:
  void SetUp() override {
    TextPagesTest<FormEngineTest>::SetUp();
    gEngineHiiHandle =
        hii_packages::Register(BS(), hii_packages::SmallList({{"en-US",
                                                               {{123, u"Driver Health"},
                                                                {124, u"Proceed with Reconnecting the Controller"},
                                                                {125, u"Proceed with Sytem Reboot"}}}},
                                                             0x7D));
    messages_ = hii_packages::Register(BS(), hii_packages::SmallList({{"en-US", MessageTexts()}}, 0x7C));
    postManager_.DisplayMessageBox = DisplayMessageBox;
    gBoxes = &boxes_;
    gAnswer = kOk;
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gPostManagerProtocolGuid, EFI_NATIVE_INTERFACE, &postManager_),
              EFI_SUCCESS);
    controller_ = NewHandle();
    child_ = NewHandle();
    other_ = NewHandle();
  }
  void TearDown() override {
    FreeDriverHealthList();
    gDriverHealthProtocol = nullptr;
    gDriverHealthDriverHandle = nullptr;
    TextPagesTest<FormEngineTest>::TearDown();
  }
  // Strings 1-20 of the driver's package: "Message A" to "Message T".
  static std::map<UINT16, std::u16string> MessageTexts() {
    std::map<UINT16, std::u16string> texts;
    for (UINT16 i = 1; i <= 20; ++i) texts[i] = u"Message " + std::u16string(1, static_cast<char16_t>(u'@' + i));
    return texts;
  }
  EFI_HANDLE NewHandle() {
    EFI_HANDLE handle = nullptr;
    static UINT8 mark = 0;
    EXPECT_EQ(BS()->InstallProtocolInterface(&handle, &kMarkGuid, EFI_NATIVE_INTERFACE, &mark), EFI_SUCCESS);
    return handle;
  }
  // Installs the driver's protocols on a new handle: Driver Health, and the
  // names or a device path when asked for.
  EFI_HANDLE Install(ScriptedDriver &d, bool names, std::vector<UINT8> *path = nullptr) {
    d.Health.GetHealthStatus = GetHealthStatus;
    d.Health.Repair = Repair;
    d.Names.GetDriverName = GetDriverName;
    d.Names.GetControllerName = GetControllerName;
    d.Names.SupportedLanguages = const_cast<CHAR8 *>(reinterpret_cast<const CHAR8 *>(d.Languages.c_str()));
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(BS()->InstallProtocolInterface(&handle, &gEfiDriverHealthProtocolGuid, EFI_NATIVE_INTERFACE, &d.Health),
              EFI_SUCCESS);
    if (names)
      EXPECT_EQ(
          BS()->InstallProtocolInterface(&handle, &gEfiComponentName2ProtocolGuid, EFI_NATIVE_INTERFACE, &d.Names),
          EFI_SUCCESS);
    if (path != nullptr)
      EXPECT_EQ(
          BS()->InstallProtocolInterface(&handle, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE, path->data()),
          EFI_SUCCESS);
    return handle;
  }
  static std::u16string Text(CHAR16 *text) {
    std::u16string copy = text != nullptr ? reinterpret_cast<char16_t *>(text) : u"(null)";
    if (text != nullptr) FreePool(text);
    return copy;
  }
  static std::u16string Hex(EFI_HANDLE handle) {
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), "%lx", static_cast<unsigned long>(reinterpret_cast<UINTN>(handle)));
    return std::u16string(buffer, buffer + std::strlen(buffer));
  }
  UINT64 PublishedCount() {
    std::vector<UINT8> bytes = UtilMachineTest::Stored(u"DrvHealthCtrlCnt", kDriverHealthControllerCountGuid);
    EXPECT_EQ(bytes.size(), 8u);
    UINT64 count = ~UINT64{0};
    if (bytes.size() == 8) std::memcpy(&count, bytes.data(), 8);
    return count;
  }
  // The messages of string ids first..last, and the terminator.
  std::vector<EFI_DRIVER_HEALTH_HII_MESSAGE> Messages(UINT16 first, UINT16 last) {
    std::vector<EFI_DRIVER_HEALTH_HII_MESSAGE> list;
    for (UINT16 id = first; id <= last; ++id) list.push_back({messages_, id, 0});
    list.push_back({nullptr, 0, 0});
    return list;
  }

  static constexpr EFI_GUID kMarkGuid = {0x1C0E5B2A, 0x77D4, 0x4E19, {0x9A, 0x3F, 0x6B, 0x20, 0x8C, 0x51, 0xE4, 0x07}};
  POST_MANAGER_PROTOCOL postManager_{};
  std::vector<Box> boxes_;
  EFI_HII_HANDLE messages_ = nullptr;
  EFI_HANDLE controller_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  EFI_HANDLE other_ = nullptr;
};

TEST_F(DriverHealth, ADriverReadsAsItsNameOrPathWithItsOwnStatus) {
  // PCI device 0x1F, function 2.
  std::vector<UINT8> path = {1, 1, 6, 0, 2, 0x1F, 0x7F, 0xFF, 4, 0};
  ScriptedDriver named, failing, unknown, pathOnly, bare;
  named.Own = EfiDriverHealthStatusRepairRequired;
  failing.OwnStatus = EFI_DEVICE_ERROR;
  unknown.Own = static_cast<EFI_DRIVER_HEALTH_STATUS>(6);
  pathOnly.Own = EfiDriverHealthStatusRebootRequired;
  pathOnly.DriverName.clear();
  Install(named, true);
  Install(failing, true);
  Install(unknown, true);
  Install(pathOnly, true, &path);
  const EFI_HANDLE bareHandle = Install(bare, false);

  CHAR16 *first = GetDriverHealthDriverName(0);
  EXPECT_EQ(named.LanguageAsked, "en-US") << "the first language of the driver's list";
  EXPECT_EQ(Text(first), u"Disk Driver     Repair Required");
  CHAR16 *alone = GetDriverHealthDriverName(1);
  EXPECT_NE(reinterpret_cast<const char16_t *>(alone), failing.DriverName.c_str()) << "a copy, free to free";
  EXPECT_EQ(Text(alone), u"Disk Driver") << "a driver that cannot tell its own status";
  EXPECT_EQ(Text(GetDriverHealthDriverName(2)), u"Disk Driver") << "a status the table does not know has no text";
  EXPECT_EQ(Text(GetDriverHealthDriverName(3)), u"PCI(1F|2)\\     Reboot Required");
  EXPECT_EQ(Text(GetDriverHealthDriverName(4)), u"Driver At Handle " + Hex(bareHandle));
  EXPECT_EQ(GetDriverHealthDriverName(5), nullptr);
}

TEST_F(DriverHealth, TheChosenDriversControllersAndChildrenAreListedAndCounted) {
  ScriptedDriver first, second;
  first.States[{controller_, nullptr}] = EfiDriverHealthStatusHealthy;
  second.States[{controller_, nullptr}] = EfiDriverHealthStatusRepairRequired;
  second.States[{controller_, child_}] = EfiDriverHealthStatusFailed;
  second.States[{other_, nullptr}] = EfiDriverHealthStatusReconnectRequired;
  // A child of a controller the driver does not report on is not asked for.
  second.States[{child_, other_}] = EfiDriverHealthStatusFailed;
  Install(first, true);
  const EFI_HANDLE secondHandle = Install(second, true);

  EXPECT_EQ(RebuildDriverHealthControllerList(0), EFI_SUCCESS);
  EXPECT_EQ(PublishedCount(), 1u);
  EXPECT_EQ(RebuildDriverHealthControllerList(1), EFI_SUCCESS);
  EXPECT_EQ(gDriverHealthDriverHandle, secondHandle);
  EXPECT_EQ(gDriverHealthProtocol, &second.Health);
  std::vector<std::tuple<EFI_HANDLE, EFI_HANDLE, UINT32>> listed;
  for (DriverHealthNode *node = gDriverHealthList; node != nullptr; node = node->Next)
    listed.emplace_back(node->ControllerHandle, node->ChildHandle, node->HealthStatus);
  const std::vector<std::tuple<EFI_HANDLE, EFI_HANDLE, UINT32>> expected = {
      {controller_, nullptr, EfiDriverHealthStatusRepairRequired},
      {controller_, child_, EfiDriverHealthStatusFailed},
      {other_, nullptr, EfiDriverHealthStatusReconnectRequired}};
  EXPECT_EQ(listed, expected) << "the old list went first; children follow their controller";
  EXPECT_EQ(PublishedCount(), 3u);
  EXPECT_EQ(Machine().GetStore()->Find(u"DrvHealthCtrlCnt", kDriverHealthControllerCountGuid)->Attributes,
            UINT32{EFI_VARIABLE_BOOTSERVICE_ACCESS});

  EXPECT_EQ(RebuildDriverHealthControllerList(7), EFI_SUCCESS);
  EXPECT_EQ(gDriverHealthList, nullptr) << "no such driver: an empty list";
  EXPECT_EQ(PublishedCount(), 0u);
}

TEST_F(DriverHealth, AControllerReadsAsItsNameWithTheStatusItHasNow) {
  ScriptedDriver d;
  d.States[{controller_, nullptr}] = EfiDriverHealthStatusRepairRequired;
  d.States[{controller_, child_}] = EfiDriverHealthStatusHealthy;
  d.ControllerNames[{controller_, nullptr}] = u"SATA Disk";
  Install(d, true);
  RebuildDriverHealthControllerList(0);
  DriverHealthNode *node = DriverHealthNodeAt(0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(Text(GetDriverHealthControllerName(node)), u"SATA Disk     Repair Required");

  d.States[{controller_, nullptr}] = EfiDriverHealthStatusHealthy;
  EXPECT_EQ(Text(GetDriverHealthControllerName(node)), u"SATA Disk     Healthy");
  EXPECT_EQ(node->HealthStatus, UINT32{EfiDriverHealthStatusHealthy}) << "the fresh status is kept";

  EXPECT_EQ(Text(GetDriverHealthControllerName(DriverHealthNodeAt(1))),
            u"Controller " + Hex(controller_) + u" Child " + Hex(child_) + u"     Healthy");
  d.States[{controller_, nullptr}] = static_cast<EFI_DRIVER_HEALTH_STATUS>(9);
  EXPECT_EQ(Text(GetDriverHealthControllerName(node)), u"SATA Disk") << "an unknown status has no text";
  d.States.erase({controller_, nullptr});
  EXPECT_EQ(GetDriverHealthControllerName(node), nullptr) << "the driver no longer reports on it";
  EXPECT_EQ(GetDriverHealthControllerName(DriverHealthNodeAt(2)), nullptr);
}

TEST_F(DriverHealth, MessagesShowInOneBoxUpToTheFifteenth) {
  std::vector<EFI_DRIVER_HEALTH_HII_MESSAGE> list = Messages(1, 20);
  list[1].StringId = 0xFFFF;
  ShowDriverHealthMessages(list.data());
  ASSERT_EQ(boxes_.size(), 1u);
  std::u16string expected;
  for (int i = 0; i < 15; ++i)
    if (i != 1) expected += u"Message " + std::u16string(1, static_cast<char16_t>(u'A' + i)) + u"\n";
  EXPECT_EQ(boxes_[0].Message, expected);
  EXPECT_EQ(boxes_[0].Title, u"Driver Health");
  EXPECT_EQ(boxes_[0].Type, 1);

  const EFI_DRIVER_HEALTH_HII_MESSAGE none[] = {{nullptr, 1, 0}};
  ShowDriverHealthMessages(none);
  EXPECT_EQ(boxes_.size(), 1u) << "an empty list shows nothing";
}

TEST_F(DriverHealth, ARepairRequiredControllerIsRepairedOnceAndReadAgain) {
  ScriptedDriver d;
  d.States[{controller_, nullptr}] = EfiDriverHealthStatusRepairRequired;
  d.ControllerNames[{controller_, nullptr}] = u"SATA Disk";
  d.Messages = Messages(3, 3);
  Install(d, true);
  RebuildDriverHealthControllerList(0);

  ProcessDriverHealthController(nullptr, 1);
  EXPECT_TRUE(d.Repaired.empty()) << "past the end of the list: nothing";
  ProcessDriverHealthController(nullptr, 0);
  EXPECT_EQ(d.Repaired, (std::vector<Pair>{{controller_, nullptr}}));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].Message, u"Message C\n");
  EXPECT_EQ(Text(GetDriverHealthControllerName(DriverHealthNodeAt(0))), u"SATA Disk     Healthy");

  // A repair that fails ends there: no read, no box.
  d.States[{controller_, nullptr}] = EfiDriverHealthStatusRepairRequired;
  d.RepairStatus = EFI_DEVICE_ERROR;
  RebuildDriverHealthControllerList(0);
  const int reads = d.Reads;
  ProcessDriverHealthController(nullptr, 0);
  EXPECT_EQ(d.Repaired.size(), 2u);
  EXPECT_EQ(d.Reads, reads);
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(DriverHealth, AConfigurationFormOfTheControllerBecomesTheRowsDestination) {
  forms::FormSet formSet = NewFormSet();
  formSet.AddForm(1, strings_.Add(u"Health")).Ref({.Prompt = strings_.Add(u"Row"), .Id = kRow}, 1);
  formSet.AddForm(kConfigForm, strings_.Add(u"Configure")).Text(strings_.Add(u"Inside"));
  const EFI_HII_HANDLE form = Load(formSet);
  ControlInfo *row = Control(kRow);
  const UINT16 rowPage = row->PageIndex;
  const UINT16 before = row->DestinationPage;
  PageInfo *formPage = nullptr;
  for (UINT32 index = 0; index < GetPageCount() && formPage == nullptr; ++index) {
    PageInfo *page = nullptr;
    if (GetPageInfo(index, &page) == EFI_SUCCESS && page->HasHandle() && page->Handle() == form) formPage = page;
  }
  ASSERT_NE(formPage, nullptr);
  formPage->Flags |= page_flags::kNotTopLevel;
  formPage->ParentPage = 0;

  ScriptedDriver d;
  d.States[{controller_, nullptr}] = EfiDriverHealthStatusRepairRequired;
  d.AfterRepair[{controller_, nullptr}] = EfiDriverHealthStatusConfigurationRequired;
  d.Messages = Messages(4, 4);
  d.Form = reinterpret_cast<EFI_HII_HANDLE>(0x5A5A);  // matches no page
  Install(d, true);
  RebuildDriverHealthControllerList(0);
  ProcessDriverHealthController(row, 0);
  EXPECT_EQ(row->DestinationPage, before);
  EXPECT_NE(formPage->Flags & page_flags::kNotTopLevel, 0u);

  boxes_.clear();
  d.Form = form;
  RebuildDriverHealthControllerList(0);
  ProcessDriverHealthController(row, 0);
  EXPECT_EQ(row->DestinationPage, formPage->PageIndex);
  EXPECT_EQ(formPage->ParentPage, rowPage);
  EXPECT_EQ(formPage->Flags & page_flags::kNotTopLevel, 0u);
  EXPECT_EQ(boxes_.size(), 1u) << "the driver's messages, before its form";

  boxes_.clear();

  // The text-mode setup builds the driver's page again and goes there.
  ApplicationObject &application = StartApplication(rowPage);
  RebuildDriverHealthControllerList(0);
  ProcessDriverHealthController(row, 0);
  EXPECT_EQ(application.CurrentPageIndex(), formPage->PageIndex);
  EXPECT_NE(application.PageAt(formPage->PageIndex), nullptr);
  DestroyApplication();
  boxes_.clear();

  // Repaired into configuration required: the messages after the repair,
  // then again before the form.
  d.States[{controller_, nullptr}] = EfiDriverHealthStatusRepairRequired;
  RebuildDriverHealthControllerList(0);
  ProcessDriverHealthController(row, 0);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].Message, u"Message D\n");
  EXPECT_EQ(boxes_[1].Message, u"Message D\n");
}

TEST_F(DriverHealth, ReconnectAndRebootAskFirst) {
  ScriptedDriver d;
  d.States[{controller_, nullptr}] = EfiDriverHealthStatusReconnectRequired;
  d.States[{controller_, child_}] = EfiDriverHealthStatusRepairRequired;
  d.States[{other_, nullptr}] = EfiDriverHealthStatusRebootRequired;
  Install(d, true);
  RebuildDriverHealthControllerList(0);
  ASSERT_EQ(PublishedCount(), 3u);

  gAnswer = kCancel;
  Machine().ResetCalls();
  ProcessDriverHealthController(nullptr, 0);
  ProcessDriverHealthController(nullptr, 2);
  EXPECT_EQ(Machine().Calls("DisconnectController"), 0u);
  EXPECT_FALSE(Machine().ResetRequested());
  EXPECT_TRUE(d.Repaired.empty());
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].Message, u"Proceed with Reconnecting the Controller");
  EXPECT_EQ(boxes_[1].Message, u"Proceed with Sytem Reboot");
  EXPECT_EQ(boxes_[1].Title, u"Driver Health");
  EXPECT_EQ(boxes_[1].Type, 2);

  gAnswer = kOk;
  ProcessDriverHealthController(nullptr, 0);
  EXPECT_EQ(Machine().Calls("DisconnectController"), 1u);
  EXPECT_EQ(Machine().Calls("ConnectController"), 1u);

  bool reset = false;
  try {
    ProcessDriverHealthController(nullptr, 2);
  } catch (const sim::ResetRequest &request) {
    reset = true;
    EXPECT_EQ(request.Type, EfiResetCold);
  }
  EXPECT_TRUE(reset);
  EXPECT_EQ(d.Repaired, (std::vector<Pair>{{controller_, child_}})) << "every repair-required node, before the reset";
  EXPECT_EQ(gDriverHealthList, nullptr);
}

}  // namespace
