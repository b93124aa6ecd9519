// A Config Access instance whose storage is the UEFI variable that the
// configuration header names.
#include "engine/core/util/config.h"

#include "engine/core/util/variables.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"

namespace {
constexpr CHAR16 kGuidElement[] = u"GUID=";
constexpr CHAR16 kNameElement[] = u"NAME=";
constexpr CHAR16 kPathElement[] = u"PATH=";
constexpr CHAR16 kOffsetElement[] = u"&OFFSET=";
constexpr CHAR16 kWholeBlockFormat[] = u"&OFFSET=0&WIDTH=%x";
constexpr UINTN kWholeBlockRoom = 32;  // characters for kWholeBlockFormat with any width
constexpr UINT32 kNewVariableAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
// A configuration's WIDTH may ask for any size; no variable storage holds
// more than this in one variable, so a larger block is refused before it
// is allocated.
constexpr UINTN kLargestVariableBlock = 64 * 1024;

bool StartsWith(const CHAR16 *text, const CHAR16 *prefix) { return StrnCmp(text, prefix, StrLen(prefix)) == 0; }

const CHAR16 *SkipElementValue(const CHAR16 *value) {
  while (*value != 0 && *value != u'&') ++value;
  return value;
}

struct VariableName {
  EFI_GUID Guid{};
  CHAR16 Name[kConfigNameLimit + 1]{};
};

bool DecodeVariableName(const CHAR16 *config, VariableName *variable) {
  if (!StartsWith(config, kGuidElement)) return false;
  if (!ConfigHexToGuid(config + StrLen(kGuidElement), &variable->Guid)) return false;
  return ConfigHexToName(FindConfigElement(config, kNameElement), variable->Name);
}

// The variable's bytes with room to grow; a missing variable is empty.
struct VariableBlock {
  PoolPtr<UINT8> Data;
  UINTN Size = 0;
  UINT32 Attributes = 0;
};

EFI_STATUS ReadBlock(const VariableName &variable, VariableBlock *block) {
  void *data = nullptr;
  const EFI_STATUS status = ReadVariableInto(variable.Name, &variable.Guid, &block->Attributes, &block->Size, &data);
  block->Data.reset(static_cast<UINT8 *>(data));
  if (status == EFI_NOT_FOUND) {
    block->Data.reset();
    block->Size = 0;
    block->Attributes = kNewVariableAttributes;
    return EFI_SUCCESS;
  }
  return status;
}

bool AsksForMore(EFI_STATUS status, const VariableBlock &block) {
  return status == EFI_DEVICE_ERROR || status == EFI_BUFFER_TOO_SMALL ||
         (status == EFI_INVALID_PARAMETER && !block.Data);
}

// Writes the configuration into the block, growing it (with its old bytes)
// for as long as the router reports a larger size.
EFI_STATUS ApplyConfiguration(const EFI_HII_CONFIG_ROUTING_PROTOCOL *routing, const CHAR16 *configuration,
                              VariableBlock *block, EFI_STRING *progress) {
  for (;;) {
    UINTN size = block->Size;
    const EFI_STATUS status = routing->ConfigToBlock(routing, configuration, block->Data.get(), &size, progress);
    if (!AsksForMore(status, *block) || size <= block->Size) return status;
    if (size > kLargestVariableBlock) return EFI_OUT_OF_RESOURCES;
    void *grown = ReallocatePoolCopy(block->Data.get(), block->Size, size);
    if (grown == nullptr) return EFI_OUT_OF_RESOURCES;
    block->Data.release();
    block->Data.reset(static_cast<UINT8 *>(grown));
    block->Size = size;
  }
}

EFI_STATUS EFIAPI VariableCallback(const EFI_HII_CONFIG_ACCESS_PROTOCOL *self, EFI_BROWSER_ACTION action,
                                   EFI_QUESTION_ID questionId, UINT8 type, EFI_IFR_TYPE_VALUE *value,
                                   EFI_BROWSER_ACTION_REQUEST *actionRequest) {
  return EFI_UNSUPPORTED;
}
}  // namespace

