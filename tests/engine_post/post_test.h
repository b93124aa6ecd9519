// A powered-on machine with a text and graphics console, a key-code
// service over its keyboard and the engine's strings, for the POST screen,
// the post manager and the password tests.
#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/console_notify.h"
#include "engine/core/engine_setup_variable.h"
#include "engine/core/post_state.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/post_message_area.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_measure.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"

// Builds a simulated machine and points the engine's global pointers at it, so tests can call
// engine code as if it ran on real firmware. Setup goes in order: table pointers and consoles,
// graphics output, key service, HII strings, then the text buffers. Typed keys enter the machine's
// console, and engine code takes them out through the key-code protocol, whose ReadKey reads the
// console's extended input. Teardown releases the buffers and clears the handles before the base
// class finishes.
class PostTest : public FirmwareTest {
 protected:
  void SetUp() override {
    gST = ST();
    gBS = BS();
    gRT = RT();
    gImageHandle = Machine().FirmwareImage();
    Machine().AttachTextOutput();
    Machine().AttachTextInput();
    gopHandle_ = Machine().AttachGraphicsOutput(1024, 768);
    ASSERT_EQ(BS()->HandleProtocol(gopHandle_, &gEfiGraphicsOutputProtocolGuid, reinterpret_cast<void **>(&gGop)),
              EFI_SUCCESS);
    InstallKeyCode();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    // The string package is read at run time from the path in FOYER_ENGINE_HPK. A file that can't
    // be opened leaves hpk_ empty, which the assertion catches before the bytes are cast to a
    // package list header.
    std::ifstream in(FOYER_ENGINE_HPK, std::ios::binary);
    hpk_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(hpk_.empty());
    ASSERT_EQ(gHiiDatabase->NewPackageList(gHiiDatabase, reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER *>(hpk_.data()),
                                           nullptr, &gEngineHiiHandle),
              EFI_SUCCESS);
    gScreenColumns = 80;
    gScreenRows = 25;
    gTextScreen = static_cast<TextScreenBuffer *>(AllocateZeroPool(sizeof(TextScreenBuffer)));
    gTextScreenShadow = static_cast<TextScreenBuffer *>(AllocateZeroPool(sizeof(TextScreenBuffer)));
    ClearTextScreenBuffer(*gTextScreen);
    // Both bounds hold kNoDirtyRow, so a test starts with no row waiting to be drawn.
    gDirtyRowFirst = kNoDirtyRow;
    gDirtyRowLast = kNoDirtyRow;
    gPostMessageArea = {};
  }
  void TearDown() override {
    FreePoolAndNull(gTextScreen);
    FreePoolAndNull(gTextScreenShadow);
    FreeGlyphWidthTable();
    // These globals outlive the fixture, so they are cleared to keep handles of this machine from
    // reaching the next test.
    gEngineHiiHandle = nullptr;
    gGop = nullptr;
    FirmwareTest::TearDown();
  }

  void StoreEngineVariable(const EngineSetupVariable &value) {
    const UINT32 attributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
    ASSERT_EQ(RT()->SetVariable(kEngineSetupVariableName, &kEngineSetupVariableGuid, attributes, sizeof(value),
                                const_cast<EngineSetupVariable *>(&value)),
              EFI_SUCCESS);
  }
  void Type(const std::u16string &text) {
    for (CHAR16 c : text) Machine().TypeKey(0, c);
  }
  // Enter is a character with scan code 0, while Esc is a scan code with character 0.
  void PressEnter() { Machine().TypeKey(0, u'\r'); }
  void PressEsc() { Machine().TypeKey(SCAN_ESC, 0); }

  // The 0x00RRGGBB pixel of the screen.
  UINT32 Pixel(UINTN x, UINTN y) { return Machine().Screen()[y * Machine().ScreenWidth() + x]; }

 private:
  // The firmware core's key reads, over the console's extended input.
  static EFI_STATUS EFIAPI ReadKey(CORE_KEY_CODE_PROTOCOL *self, KeyRecord *key) {
    // The caller passes the address of Adapter::Protocol. As that is the first member, the same
    // address is the Adapter, and Owner leads back to the fixture.
    auto *input = static_cast<PostTest *>(reinterpret_cast<Adapter *>(self)->Owner)->inputEx_;
    EFI_KEY_DATA data{};
    const EFI_STATUS status = input->ReadKeyStrokeEx(input, &data);
    // With no key waiting the error goes straight back and the caller's record is left untouched.
    if (EFI_ERROR(status)) return status;
    *key = {};
    key->ScanCode = data.Key.ScanCode;
    key->UnicodeChar = data.Key.UnicodeChar;
    key->ShiftState = data.KeyState.KeyShiftState;
    key->ToggleState = data.KeyState.KeyToggleState;
    return EFI_SUCCESS;
  }
  void InstallKeyCode() {
    ASSERT_EQ(BS()->HandleProtocol(ST()->ConsoleInHandle, &gEfiSimpleTextInputExProtocolGuid,
                                   reinterpret_cast<void **>(&inputEx_)),
              EFI_SUCCESS);
    adapter_.Protocol.ReadKey = ReadKey;
    adapter_.Protocol.WaitForKey = inputEx_->WaitForKeyEx;
    adapter_.Owner = this;
    // A handle that is not null makes the call add the protocol to the existing console handle
    // instead of creating a new one.
    EFI_HANDLE handle = ST()->ConsoleInHandle;
    ASSERT_EQ(
        BS()->InstallProtocolInterface(&handle, &gCoreKeyCodeProtocolGuid, EFI_NATIVE_INTERFACE, &adapter_.Protocol),
        EFI_SUCCESS);
  }
  // Protocol has to stay the first member, because ReadKey casts its address back to Adapter.
  struct Adapter {
    CORE_KEY_CODE_PROTOCOL Protocol{};
    void *Owner = nullptr;
  };

  Adapter adapter_;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *inputEx_ = nullptr;
  EFI_HANDLE gopHandle_ = nullptr;
  std::vector<UINT8> hpk_;
};
