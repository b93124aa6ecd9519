// The simulated boot services behave as UEFI firmware does, and catch what
// real firmware would punish.
#include <gmock/gmock.h>

#include <cstring>

#include "platform/uefi/protocols/image.h"
#include "tests/firmware/firmware_test.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr EFI_GUID kProtocolA = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr EFI_GUID kProtocolB = {0x11111111, 0x2222, 0x3333, {8, 7, 6, 5, 4, 3, 2, 1}};

class BootServices : public FirmwareTest {};

// --- Pool and pages ----------------------------------------------------

TEST_F(BootServices, PoolFreeOfUnknownOrFreedBlockIsRefusedAndRecorded) {
  void *block = nullptr;
  ASSERT_EQ(BS()->AllocatePool(EfiBootServicesData, 16, &block), EFI_SUCCESS);
  EXPECT_EQ(Machine().LivePoolBlocks(), 1u);
  EXPECT_EQ(BS()->FreePool(block), EFI_SUCCESS);
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
  EXPECT_THAT(TakeViolations(), IsEmpty());

  EXPECT_EQ(BS()->FreePool(block), EFI_INVALID_PARAMETER);
  int onStack = 0;
  EXPECT_EQ(BS()->FreePool(&onStack), EFI_INVALID_PARAMETER);
  const auto violations = TakeViolations();
  ASSERT_THAT(violations, SizeIs(2));
  EXPECT_THAT(violations[0], HasSubstr("double free"));
  EXPECT_THAT(violations[1], HasSubstr("did not return"));
}

