// Which boots open the flash tool: the flash-update and recovery boots in
// place of the setup pages, "EnterLumoUpdate" over them, any other boot
// the pages alone. The board's tool is reached through the setup content's
// default.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/graphical_setup.h"
#include "engine/core/util/platform_tables.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup_main/setup_content.h"
#include "ui/runtime/timing/deferred_call.h"

namespace {

constexpr EFI_GUID kEnterUpdateGuid = {0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};
constexpr UINT32 kNvBs = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;

std::string gOpened;

// Ends the run's loop at the end of its first turn; with Once, it lets
// itself go then.
class EndRun : public CDeferredCall {
 public:
  bool Once = false;
  void Run() override {
    GetEventLoop()->Quit = true;
    if (Once) Release();
  }
};

// Pages that only note that they were entered; the flash tool is the
// content's default, the board's.
class NotingPages : public CSetupContent {
 public:
  void EnterSetupPages() override {
    gOpened += "pages ";
    end_ = new EndRun();
    end_->Post();
  }
  void OnSetupEnded() override {
    if (end_ != nullptr) end_->Release();
    end_ = nullptr;
  }

 private:
  EndRun *end_ = nullptr;
};

class FlashEntry : public FirmwareTest {
 protected:
  void SetUp() override {
    Machine().AttachTextInput();
    RecordImageServices(nullptr, ST());
    Machine().AttachGraphicsOutput(1024, 768);
    Machine().AttachCorePointer();
    gBoardPages.EnterFlashTool = [] {
      gOpened += "tool ";
      // A tool-only run ends after its first turn too.
      auto *end = new EndRun();
      end->Once = true;
      end->Post();
    };
    gOpened.clear();
  }
  void TearDown() override {
    SetSetupContent(nullptr);
    gBoardPages.EnterFlashTool = nullptr;
    FirmwareTest::TearDown();
  }
  void BootIn(UINT32 mode) {
    hobs_.assign(64, 0);
    const EFI_HOB_GENERIC_HEADER handoff{EFI_HOB_TYPE_HANDOFF, 56, 0};
    std::memcpy(hobs_.data(), &handoff, sizeof(handoff));
    std::memcpy(hobs_.data() + 12, &mode, sizeof(mode));
    const EFI_HOB_GENERIC_HEADER end{EFI_HOB_TYPE_END_OF_HOB_LIST, 8, 0};
    std::memcpy(hobs_.data() + 56, &end, sizeof(end));
    ASSERT_EQ(BS()->InstallConfigurationTable(const_cast<EFI_GUID *>(&gEfiHobListGuid), hobs_.data()), EFI_SUCCESS);
  }
  std::vector<UINT8> hobs_;
};

TEST_F(FlashEntry, FlashBootsOpenTheToolInPlaceOfThePagesAndTheRequestOverThem) {
  struct Case {
    UINT32 Mode;
    UINT8 Request;
    const char *Opened;
  };
  const Case cases[] = {
      {18, 0, "tool "}, {32, 0, "tool "}, {0, 0, "pages "}, {17, 0, "pages "}, {0, 1, "pages tool "}, {0, 2, "pages "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.Mode << " request " << int(c.Request));
    gOpened.clear();
    BootIn(c.Mode);
    UINT8 request = c.Request;
    ASSERT_EQ(RT()->SetVariable(u"EnterLumoUpdate", &kEnterUpdateGuid, kNvBs, sizeof(request), &request), EFI_SUCCESS);
    NotingPages pages;
    SetSetupContent(&pages);
    LaunchGraphicalSetup();
    SetSetupContent(nullptr);
    EXPECT_EQ(gOpened, c.Opened);
  }
}

}  // namespace
