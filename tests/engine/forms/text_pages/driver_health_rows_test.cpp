// Choosing a Driver Health row on a text-mode page: a driver's row lists
// that driver's controllers and publishes their count, a controller's row
// carries out what the controller's health asks for.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/post_manager_protocol.h"
#include "engine/core/setup_data.h"
#include "engine/forms/driver_health/driver_health_list.h"
#include "engine/forms/special/special_variables.h"
#include "tests/engine/forms/text_pages/text_pages_test.h"
#include "tests/forms/questions/form_engine_test.h"
#include "tests/forms/special/one_special_variable.h"

namespace {

using forms::Expr;
using forms::NumericSize;

constexpr UINT16 kShown = 0x300;  // the u16 the row's condition tests
constexpr UINT16 kRow = 0x301;
constexpr UINT16 kEntry = 0;  // the first driver, or the first controller of the list
constexpr UINT16 kNotTheEntry = 9;

// One driver that manages one controller, which needs a repair until it
// has had one.
struct RepairableDriver {
  EFI_DRIVER_HEALTH_PROTOCOL Health{GetHealthStatus, Repair};
  EFI_HANDLE Controller = nullptr;
  EFI_DRIVER_HEALTH_STATUS State = EfiDriverHealthStatusRepairRequired;
  int Repairs = 0;

  static RepairableDriver &Of(EFI_DRIVER_HEALTH_PROTOCOL *health) {
    return *reinterpret_cast<RepairableDriver *>(reinterpret_cast<UINT8 *>(health) -
                                                 offsetof(RepairableDriver, Health));
  }
  static EFI_STATUS EFIAPI GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL *This, EFI_HANDLE controller, EFI_HANDLE child,
                                           EFI_DRIVER_HEALTH_STATUS *status, EFI_DRIVER_HEALTH_HII_MESSAGE **messages,
                                           EFI_HII_HANDLE *form) {
    RepairableDriver &d = Of(This);
    if (messages != nullptr) *messages = nullptr;
    if (form != nullptr) *form = nullptr;
    if (controller == nullptr) {
      *status = EfiDriverHealthStatusHealthy;
      return EFI_SUCCESS;
    }
    if (controller != d.Controller || child != nullptr) return EFI_UNSUPPORTED;
    *status = d.State;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Repair(EFI_DRIVER_HEALTH_PROTOCOL *This, EFI_HANDLE controller, EFI_HANDLE child,
                                  EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
    RepairableDriver &d = Of(This);
    if (controller != d.Controller || child != nullptr) return EFI_UNSUPPORTED;
    ++d.Repairs;
    d.State = EfiDriverHealthStatusHealthy;
    return EFI_SUCCESS;
  }
};

class DriverHealthRows : public TextPagesTest<FormEngineTest> {
 protected:
  void SetUp() override {
    TextPagesTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Driver Health"));
    form.Numeric({.Prompt = strings_.Add(u"Shown"), .Id = kShown, .VarStore = 1, .VarOffset = 0}, NumericSize::U16, 0,
                 99, 1);
    form.SuppressIf(Expr::IdEquals(kShown, kEntry),
                    [&] { form.Ref({.Prompt = strings_.Add(u"Storage Driver"), .Id = kRow}, 2); });
    formSet.AddForm(2, strings_.Add(u"Devices")).Subtitle(strings_.Add(u"Devices of the driver"));
    std::vector<UINT8> store(16, 0);
    store[0] = kNotTheEntry;
    Store(store);
    Load(formSet);
    EFI_HANDLE engine = nullptr;
    ASSERT_EQ(
        BS()->InstallProtocolInterface(&engine, &gPostManagerProtocolGuid, EFI_NATIVE_INTERFACE, &gPostManagerProtocol),
        EFI_SUCCESS);
    static UINT8 mark = 0;
    ASSERT_EQ(BS()->InstallProtocolInterface(&driver_.Controller, &kMarkGuid, EFI_NATIVE_INTERFACE, &mark),
              EFI_SUCCESS);
    EFI_HANDLE driver = nullptr;
    ASSERT_EQ(
        BS()->InstallProtocolInterface(&driver, &gEfiDriverHealthProtocolGuid, EFI_NATIVE_INTERFACE, &driver_.Health),
        EFI_SUCCESS);
  }
  void TearDown() override {
    FreeDriverHealthList();
    gDriverHealthProtocol = nullptr;
    gDriverHealthDriverHandle = nullptr;
    special_test::ForgetSetupData();
    TextPagesTest::TearDown();
  }

  // The row's store as the special variable of a Driver Health record.
  void NameStore(SpecialKind kind, SpecialAction action) {
    const SpecialVariableRecord record{
        kStoreGuid, static_cast<UINT16>(kind), special_flags::kAction, static_cast<UINT16>(action), 0, {}};
    special_test::UseSpecialVariable(records_, record);
  }
  void ChooseRow() {
    FrameObject &frame = *gApplication->CurrentPage()->Frame(FrameType::Controls);
    ASSERT_TRUE(frame.FocusQuestion(kRow));
    Press({kEnterKey});
  }
  std::vector<UINT8> PublishedCount() {
    return UtilMachineTest::Stored(u"DrvHealthCtrlCnt", kDriverHealthControllerCountGuid);
  }

  static constexpr EFI_GUID kMarkGuid = {0x4B7A2C19, 0x0E5D, 0x4F83, {0xA1, 0x6C, 0x2D, 0x90, 0x3E, 0x75, 0xB8, 0x14}};
  RepairableDriver driver_;
  std::vector<UINT8> records_;
};

TEST_F(DriverHealthRows, ADriverRowListsItsControllersAndAControllerRowRepairsIt) {
  const UINT32 page = Control(kRow)->PageIndex;
  StartApplication(page);
  NameStore(SpecialKind::DriverHealthDrivers, SpecialAction::DriverHealthList);
  ChooseRow();
  EXPECT_NE(gApplication->CurrentPageIndex(), page) << "the row leads to the driver's devices";
  const std::vector<UINT8> one = {1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(PublishedCount(), one);
  ASSERT_NE(gDriverHealthList, nullptr);
  EXPECT_EQ(gDriverHealthList->ControllerHandle, driver_.Controller);
  EXPECT_EQ(driver_.Repairs, 0) << "listing repairs nothing";

  Press({kEscKey});
  ASSERT_EQ(gApplication->CurrentPageIndex(), page);
  NameStore(SpecialKind::DriverHealthControllers, SpecialAction::DriverHealthRepair);
  ChooseRow();
  EXPECT_EQ(driver_.Repairs, 1);
  EXPECT_EQ(driver_.State, EfiDriverHealthStatusHealthy);
}

}  // namespace