EFI_HII_CONFIG_ACCESS_PROTOCOL gVariableConfigAccess = {VariableExtractConfig, VariableRouteConfig, VariableCallback};

EFI_STATUS EFIAPI VariableExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *self, const CHAR16 *request,
                                        EFI_STRING *progress, EFI_STRING *results) {
  if (progress != nullptr) *progress = const_cast<EFI_STRING>(request);
  if (request == nullptr || progress == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  VariableName variable;
  if (!DecodeVariableName(request, &variable)) return EFI_INVALID_PARAMETER;
  const EFI_HII_CONFIG_ROUTING_PROTOCOL *routing = HiiConfigRouting();
  if (routing == nullptr) return EFI_NOT_FOUND;

  PoolPtr<UINT8> data;
  UINTN size = 0;
  const EFI_STATUS status = ReadVariableInto(variable.Name, &variable.Guid, nullptr, &size, data.outVoid());
  if (EFI_ERROR(status)) return status;

  const CHAR16 *path = FindConfigElement(request, kPathElement);
  if (path == nullptr) return EFI_INVALID_PARAMETER;
  const CHAR16 *rest = SkipElementValue(path);
  if (StartsWith(rest, kOffsetElement))
    return routing->BlockToConfig(routing, request, data.get(), size, results, progress);
  if (*rest != 0) {
    *progress = const_cast<EFI_STRING>(rest);
    return EFI_INVALID_PARAMETER;
  }

  // A bare header asks for the whole variable.
  const UINTN length = StrLen(request);
  PoolPtr<CHAR16> wholeRequest(static_cast<CHAR16 *>(AllocatePool((length + kWholeBlockRoom) * sizeof(CHAR16))));
  if (!wholeRequest) return EFI_OUT_OF_RESOURCES;
  StrCpyS(wholeRequest.get(), length + 1, request);
  UnicodeSPrint(wholeRequest.get() + length, kWholeBlockRoom, kWholeBlockFormat, static_cast<UINT32>(size));
  EFI_STRING innerProgress = nullptr;
  const EFI_STATUS blockStatus =
      routing->BlockToConfig(routing, wholeRequest.get(), data.get(), size, results, &innerProgress);
  // The router's progress points into our copy: map it onto the caller's text.
  const UINTN reached = innerProgress != nullptr && innerProgress >= wholeRequest.get()
                            ? static_cast<UINTN>(innerProgress - wholeRequest.get())
                            : length;
  *progress = const_cast<EFI_STRING>(request) + (EFI_ERROR(blockStatus) && reached < length ? reached : length);
  return blockStatus;
}

EFI_STATUS EFIAPI VariableRouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *self, const CHAR16 *configuration,
                                      EFI_STRING *progress) {
  if (progress != nullptr) *progress = const_cast<EFI_STRING>(configuration);
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  VariableName variable;
  if (!DecodeVariableName(configuration, &variable)) return EFI_INVALID_PARAMETER;

  PoolPtr<UINT8> path;
  UINTN pathSize = 0;
  path.reset(ConfigHexToBytes(FindConfigElement(configuration, kPathElement), &pathSize));
  EFI_HANDLE handle = nullptr;
  if (!path || EFI_ERROR(ConfigPathToHandle(path.get(), pathSize, &handle))) return EFI_NOT_FOUND;

  const EFI_HII_CONFIG_ROUTING_PROTOCOL *routing = HiiConfigRouting();
  if (routing == nullptr) return EFI_NOT_FOUND;
  VariableBlock block;
  EFI_STATUS status = ReadBlock(variable, &block);
  if (EFI_ERROR(status)) return status;
  status = ApplyConfiguration(routing, configuration, &block, progress);
  if (EFI_ERROR(status)) return status;
  return gRT->SetVariable(variable.Name, &variable.Guid, block.Attributes, block.Size, block.Data.get());
}
