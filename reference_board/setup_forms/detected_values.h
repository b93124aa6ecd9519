// The Main form's "Processor Type" and "Total Memory" values: the setup
// driver writes the processor's name and the memory fitted into their
// strings, in every language of the forms' package, once the board's
// processor-name and memory protocols are installed.
#pragma once

#include "platform/uefi/types.h"

namespace board::setup_forms {

// Fills each value now when its protocol is there, or when it arrives.
void FillDetectedValues(EFI_HII_HANDLE forms);

}  // namespace board::setup_forms
