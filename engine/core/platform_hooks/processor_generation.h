// The two processor generations of this board whose platform settings need
// their own reset: told apart by the family and model bits of the extended
// signature and by the package type.
#pragma once

#include "platform/uefi/types.h"

enum class ProcessorGeneration : UINT8 { A, B };

bool ProcessorIs(ProcessorGeneration generation);
