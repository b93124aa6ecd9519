// The simulated machine of the secure-erase tests: a screen, the engine's
// strings, a "Setup" variable with its SATA mode, and a reset-control
// port whose full reset stops the machine.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/secure_erase/secure_erase_page.h"
#include "resources/engine_strings.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/setup_node.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"

class SecureEraseFixture : public FirmwareTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // "Setup" with the SATA mode byte: 0 AHCI.
  void SetSataMode(UINT8 mode);
  // The text and the Ok's action code of the message pop-up shown last.
  static EngineString ShownText();
  static std::u16string ShownTitle();
  static UINT32 ShownCode();
  // Whether step ends in a reset through the reset-control port.
  static bool Resets(const std::function<void()> &step);

  SetupNode before_{};

 public:
  // The answer a message box with a loop of its own gets, and the boxes
  // answered so far.
  static UINT8 BoxAnswer;
  static std::vector<MessagePopupContent> BoxesAnswered;
};
