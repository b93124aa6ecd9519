// The drivers that publish Driver Health, counted in the order the handle
// database lists them, and the texts shared by their setup entries: the
// status names and the language a driver is asked to name things in.
#pragma once

#include <optional>

#include "platform/pool.h"
#include "platform/uefi/protocols/misc.h"

struct DriverHealthDriver {
  EFI_HANDLE Handle = nullptr;
  EFI_DRIVER_HEALTH_PROTOCOL *Protocol = nullptr;
};

// The n-th handle with Driver Health whose protocol can be opened; handles
// that refuse it are not counted.
std::optional<DriverHealthDriver> FindDriverHealthDriver(UINT16 n);
UINT16 CountDriverHealthDrivers();

// The text of a status, NULL for a value the status table does not know.
const CHAR16 *DriverHealthStatusText(UINT32 status);

// The first language of the driver's Component Name 2 list (the text before
// the first ';'), an empty text when the list cannot be copied.
PoolPtr<CHAR8> FirstSupportedLanguage(const EFI_COMPONENT_NAME2_PROTOCOL &names);

// "<name>     <status>" in a new pool text; NULL when out of memory.
CHAR16 *JoinNameAndStatus(const CHAR16 *name, const CHAR16 *status);