TEST_F(BootServices, PoolRejectsBadArguments) {
  void *block = nullptr;
  EXPECT_EQ(BS()->AllocatePool(EfiMaxMemoryType, 16, &block), EFI_INVALID_PARAMETER);
  EXPECT_EQ(BS()->AllocatePool(EfiBootServicesData, 16, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
}

TEST_F(BootServices, PagesAreAlignedAndFreedWithTheirOwnCount) {
  EFI_PHYSICAL_ADDRESS address = 0;
  ASSERT_EQ(BS()->AllocatePages(AllocateAnyPages, EfiBootServicesData, 3, &address), EFI_SUCCESS);
  EXPECT_EQ(address % 4096, 0u);
  std::memset(reinterpret_cast<void *>(address), 0xA5, 3 * 4096);
  EXPECT_EQ(BS()->FreePages(address, 2), EFI_INVALID_PARAMETER);
  EXPECT_THAT(TakeViolations(), SizeIs(1));
  EXPECT_EQ(BS()->FreePages(address, 3), EFI_SUCCESS);
  EXPECT_EQ(Machine().LivePages(), 0u);
}

TEST_F(BootServices, MemoryMapKeyChangesWithAllocationAndGatesExitBootServices) {
  UINTN size = 0, key = 0, descriptorSize = 0;
  UINT32 version = 0;
  ASSERT_EQ(BS()->GetMemoryMap(&size, nullptr, &key, &descriptorSize, &version), EFI_BUFFER_TOO_SMALL);
  std::vector<EFI_MEMORY_DESCRIPTOR> map(size / sizeof(EFI_MEMORY_DESCRIPTOR));
  ASSERT_EQ(BS()->GetMemoryMap(&size, map.data(), &key, &descriptorSize, &version), EFI_SUCCESS);
  void *block = nullptr;
  ASSERT_EQ(BS()->AllocatePool(EfiBootServicesData, 8, &block), EFI_SUCCESS);
  EXPECT_EQ(BS()->ExitBootServices(Machine().FirmwareImage(), key), EFI_INVALID_PARAMETER);
  ASSERT_EQ(BS()->GetMemoryMap(&size, map.data(), &key, &descriptorSize, &version), EFI_SUCCESS);
  EXPECT_EQ(BS()->ExitBootServices(Machine().FirmwareImage(), key), EFI_SUCCESS);
  EXPECT_TRUE(Machine().BootServicesExited());
}

// --- Task priority and events ----------------------------------------

std::vector<std::string> *gLog = nullptr;

struct Probe {
  std::string Name;
  EFI_TPL SeenTpl = 0;
  EFI_EVENT Chain = nullptr;  // signalled from inside this notify
};

void EFIAPI LogNotify(EFI_EVENT, void *context) {
  auto *probe = static_cast<Probe *>(context);
  probe->SeenTpl = sim::Machine::Current()->CurrentTpl();
  gLog->push_back(probe->Name);
  if (probe->Chain != nullptr) sim::Machine::Current()->BootServices()->SignalEvent(probe->Chain);
}

class Events : public BootServices {
 protected:
  void SetUp() override { gLog = &log_; }
  void TearDown() override {
    gLog = nullptr;
    BootServices::TearDown();
  }
  EFI_EVENT Make(Probe &probe, EFI_TPL tpl, UINT32 type = EVT_NOTIFY_SIGNAL) {
    EFI_EVENT event = nullptr;
    EXPECT_EQ(BS()->CreateEvent(type, tpl, LogNotify, &probe, &event), EFI_SUCCESS);
    return event;
  }
  std::vector<std::string> log_;
};

TEST_F(Events, NotifiesWaitForTheTplToDropAndRunHighestFirstAtTheirOwnLevel) {
  Probe callbackA{"callback A"}, callbackB{"callback B"}, notify{"notify"};
  EFI_EVENT a = Make(callbackA, TPL_CALLBACK);
  EFI_EVENT b = Make(callbackB, TPL_CALLBACK);
  EFI_EVENT n = Make(notify, TPL_NOTIFY);

  const EFI_TPL old = BS()->RaiseTPL(TPL_HIGH_LEVEL);
  EXPECT_EQ(old, TPL_APPLICATION);
  BS()->SignalEvent(a);
  BS()->SignalEvent(b);
  BS()->SignalEvent(n);
  BS()->SignalEvent(a);  // already pending: runs once
  EXPECT_THAT(log_, IsEmpty());
  BS()->RestoreTPL(TPL_CALLBACK);
  EXPECT_THAT(log_, ElementsAre("notify"));
  EXPECT_EQ(notify.SeenTpl, TPL_NOTIFY);
  BS()->RestoreTPL(old);
  EXPECT_THAT(log_, ElementsAre("notify", "callback A", "callback B"));
  EXPECT_EQ(callbackA.SeenTpl, TPL_CALLBACK);
  EXPECT_EQ(Machine().CurrentTpl(), TPL_APPLICATION);
}

TEST_F(Events, HigherNotifySignalledFromALowerOneRunsAtOnce) {
  Probe high{"high"}, low{"low"}, after{"after"};
  EFI_EVENT h = Make(high, TPL_NOTIFY);
  low.Chain = h;
  EFI_EVENT l = Make(low, TPL_CALLBACK);
  after.Chain = nullptr;
  EFI_EVENT same = Make(after, TPL_CALLBACK);
  // A notify at the same level signalled from inside waits for the first.
  high.Chain = same;
  BS()->SignalEvent(l);
  EXPECT_THAT(log_, ElementsAre("low", "high", "after"));
}

TEST_F(Events, TplMisuseIsAViolation) {
  BS()->RaiseTPL(TPL_NOTIFY);
  EXPECT_EQ(BS()->RaiseTPL(TPL_CALLBACK), TPL_NOTIFY);  // lower than current
  BS()->RestoreTPL(TPL_HIGH_LEVEL);                     // higher than current
  UINTN index = 0;
  EFI_EVENT event = nullptr;
  BS()->RestoreTPL(TPL_APPLICATION);
  ASSERT_EQ(BS()->CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &event), EFI_SUCCESS);
  BS()->RaiseTPL(TPL_CALLBACK);
  EXPECT_EQ(BS()->WaitForEvent(1, &event, &index), EFI_UNSUPPORTED);
  BS()->RestoreTPL(TPL_APPLICATION);
  const auto violations = TakeViolations();
  ASSERT_THAT(violations, SizeIs(3));
  EXPECT_THAT(violations[0], HasSubstr("RaiseTPL"));
  EXPECT_THAT(violations[1], HasSubstr("RestoreTPL"));
  EXPECT_THAT(violations[2], HasSubstr("WaitForEvent"));
  EXPECT_EQ(Machine().CurrentTpl(), TPL_APPLICATION);
}

TEST_F(Events, CreateEventRejectsInconsistentRequests) {
  Probe probe{"x"};
  EFI_EVENT event = nullptr;
  struct Case {
    UINT32 Type;
    EFI_TPL Tpl;
    EFI_EVENT_NOTIFY Notify;
  } cases[] = {
      {EVT_NOTIFY_SIGNAL, TPL_CALLBACK, nullptr},       // notify type without a function
      {EVT_NOTIFY_SIGNAL, TPL_APPLICATION, LogNotify},  // notify at application level
      {EVT_NOTIFY_SIGNAL, TPL_HIGH_LEVEL, LogNotify},   // or at high level
      {EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT, TPL_CALLBACK, LogNotify},
      {0x00000400, TPL_CALLBACK, LogNotify},  // unknown type bit
  };
  for (const Case &c : cases)
    EXPECT_EQ(BS()->CreateEvent(c.Type, c.Tpl, c.Notify, &probe, &event), EFI_INVALID_PARAMETER) << c.Type;
  EXPECT_EQ(BS()->CreateEvent(0, 0, nullptr, nullptr, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Machine().OpenEvents(), 0u);
}

TEST_F(Events, ClosingOrSignallingAClosedEventIsAViolation) {
  Probe probe{"x"};
  EFI_EVENT event = Make(probe, TPL_CALLBACK);
  EXPECT_EQ(BS()->CloseEvent(event), EFI_SUCCESS);
  EXPECT_EQ(BS()->CloseEvent(event), EFI_INVALID_PARAMETER);
  EXPECT_EQ(BS()->SignalEvent(event), EFI_INVALID_PARAMETER);
  EXPECT_THAT(TakeViolations(), SizeIs(2));
  EXPECT_THAT(log_, IsEmpty());
}

TEST_F(Events, GroupMembersAreAllSignalled) {
  constexpr EFI_GUID kGroup = {0xABCDEF01, 0x1234, 0x5678, {9, 9, 9, 9, 9, 9, 9, 9}};
  Probe first{"first"}, second{"second"};
  EFI_EVENT a = nullptr, b = nullptr, plain = nullptr;
  ASSERT_EQ(BS()->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, LogNotify, &first, &kGroup, &a), EFI_SUCCESS);
  ASSERT_EQ(BS()->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, LogNotify, &second, &kGroup, &b), EFI_SUCCESS);
  ASSERT_EQ(BS()->CreateEvent(0, 0, nullptr, nullptr, &plain), EFI_SUCCESS);
  BS()->SignalEvent(b);
  EXPECT_THAT(log_, ElementsAre("first", "second"));
  BS()->CloseEvent(a);
  // Installing a configuration table signals the group of its GUID.
  int table = 0;
  ASSERT_EQ(BS()->InstallConfigurationTable(&kGroup, &table), EFI_SUCCESS);
  EXPECT_THAT(log_, ElementsAre("first", "second", "second"));
  EXPECT_EQ(BS()->CheckEvent(plain), EFI_NOT_READY);
}

