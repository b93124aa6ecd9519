// HII configuration strings, the variable-backed Config Access pair, and a
// whole-block write into the Form Browser's edit buffer.
#pragma once

#include "platform/uefi/protocols/hii.h"

EFI_STATUS HiiSetBrowserData(UINTN blockSize, const UINT8 *block, const EFI_GUID *variableGuid,
                             const CHAR16 *variableName);

EFI_STATUS EFIAPI VariableExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *self, const CHAR16 *request,
                                        EFI_STRING *progress, EFI_STRING *results);
EFI_STATUS EFIAPI VariableRouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *self, const CHAR16 *configuration,
                                      EFI_STRING *progress);
// Ready for a module that installs it; the engine installs it on no handle.
extern EFI_HII_CONFIG_ACCESS_PROTOCOL gVariableConfigAccess;

// The HII Config Routing protocol, located once; NULL when absent.
const EFI_HII_CONFIG_ROUTING_PROTOCOL *HiiConfigRouting();

// Names in a configuration header have at most this many characters.
inline constexpr UINTN kConfigNameLimit = 79;

// Decoding of the GUID=, NAME= and PATH= elements of a configuration header.
// Each takes the text right after the element's "=" and reads up to the
// next "&" or the end.
// 32 hex digits: the GUID's bytes in memory order, high nibble first.
bool ConfigHexToGuid(const CHAR16 *hex, EFI_GUID *guid);
// Four hex digits a character; name holds kConfigNameLimit + 1 characters.
bool ConfigHexToName(const CHAR16 *hex, CHAR16 *name);
// Hex digit pairs as a pool block of *size bytes; an odd final digit makes
// a byte of its own. NULL when a character is not a hex digit.
UINT8 *ConfigHexToBytes(const CHAR16 *hex, UINTN *size);
// The text after "&<name>" (name includes its "="), or NULL.
const CHAR16 *FindConfigElement(const CHAR16 *config, const CHAR16 *name);
// The handle whose device path a decoded PATH element names.
EFI_STATUS ConfigPathToHandle(const UINT8 *path, UINTN size, EFI_HANDLE *handle);
// Removes every "&VALUE=..." element in place, turning results text into
// a request of OFFSET and WIDTH pairs.
void StripConfigValues(CHAR16 *config);
