// The two directions between the browser's cached copy of a buffer store
// and the configuration text a driver's callback reads and writes through
// BrowserCallback: OFFSET, WIDTH and VALUE blocks without the routing
// header.
#pragma once

#include "platform/uefi/types.h"

struct VariableInfo;

// The whole copy (size bytes) as "OFFSET=0&WIDTH=<size>&VALUE=<hex>", the
// text the routing's BlockToConfig makes for the request header +
// "&OFFSET=0&WIDTH=<size>". A pool string.
EFI_STATUS ConfigFromCachedBlock(const UINT8 *bytes, UINT64 size, const CHAR16 *header, CHAR16 **config);

// Puts every OFFSET/WIDTH/VALUE block of config into bytes (size bytes),
// each at its own offset; bytes no block names keep their value. Routing
// elements (GUID, NAME, PATH) before the first block are passed over.
// Nothing changes unless every block is well formed and lies within size:
// EFI_INVALID_PARAMETER otherwise.
EFI_STATUS ConfigToCachedBlock(UINT8 *bytes, UINT64 size, const CHAR16 *config);