TEST_F(Events, TimersFireOnTheVirtualClock) {
  Probe oneShot{"one-shot"}, periodic{"periodic"};
  EFI_EVENT once = Make(oneShot, TPL_CALLBACK, EVT_TIMER | EVT_NOTIFY_SIGNAL);
  EFI_EVENT every = Make(periodic, TPL_CALLBACK, EVT_TIMER | EVT_NOTIFY_SIGNAL);
  ASSERT_EQ(BS()->SetTimer(once, TimerRelative, 250), EFI_SUCCESS);
  ASSERT_EQ(BS()->SetTimer(every, TimerPeriodic, 100), EFI_SUCCESS);
  Machine().AdvanceTime(99);
  EXPECT_THAT(log_, IsEmpty());
  Machine().AdvanceTime(1);
  EXPECT_THAT(log_, ElementsAre("periodic"));
  BS()->Stall(30);  // 300 ticks: periodic at 200, 300 and 400, the one-shot at 250
  EXPECT_THAT(log_, ElementsAre("periodic", "periodic", "one-shot", "periodic", "periodic"));
  ASSERT_EQ(BS()->SetTimer(every, TimerCancel, 0), EFI_SUCCESS);
  Machine().AdvanceTime(1000);
  EXPECT_THAT(log_, SizeIs(5));
  EXPECT_EQ(Machine().Now(), 1400u);
}

TEST_F(Events, TimerNotifyAtRaisedTplWaitsForRestore) {
  Probe probe{"tick"};
  EFI_EVENT timer = Make(probe, TPL_CALLBACK, EVT_TIMER | EVT_NOTIFY_SIGNAL);
  BS()->SetTimer(timer, TimerRelative, 10);
  const EFI_TPL old = BS()->RaiseTPL(TPL_NOTIFY);
  BS()->Stall(5);
  EXPECT_THAT(log_, IsEmpty());
  BS()->RestoreTPL(old);
  EXPECT_THAT(log_, ElementsAre("tick"));
}

