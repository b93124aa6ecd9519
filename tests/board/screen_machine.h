// A screen and a keyboard on the simulated machine as the setup's pages find
// them, with the engine's strings in the HII database, for the board tests
// that drive a page and its dialogs.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/setup_engine_entry.h"
#include "platform/uefi/protocols/console.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/firmware/machine.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/screen.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/setup_node.h"

class ScreenMachine {
 public:
  static constexpr UINT32 kWidth = 1024;
  static constexpr UINT32 kHeight = 768;

  // The keyboard is input: its polls answer the test's dialogs. The page
  // shown before the test's is Before.
  void Attach(sim::Machine &machine, EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *input) {
    machine.AttachTextInput();
    machine.AttachGraphicsOutput(kWidth, kHeight);
    ASSERT_EQ(machine.BootServices()->LocateProtocol(&gEfiGraphicsOutputProtocolGuid, nullptr,
                                                     reinterpret_cast<void **>(&Gop)),
              EFI_SUCCESS);
    GetScreen()->Attach(Gop, kWidth, kHeight);
    gEngineHiiHandle = hii_packages::Register(machine.BootServices(), hii_packages::ReadFile(FOYER_ENGINE_HPK));
    ASSERT_NE(gEngineHiiHandle, nullptr);
    GetEventLoop()->KeyCode = nullptr;
    GetEventLoop()->TextInputEx = input;
    gCurrentFormPageNode = &Before;
    gLastShownPageNode = &Before;
  }
  static void Detach() { GetScreen()->Attach(nullptr, 0, 0); }

  EFI_GRAPHICS_OUTPUT_PROTOCOL *Gop = nullptr;
  SetupNode Before{};
};
