// Driver Health repair of a boot device: which driver manages the device
// (a controller it opened by driver, a child it opened for), and what the
// health states before and after a repair give.
#include "engine/forms/device_repair.h"

#include <map>
#include <vector>

#include "platform/uefi/protocols/misc.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr EFI_GUID kBusProtocol = {0x5B1B31A1, 0x9562, 0x11D2, {0x8E, 0x3F, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

struct FakeHealth {
  EFI_DRIVER_HEALTH_PROTOCOL Protocol{};
  std::map<EFI_HANDLE, EFI_DRIVER_HEALTH_STATUS> States;
  EFI_STATUS RepairStatus = EFI_SUCCESS;
  EFI_DRIVER_HEALTH_STATUS AfterRepair = EfiDriverHealthStatusHealthy;
  std::vector<EFI_HANDLE> Asked;
  std::vector<EFI_HANDLE> Repaired;
};
FakeHealth *gHealth = nullptr;

EFI_STATUS EFIAPI FakeGetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL *, EFI_HANDLE controller, EFI_HANDLE,
                                      EFI_DRIVER_HEALTH_STATUS *status, EFI_DRIVER_HEALTH_HII_MESSAGE **,
                                      EFI_HII_HANDLE *) {
  gHealth->Asked.push_back(controller);
  auto found = gHealth->States.find(controller);
  if (found == gHealth->States.end()) return EFI_UNSUPPORTED;
  *status = found->second;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FakeRepair(EFI_DRIVER_HEALTH_PROTOCOL *, EFI_HANDLE controller, EFI_HANDLE,
                             EFI_DRIVER_HEALTH_REPAIR_NOTIFY notify) {
  EXPECT_EQ(notify, nullptr);
  gHealth->Repaired.push_back(controller);
  if (EFI_ERROR(gHealth->RepairStatus)) return gHealth->RepairStatus;
  gHealth->States[controller] = gHealth->AfterRepair;
  return EFI_SUCCESS;
}

// A hardware vendor node per device, the child's below its parent's.
std::vector<UINT8> Path(std::initializer_list<UINT8> ids) {
  std::vector<UINT8> bytes;
  for (UINT8 id : ids) {
    const UINT8 node[20] = {1, 4, 20, 0, id, 0x5A, 0x3C, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99};
    bytes.insert(bytes.end(), node, node + sizeof(node));
  }
  for (UINT8 b : {0x7F, 0xFF, 0x04, 0x00}) bytes.push_back(b);
  return bytes;
}

class DeviceRepair : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    health_.Protocol.GetHealthStatus = FakeGetHealthStatus;
    health_.Protocol.Repair = FakeRepair;
    gHealth = &health_;
    ASSERT_EQ(BS()->InstallProtocolInterface(&driver_, &gEfiDriverHealthProtocolGuid, EFI_NATIVE_INTERFACE,
                                             &health_.Protocol),
              EFI_SUCCESS);
    controller_ = Device(controllerPath_);
    child_ = Device(childPath_);
    stranger_ = Device(strangerPath_);
    ASSERT_EQ(BS()->InstallProtocolInterface(&controller_, &kBusProtocol, EFI_NATIVE_INTERFACE, &bus_), EFI_SUCCESS);
    void *interface = nullptr;
    // The driver manages the controller and made the child below it.
    ASSERT_EQ(
        BS()->OpenProtocol(controller_, &kBusProtocol, &interface, driver_, controller_, EFI_OPEN_PROTOCOL_BY_DRIVER),
        EFI_SUCCESS);
    ASSERT_EQ(BS()->OpenProtocol(controller_, &kBusProtocol, &interface, driver_, child_,
                                 EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER),
              EFI_SUCCESS);
  }

  EFI_HANDLE Device(std::vector<UINT8> &path) {
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(BS()->InstallProtocolInterface(&handle, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE, path.data()),
              EFI_SUCCESS);
    return handle;
  }
  const EFI_DEVICE_PATH_PROTOCOL *AsPath(std::vector<UINT8> &bytes) {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(bytes.data());
  }

  FakeHealth health_;
  UINT8 bus_ = 0;
  std::vector<UINT8> controllerPath_ = Path({1});
  std::vector<UINT8> childPath_ = Path({1, 2});
  std::vector<UINT8> strangerPath_ = Path({3});
  EFI_HANDLE driver_ = nullptr;
  EFI_HANDLE controller_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  EFI_HANDLE stranger_ = nullptr;
};

TEST_F(DeviceRepair, HealthBeforeAndAfterRepairDecides) {
  struct Case {
    const char *What;
    EFI_DRIVER_HEALTH_STATUS Before;
    EFI_STATUS RepairStatus;
    EFI_DRIVER_HEALTH_STATUS After;
    EFI_STATUS Expected;
    size_t Repairs;
  };
  const Case cases[] = {
      {"healthy", EfiDriverHealthStatusHealthy, EFI_SUCCESS, EfiDriverHealthStatusHealthy, EFI_SUCCESS, 0},
      {"repaired", EfiDriverHealthStatusRepairRequired, EFI_SUCCESS, EfiDriverHealthStatusHealthy, EFI_SUCCESS, 1},
      {"repair fails", EfiDriverHealthStatusRepairRequired, EFI_DEVICE_ERROR, EfiDriverHealthStatusHealthy,
       EFI_UNSUPPORTED, 1},
      {"still broken", EfiDriverHealthStatusRepairRequired, EFI_SUCCESS, EfiDriverHealthStatusFailed, EFI_UNSUPPORTED,
       1},
      {"failed, no repair asked", EfiDriverHealthStatusFailed, EFI_SUCCESS, EfiDriverHealthStatusHealthy,
       EFI_UNSUPPORTED, 0},
  };
  for (const Case &c : cases) {
    health_.States = {{controller_, c.Before}};
    health_.RepairStatus = c.RepairStatus;
    health_.AfterRepair = c.After;
    health_.Repaired.clear();
    EXPECT_EQ(RepairDeviceIfUnhealthy(AsPath(controllerPath_)), c.Expected) << c.What;
    EXPECT_EQ(health_.Repaired.size(), c.Repairs) << c.What;
  }
}

TEST_F(DeviceRepair, ChildTheDriverMadeIsRepaired) {
  health_.States = {{child_, EfiDriverHealthStatusRepairRequired}};
  EXPECT_EQ(RepairDeviceIfUnhealthy(AsPath(childPath_)), EFI_SUCCESS);
  EXPECT_EQ(health_.Repaired, std::vector<EFI_HANDLE>{child_});
}

TEST_F(DeviceRepair, DeviceNoHealthDriverManagesIsUnsupportedAndNotAsked) {
  health_.States = {{stranger_, EfiDriverHealthStatusHealthy}};
  EXPECT_EQ(RepairDeviceIfUnhealthy(AsPath(strangerPath_)), EFI_UNSUPPORTED);
  EXPECT_TRUE(health_.Asked.empty());
}

}  // namespace