TEST_F(Events, WaitForEventAdvancesTheClockToTheTimer) {
  EFI_EVENT timers[2] = {};
  ASSERT_EQ(BS()->CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &timers[0]), EFI_SUCCESS);
  ASSERT_EQ(BS()->CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &timers[1]), EFI_SUCCESS);
  BS()->SetTimer(timers[0], TimerRelative, 5000);
  BS()->SetTimer(timers[1], TimerRelative, 700);
  UINTN index = 9;
  ASSERT_EQ(BS()->WaitForEvent(2, timers, &index), EFI_SUCCESS);
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(Machine().Now(), 700u);
  EXPECT_EQ(BS()->CheckEvent(timers[1]), EFI_NOT_READY);  // the wait consumed the signal
}

TEST_F(Events, WaitWithNothingThatCouldSignalReturnsInsteadOfHanging) {
  EFI_EVENT event = nullptr;
  ASSERT_EQ(BS()->CreateEvent(0, 0, nullptr, nullptr, &event), EFI_SUCCESS);
  UINTN index = 0;
  EXPECT_TRUE(EFI_ERROR(BS()->WaitForEvent(1, &event, &index)));
  EXPECT_THAT(TakeViolations(), ElementsAre(HasSubstr("nothing can signal")));
}

TEST_F(Events, IdleHandlerCanSatisfyAWait) {
  EFI_EVENT event = nullptr;
  ASSERT_EQ(BS()->CreateEvent(0, 0, nullptr, nullptr, &event), EFI_SUCCESS);
  Machine().SetIdleHandler([&] { BS()->SignalEvent(event); });
  UINTN index = 5;
  EXPECT_EQ(BS()->WaitForEvent(1, &event, &index), EFI_SUCCESS);
  EXPECT_EQ(index, 0u);
}

// --- Protocol database -------------------------------------------------

class Protocols : public BootServices {
 protected:
  int interfaceA_ = 1, interfaceB_ = 2, interfaceC_ = 3;
};

TEST_F(Protocols, DuplicateInstallFailsAndLastUninstallDeletesTheHandle) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &kProtocolA, EFI_NATIVE_INTERFACE, &interfaceA_), EFI_SUCCESS);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(BS()->InstallProtocolInterface(&handle, &kProtocolA, EFI_NATIVE_INTERFACE, &interfaceB_),
            EFI_INVALID_PARAMETER);
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &kProtocolB, EFI_NATIVE_INTERFACE, &interfaceB_), EFI_SUCCESS);
  EXPECT_EQ(BS()->UninstallProtocolInterface(handle, &kProtocolA, &interfaceB_), EFI_NOT_FOUND);
  ASSERT_EQ(BS()->UninstallProtocolInterface(handle, &kProtocolA, &interfaceA_), EFI_SUCCESS);
  void *found = nullptr;
  EXPECT_EQ(BS()->HandleProtocol(handle, &kProtocolB, &found), EFI_SUCCESS);
  EXPECT_EQ(found, &interfaceB_);
  ASSERT_EQ(BS()->UninstallProtocolInterface(handle, &kProtocolB, &interfaceB_), EFI_SUCCESS);
  EXPECT_THAT(Machine().HandlesWith(kProtocolB), IsEmpty());
  // The handle is gone: using it is a violation.
  EXPECT_EQ(BS()->HandleProtocol(handle, &kProtocolB, &found), EFI_INVALID_PARAMETER);
  EXPECT_THAT(TakeViolations(), ElementsAre(HasSubstr("no longer exists")));
}

