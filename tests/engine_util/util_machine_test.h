// A powered-on simulated machine whose tables the utility library uses, as
// the image entry would have recorded them.
#pragma once

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"

class UtilMachineTest : public FirmwareTest {
 protected:
  void SetUp() override {
    gImageHandle = nullptr;
    gST = ST();
    gBS = BS();
    gRT = RT();
  }

  std::vector<UINT8> Stored(std::u16string_view name, const EFI_GUID &guid) {
    const sim::StoredVariable *variable = Machine().GetStore()->Find(name, guid);
    return variable != nullptr ? variable->Data : std::vector<UINT8>{};
  }
};
