// The fixture of the network client tests: a powered-on machine with one
// simulated adapter, and the product's view of the services recorded.
#pragma once

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/net/simulated_network.h"

class NetTest : public FirmwareTest {
 protected:
  NetTest() {
    // The driver's image handle: the agent of every protocol it opens.
    BS()->InstallProtocolInterface(&image_, &kImageMarkGuid, EFI_NATIVE_INTERFACE, &image_);
    // Each test powers on a machine of its own: record its tables afresh.
    gImageHandle = image_;
    gST = ST();
    gBS = BS();
    gRT = RT();
  }
  EFI_HANDLE Image() const { return image_; }
  sim::net::Adapter &Nic() { return adapter_; }
  bool Traced(std::string_view text) {
    for (const sim::DebugMessage &m : machine_.DebugMessages())
      if (m.Text.find(text) != std::string::npos) return true;
    return false;
  }

  static constexpr EFI_GUID kImageMarkGuid = {
      0x3C1E7A52, 0x88D4, 0x4B0F, {0x9A, 0x61, 0x2E, 0x47, 0xD0, 0x15, 0xB3, 0x6C}};
  EFI_HANDLE image_ = nullptr;
  sim::net::Adapter adapter_{machine_};
};