TEST_F(Protocols, MultipleInstallIsAllOrNothing) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &kProtocolB, EFI_NATIVE_INTERFACE, &interfaceB_), EFI_SUCCESS);
  // B is already there: A must not stay installed either.
  EXPECT_EQ(
      BS()->InstallMultipleProtocolInterfaces(&handle, &kProtocolA, &interfaceA_, &kProtocolB, &interfaceC_, nullptr),
      EFI_INVALID_PARAMETER);
  void *found = nullptr;
  EXPECT_EQ(BS()->HandleProtocol(handle, &kProtocolA, &found), EFI_UNSUPPORTED);

  EFI_HANDLE fresh = nullptr;
  ASSERT_EQ(
      BS()->InstallMultipleProtocolInterfaces(&fresh, &kProtocolA, &interfaceA_, &kProtocolB, &interfaceC_, nullptr),
      EFI_SUCCESS);
  EXPECT_EQ(
      BS()->UninstallMultipleProtocolInterfaces(fresh, &kProtocolA, &interfaceA_, &kProtocolB, &interfaceB_, nullptr),
      EFI_INVALID_PARAMETER);
  EXPECT_EQ(Machine().Interface(fresh, kProtocolA), &interfaceA_);  // nothing removed
  EXPECT_EQ(
      BS()->UninstallMultipleProtocolInterfaces(fresh, &kProtocolA, &interfaceA_, &kProtocolB, &interfaceC_, nullptr),
      EFI_SUCCESS);
  EXPECT_THAT(Machine().HandlesWith(kProtocolA), IsEmpty());
}

TEST_F(Protocols, UninstallOfAProtocolOpenedByDriverNeedsADisconnect) {
  EFI_HANDLE controller = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&controller, &kProtocolA, EFI_NATIVE_INTERFACE, &interfaceA_), EFI_SUCCESS);
  EFI_HANDLE driver = Machine().FirmwareImage();
  void *opened = nullptr;
  ASSERT_EQ(BS()->OpenProtocol(controller, &kProtocolA, &opened, driver, controller, EFI_OPEN_PROTOCOL_BY_DRIVER),
            EFI_SUCCESS);
  EXPECT_EQ(BS()->OpenProtocol(controller, &kProtocolA, &opened, driver, controller, EFI_OPEN_PROTOCOL_BY_DRIVER),
            EFI_ALREADY_STARTED);
  EXPECT_EQ(BS()->UninstallProtocolInterface(controller, &kProtocolA, &interfaceA_), EFI_ACCESS_DENIED);

  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY *entries = nullptr;
  UINTN count = 0;
  ASSERT_EQ(BS()->OpenProtocolInformation(controller, &kProtocolA, &entries, &count), EFI_SUCCESS);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(entries[0].AgentHandle, driver);
  EXPECT_EQ(entries[0].Attributes, EFI_OPEN_PROTOCOL_BY_DRIVER);
  BS()->FreePool(entries);

  ASSERT_EQ(BS()->DisconnectController(controller, driver, nullptr), EFI_SUCCESS);
  EXPECT_EQ(BS()->UninstallProtocolInterface(controller, &kProtocolA, &interfaceA_), EFI_SUCCESS);
}

// A registration starts at the oldest interface already installed (so a
// driver that signals its event once after registering sees those), then
// yields every later one once, in install order.
TEST_F(Protocols, ByRegisterNotifyYieldsInstalledThenNewHandlesOnceInOrder) {
  EFI_HANDLE older = nullptr, old = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&older, &kProtocolB, EFI_NATIVE_INTERFACE, &interfaceB_), EFI_SUCCESS);
  ASSERT_EQ(BS()->InstallProtocolInterface(&old, &kProtocolA, EFI_NATIVE_INTERFACE, &interfaceC_), EFI_SUCCESS);
  // Installed on the older handle last, so it comes after `old`.
  ASSERT_EQ(BS()->InstallProtocolInterface(&older, &kProtocolA, EFI_NATIVE_INTERFACE, &interfaceC_), EFI_SUCCESS);
  EFI_EVENT event = nullptr;
  ASSERT_EQ(BS()->CreateEvent(0, 0, nullptr, nullptr, &event), EFI_SUCCESS);
  void *registration = nullptr;
  ASSERT_EQ(BS()->RegisterProtocolNotify(&kProtocolA, event, &registration), EFI_SUCCESS);
  EXPECT_EQ(BS()->CheckEvent(event), EFI_NOT_READY);  // registering signals nothing
  EFI_HANDLE got = nullptr;
  UINTN size = sizeof got;
  for (EFI_HANDLE expected : {old, older}) {
    ASSERT_EQ(BS()->LocateHandle(ByRegisterNotify, nullptr, registration, &size, &got), EFI_SUCCESS);
    EXPECT_EQ(got, expected);
  }
  EXPECT_EQ(BS()->LocateHandle(ByRegisterNotify, nullptr, registration, &size, &got), EFI_NOT_FOUND);
  EFI_HANDLE first = nullptr, second = nullptr;

  ASSERT_EQ(BS()->InstallProtocolInterface(&first, &kProtocolA, EFI_NATIVE_INTERFACE, &interfaceA_), EFI_SUCCESS);
  EXPECT_EQ(BS()->CheckEvent(event), EFI_SUCCESS);
  ASSERT_EQ(BS()->InstallProtocolInterface(&second, &kProtocolA, EFI_NATIVE_INTERFACE, &interfaceB_), EFI_SUCCESS);

  size = 0;
  EXPECT_EQ(BS()->LocateHandle(ByRegisterNotify, nullptr, registration, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof(EFI_HANDLE));  // one at a time
  ASSERT_EQ(BS()->LocateHandle(ByRegisterNotify, nullptr, registration, &size, &got), EFI_SUCCESS);
  EXPECT_EQ(got, first);
  void *interface = nullptr;
  ASSERT_EQ(BS()->LocateProtocol(&kProtocolA, registration, &interface), EFI_SUCCESS);
  EXPECT_EQ(interface, &interfaceB_);
  size = sizeof got;
  EXPECT_EQ(BS()->LocateHandle(ByRegisterNotify, nullptr, registration, &size, &got), EFI_NOT_FOUND);

  // A reinstall is news too.
  ASSERT_EQ(BS()->ReinstallProtocolInterface(first, &kProtocolA, &interfaceA_, &interfaceC_), EFI_SUCCESS);
  EXPECT_EQ(BS()->CheckEvent(event), EFI_SUCCESS);
  EFI_HANDLE *buffer = nullptr;
  UINTN count = 0;
  ASSERT_EQ(BS()->LocateHandleBuffer(ByRegisterNotify, nullptr, registration, &count, &buffer), EFI_SUCCESS);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(buffer[0], first);
  BS()->FreePool(buffer);

  EXPECT_EQ(Machine().ProtocolNotifications(), 1u);
  BS()->CloseEvent(event);
  EXPECT_EQ(Machine().ProtocolNotifications(), 0u);
}

