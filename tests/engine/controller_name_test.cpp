// Controller names from the drivers that manage a controller: which
// openers are asked, in which languages, and that the Disk I/O opener is
// passed over.
#include "engine/forms/controller_name.h"

#include <set>
#include <string>

#include "platform/uefi/protocols/misc.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr EFI_GUID kBusProtocol = {0x6A1F2B3C, 0x4D5E, 0x4F60, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8}};

// A driver's component-name answer: its name in the languages it accepts.
struct NamingDriver {
  EFI_COMPONENT_NAME2_PROTOCOL Protocol{};  // first: the member calls find the rest
  std::set<std::string> Languages;
  std::u16string ControllerName;
  std::u16string ChildName;
  std::vector<std::string> Asked;
  EFI_HANDLE Image = nullptr;
};

EFI_STATUS EFIAPI NameOf(EFI_COMPONENT_NAME2_PROTOCOL *self, EFI_HANDLE, EFI_HANDLE child, const CHAR8 *language,
                         CHAR16 **name) {
  auto &driver = *reinterpret_cast<NamingDriver *>(self);
  driver.Asked.emplace_back(language);
  if (driver.Languages.count(language) == 0) return EFI_UNSUPPORTED;
  *name = const_cast<CHAR16 *>(child != nullptr ? driver.ChildName.c_str() : driver.ControllerName.c_str());
  return EFI_SUCCESS;
}

class ControllerName : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_EQ(BS()->InstallProtocolInterface(&controller_, &kBusProtocol, EFI_NATIVE_INTERFACE, &bus_), EFI_SUCCESS);
    ASSERT_EQ(BS()->InstallProtocolInterface(&child_, &kBusProtocol, EFI_NATIVE_INTERFACE, &bus_), EFI_SUCCESS);
  }
  // Installs the driver's component name (version 2 or 1) on an image
  // handle of its own.
  void Install(NamingDriver &driver, const EFI_GUID &componentName) {
    driver.Protocol.GetControllerName = NameOf;
    ASSERT_EQ(BS()->InstallProtocolInterface(&driver.Image, &componentName, EFI_NATIVE_INTERFACE, &driver.Protocol),
              EFI_SUCCESS);
  }
  void Open(const NamingDriver &driver, const EFI_GUID &protocol, UINT32 attributes, EFI_HANDLE forChild = nullptr) {
    void *interface = nullptr;
    ASSERT_EQ(BS()->OpenProtocol(controller_, &protocol, &interface, driver.Image,
                                 forChild != nullptr ? forChild : controller_, attributes),
              EFI_SUCCESS);
  }

  EFI_HANDLE controller_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  UINT8 bus_ = 0;
  UINT8 disk_ = 0;
};

TEST_F(ControllerName, DriverIsAskedInItsLanguages) {
  struct Case {
    const EFI_GUID *Protocol;
    std::set<std::string> Accepted;
    bool Named;
    std::vector<std::string> Asked;
  } cases[] = {
      {&gEfiComponentName2ProtocolGuid, {"en-US", "en"}, true, {"en-US"}},
      {&gEfiComponentName2ProtocolGuid, {"en"}, true, {"en-US", "en"}},
      {&gEfiComponentName2ProtocolGuid, {"eng", "fr-FR"}, false, {"en-US", "en"}},
      {&gEfiComponentNameProtocolGuid, {"eng"}, true, {"eng"}},
      {&gEfiComponentNameProtocolGuid, {"en-US", "en"}, false, {"eng"}},
  };
  for (const Case &c : cases) {
    NamingDriver driver;
    driver.Languages = c.Accepted;
    driver.ControllerName = u"SATA Controller";
    Install(driver, *c.Protocol);
    Open(driver, kBusProtocol, EFI_OPEN_PROTOCOL_BY_DRIVER);
    CHAR16 *name = nullptr;
    EXPECT_EQ(GetControllerName(controller_, nullptr, &name, nullptr), c.Named);
    if (c.Named) EXPECT_EQ(name, driver.ControllerName.c_str()) << "the driver's own text";
    EXPECT_EQ(driver.Asked, c.Asked);
    ASSERT_EQ(BS()->CloseProtocol(controller_, &kBusProtocol, driver.Image, controller_), EFI_SUCCESS);
    ASSERT_EQ(BS()->UninstallProtocolInterface(driver.Image, c.Protocol, &driver.Protocol), EFI_SUCCESS);
  }
}

TEST_F(ControllerName, ChildIsNamedByTheDriverThatOpenedForIt) {
  NamingDriver driver;
  driver.Languages = {"en-US"};
  driver.ControllerName = u"Bus";
  driver.ChildName = u"Port 3";
  Install(driver, gEfiComponentName2ProtocolGuid);
  Open(driver, kBusProtocol, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER, child_);
  CHAR16 *name = nullptr;
  UINT8 childFound = 0;
  ASSERT_TRUE(GetControllerName(controller_, child_, &name, &childFound));
  EXPECT_EQ(std::u16string(name), u"Port 3");
  EXPECT_EQ(childFound, 1);
  // An opener for a child is no manager of the controller itself.
  EXPECT_FALSE(GetControllerName(controller_, nullptr, &name, nullptr));
}

TEST_F(ControllerName, DiskIoOpenerIsPassedOver) {
  NamingDriver fileSystem;
  fileSystem.Languages = {"en-US"};
  fileSystem.ControllerName = u"FAT File System";
  Install(fileSystem, gEfiComponentName2ProtocolGuid);
  ASSERT_EQ(BS()->InstallProtocolInterface(&controller_, &gEfiDiskIoProtocolGuid, EFI_NATIVE_INTERFACE, &disk_),
            EFI_SUCCESS);
  Open(fileSystem, gEfiDiskIoProtocolGuid, EFI_OPEN_PROTOCOL_BY_DRIVER);
  CHAR16 *name = nullptr;
  EXPECT_FALSE(GetControllerName(controller_, nullptr, &name, nullptr));
  EXPECT_TRUE(fileSystem.Asked.empty());

  NamingDriver disk;
  disk.Languages = {"en"};
  disk.ControllerName = u"NVMe Disk";
  Install(disk, gEfiComponentName2ProtocolGuid);
  Open(disk, kBusProtocol, EFI_OPEN_PROTOCOL_BY_DRIVER);
  ASSERT_TRUE(GetControllerName(controller_, nullptr, &name, nullptr));
  EXPECT_EQ(std::u16string(name), u"NVMe Disk");
  EXPECT_TRUE(fileSystem.Asked.empty());
}

}  // namespace
