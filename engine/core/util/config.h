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
extern EFI_HII_CONFIG_ACCESS_PROTOCOL gVariableConfigAccess;

// Decoding of the GUID=, NAME= and PATH= elements of a configuration header.
bool ConfigHexToGuid(const CHAR16 *hex, EFI_GUID *guid);
EFI_STATUS ConfigPathToHandle(const UINT8 *path, UINTN size, EFI_HANDLE *handle);