TEST_F(Protocols, LocateHandleSizesAndOrders) {
  EFI_HANDLE first = nullptr, second = nullptr;
  BS()->InstallProtocolInterface(&first, &kProtocolA, EFI_NATIVE_INTERFACE, &interfaceA_);
  BS()->InstallProtocolInterface(&second, &kProtocolA, EFI_NATIVE_INTERFACE, &interfaceB_);
  UINTN size = sizeof(EFI_HANDLE);
  EFI_HANDLE handles[2] = {};
  EXPECT_EQ(BS()->LocateHandle(ByProtocol, &kProtocolA, nullptr, &size, handles), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 2 * sizeof(EFI_HANDLE));
  ASSERT_EQ(BS()->LocateHandle(ByProtocol, &kProtocolA, nullptr, &size, handles), EFI_SUCCESS);
  EXPECT_THAT(handles, ElementsAre(first, second));
  EXPECT_EQ(BS()->LocateHandle(ByProtocol, &kProtocolB, nullptr, &size, handles), EFI_NOT_FOUND);
  void *interface = nullptr;
  ASSERT_EQ(BS()->LocateProtocol(&kProtocolA, nullptr, &interface), EFI_SUCCESS);
  EXPECT_EQ(interface, &interfaceA_);
  EXPECT_EQ(BS()->LocateProtocol(&kProtocolB, nullptr, &interface), EFI_NOT_FOUND);
  EXPECT_EQ(interface, nullptr);

  EFI_GUID **guids = nullptr;
  UINTN count = 0;
  ASSERT_EQ(BS()->ProtocolsPerHandle(second, &guids, &count), EFI_SUCCESS);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(*guids[0], kProtocolA);
  BS()->FreePool(guids);
}

#pragma pack(push, 1)
struct PciPath {
  EFI_DEVICE_PATH_PROTOCOL Root;  // ACPI node
  UINT32 Hid;
  UINT32 Uid;
  EFI_DEVICE_PATH_PROTOCOL Pci;
  UINT8 Function;
  UINT8 Device;
  EFI_DEVICE_PATH_PROTOCOL End;
};
#pragma pack(pop)

TEST_F(Protocols, LocateDevicePathPicksTheLongestPrefix) {
  const PciPath root{
      {ACPI_DEVICE_PATH, 1, {12, 0}}, 0x0A0341D0, 0, {END_DEVICE_PATH_TYPE, 0xFF, {4, 0}}, 0, 0, {0, 0, {0, 0}}};
  const PciPath device{
      {ACPI_DEVICE_PATH, 1, {12, 0}},      0x0A0341D0, 0, {HARDWARE_DEVICE_PATH, HW_PCI_DP, {6, 0}}, 0, 2,
      {END_DEVICE_PATH_TYPE, 0xFF, {4, 0}}};
  PciPath other = device;
  other.Device = 3;
  EFI_HANDLE rootHandle = nullptr, deviceHandle = nullptr;
  ASSERT_EQ(BS()->InstallMultipleProtocolInterfaces(&rootHandle, &gEfiDevicePathProtocolGuid, &root, &kProtocolA,
                                                    &interfaceA_, nullptr),
            EFI_SUCCESS);
  ASSERT_EQ(BS()->InstallMultipleProtocolInterfaces(&deviceHandle, &gEfiDevicePathProtocolGuid, &device, &kProtocolA,
                                                    &interfaceB_, nullptr),
            EFI_SUCCESS);
  // A second handle with the same device path is refused.
  EFI_HANDLE again = nullptr;
  EXPECT_EQ(BS()->InstallMultipleProtocolInterfaces(&again, &gEfiDevicePathProtocolGuid, &device, nullptr),
            EFI_ALREADY_STARTED);

  auto *path = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(&other);
  EFI_HANDLE found = nullptr;
  ASSERT_EQ(BS()->LocateDevicePath(&kProtocolA, &path, &found), EFI_SUCCESS);
  EXPECT_EQ(found, rootHandle);
  EXPECT_EQ(reinterpret_cast<UINT8 *>(path), reinterpret_cast<UINT8 *>(&other) + 12);

  path = const_cast<EFI_DEVICE_PATH_PROTOCOL *>(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(&device));
  ASSERT_EQ(BS()->LocateDevicePath(&kProtocolA, &path, &found), EFI_SUCCESS);
  EXPECT_EQ(found, deviceHandle);
  EXPECT_EQ(path->Type, END_DEVICE_PATH_TYPE);
  EXPECT_EQ(BS()->LocateDevicePath(&kProtocolB, &path, &found), EFI_NOT_FOUND);
}

// --- Faults and counters ----------------------------------------------

TEST_F(BootServices, InjectedFaultsHitTheChosenCall) {
  Machine().Inject({"AllocatePool", 2, EFI_OUT_OF_RESOURCES});
  void *a = nullptr, *b = nullptr, *c = nullptr;
  EXPECT_EQ(BS()->AllocatePool(EfiBootServicesData, 4, &a), EFI_SUCCESS);
  EXPECT_EQ(BS()->AllocatePool(EfiBootServicesData, 4, &b), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(BS()->AllocatePool(EfiBootServicesData, 4, &c), EFI_SUCCESS);
  EXPECT_EQ(Machine().Calls("AllocatePool"), 3u);
  BS()->FreePool(a);
  BS()->FreePool(c);

  // Tied to a protocol: other installs neither fail nor count.
  Machine().Inject({"InstallProtocolInterface", 0, EFI_DEVICE_ERROR, &kProtocolB});
  EFI_HANDLE handle = nullptr;
  int interface = 0;
  EXPECT_EQ(BS()->InstallProtocolInterface(&handle, &kProtocolA, EFI_NATIVE_INTERFACE, &interface), EFI_SUCCESS);
  EXPECT_EQ(BS()->InstallProtocolInterface(&handle, &kProtocolB, EFI_NATIVE_INTERFACE, &interface), EFI_DEVICE_ERROR);
  EXPECT_EQ(BS()->InstallMultipleProtocolInterfaces(&handle, &kProtocolB, &interface, nullptr), EFI_SUCCESS);
  EXPECT_EQ(BS()->InstallProtocolInterface(&handle, &kProtocolB, EFI_NATIVE_INTERFACE, &interface), EFI_DEVICE_ERROR);
  Machine().ClearFaults();
  EXPECT_EQ(BS()->LocateProtocol(&kProtocolB, nullptr, reinterpret_cast<void **>(&a)), EFI_SUCCESS);
}

TEST_F(BootServices, Crc32MatchesTheStandardCheckValue) {
  UINT32 crc = 0;
  ASSERT_EQ(BS()->CalculateCrc32("123456789", 9, &crc), EFI_SUCCESS);
  EXPECT_EQ(crc, 0xCBF43926u);
  // The tables carry valid CRCs over their headers.
  EFI_SYSTEM_TABLE copy = *ST();
  copy.Hdr.CRC32 = 0;
  ASSERT_EQ(BS()->CalculateCrc32(&copy, sizeof copy, &crc), EFI_SUCCESS);
  EXPECT_EQ(crc, ST()->Hdr.CRC32);
}

TEST_F(BootServices, ConfigurationTableStaysInStepWithTheSystemTable) {
  constexpr EFI_GUID kTable = {0x01020304, 0x0506, 0x0708, {1, 1, 1, 1, 1, 1, 1, 1}};
  int first = 0, second = 0;
  const UINTN base = ST()->NumberOfTableEntries;
  ASSERT_EQ(BS()->InstallConfigurationTable(&kTable, &first), EFI_SUCCESS);
  ASSERT_EQ(BS()->InstallConfigurationTable(&kTable, &second), EFI_SUCCESS);
  ASSERT_EQ(ST()->NumberOfTableEntries, base + 1);
  EXPECT_EQ(ST()->ConfigurationTable[base].VendorTable, &second);
  ASSERT_EQ(BS()->InstallConfigurationTable(&kTable, nullptr), EFI_SUCCESS);
  EXPECT_EQ(ST()->NumberOfTableEntries, base);
  EXPECT_EQ(BS()->InstallConfigurationTable(&kTable, nullptr), EFI_NOT_FOUND);
}

// --- Images ------------------------------------------------------------

constexpr EFI_GUID kImageFile = {0x5A5A5A5A, 0x1111, 0x2222, {3, 3, 3, 3, 3, 3, 3, 3}};

EFI_STATUS EFIAPI ExitingImage(EFI_HANDLE image, EFI_SYSTEM_TABLE *st) {
  CHAR16 *data = nullptr;
  st->BootServices->AllocatePool(EfiBootServicesData, 4, reinterpret_cast<void **>(&data));
  data[0] = u'o';
  data[1] = 0;
  st->BootServices->Exit(image, EFI_ABORTED, 4, data);
  return EFI_SUCCESS;  // not reached
}

EFI_STATUS EFIAPI ResettingImage(EFI_HANDLE, EFI_SYSTEM_TABLE *st) {
  st->RuntimeServices->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;  // not reached
}

TEST_F(BootServices, ImageExitEndsStartImageWithItsStatusAndData) {
  Machine().RegisterImageEntry(kImageFile, ExitingImage);
  EFI_HANDLE source = Machine().CreateImageHandle(nullptr, kImageFile);
  auto *loaded = static_cast<EFI_LOADED_IMAGE_PROTOCOL *>(Machine().Interface(source, gEfiLoadedImageProtocolGuid));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->FilePath->Type, MEDIA_DEVICE_PATH);
  EXPECT_EQ(loaded->FilePath->SubType, MEDIA_PIWG_FW_FILE_DP);

  EFI_HANDLE image = nullptr;
  ASSERT_EQ(BS()->LoadImage(FALSE, Machine().FirmwareImage(), loaded->FilePath, nullptr, 0, &image), EFI_SUCCESS);
  UINTN size = 0;
  CHAR16 *data = nullptr;
  EXPECT_EQ(BS()->StartImage(image, &size, &data), EFI_ABORTED);
  EXPECT_EQ(size, 4u);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], u'o');
  BS()->FreePool(data);
  EXPECT_EQ(Machine().Interface(image, gEfiLoadedImageProtocolGuid), nullptr);  // unloaded after failing
}

TEST_F(BootServices, ResetInsideAnImageEndsItAndIsRecorded) {
  EFI_HANDLE image = Machine().CreateImageHandle(nullptr, kImageFile);
  EXPECT_EQ(Machine().StartImage(image, ResettingImage), EFI_ABORTED);
  ASSERT_TRUE(Machine().ResetRequested());
  EXPECT_EQ(Machine().LastReset()->Type, EfiResetWarm);
  EXPECT_THROW(RT()->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr), sim::ResetRequest);
}

TEST_F(BootServices, ServicesAboveTheirTplAreViolations) {
  const EFI_TPL old = BS()->RaiseTPL(TPL_HIGH_LEVEL);
  void *block = nullptr;
  BS()->AllocatePool(EfiBootServicesData, 1, &block);
  BS()->RestoreTPL(old);
  BS()->FreePool(block);
  EXPECT_THAT(TakeViolations(), ElementsAre(HasSubstr("AllocatePool called at TPL 31")));
}

}  // namespace
