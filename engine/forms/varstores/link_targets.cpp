// Where each link opens once every page is merged: a question of another
// formset's form, a form of another formset, or a form of the formset that
// a driver's device path names.
#include "engine/forms/hii_strings.h"
#include "engine/forms/varstores/varstores.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/device_path_to_text.h"

namespace {

EFI_DEVICE_PATH_TO_TEXT_PROTOCOL *gDevicePathToText = nullptr;

// Whether the driver of the page's formset has a device path of that text.
bool PageDeviceIs(const PageInfo &page, const CHAR16 *text) {
  EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
  PoolPtr<CHAR16> own;
  if (EFI_ERROR(GetHiiHandleDevicePath(page.Handle(), &path)) || EFI_ERROR(DevicePathToTextCached(path, own.out())))
    return false;
  return StrCmp(own.get(), text) == 0;
}

// The first page with a handle whose driver has the device path text, of
// the form (any when 0) of the formset (any when zero).
bool FindPageOfDevice(const CHAR16 *text, const EFI_GUID &formSet, UINT16 formId, UINT16 *pageIndex) {
  for (UINT32 i = 0; i < GetPageCount(); ++i) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(i, &page)) || !page->HasHandle()) continue;
    if (formId != 0 && page->FormId != formId) continue;
    const SetupDataFormSetRecord *record = GetFormSetRecord(page->FormSetIndex);
    if (!(formSet == EFI_GUID{}) && (record == nullptr || !(record->FormSetGuid == formSet))) continue;
    if (PageDeviceIs(*page, text)) {
      *pageIndex = static_cast<UINT16>(i);
      return true;
    }
  }
  return false;
}

bool PageHoldsQuestion(UINT16 pageIndex, UINT16 questionId) {
  PageInfo *page = nullptr;
  if (EFI_ERROR(GetPageInfo(pageIndex, &page)) || !page->HasHandle()) return false;
  for (UINT32 c = 0; c < page->ControlCount; ++c) {
    const ControlInfo *control = GetControlAtOffset(page->ControlOffsets()[c]);
    if (control != nullptr && control->QuestionOpcode != nullptr && control->QuestionId == questionId) return true;
  }
  return false;
}

// A device path string of the link's formset; empty text counts as none.
PoolPtr<CHAR16> DevicePathText(const ControlInfo &control, UINT16 id) {
  PoolPtr<CHAR16> text(id != 0 ? GetHiiStringCopy(control.Handle(), id, nullptr) : nullptr);
  if (text && text.get()[0] == 0) text.reset();
  return text;
}

// REF5: the target is the question's value, an EFI_HII_REF.
void ResolveValueLink(ControlInfo &control) {
  IfrRefValue ref{};
  bool found = false;
  UINT16 destination = 0;
  if (control.ValueWidthCopy >= sizeof(IfrRefValue)) {
    CopyMem(&ref, control.StandardDefault(), sizeof(ref));
    const PoolPtr<CHAR16> device = DevicePathText(control, ref.DevicePath);
    if (device)
      found = FindPageOfDevice(device.get(), ref.FormSetGuid, ref.FormId, &destination);
    else if (!(ref.FormSetGuid == EFI_GUID{}))
      found = !EFI_ERROR(FindPageOfFormSetForm(ref.FormSetGuid, ref.FormId, &destination));
  }
  if (found && PageHoldsQuestion(destination, ref.QuestionId)) {
    control.DestinationPage = destination;
    control.TargetQuestion = ref.QuestionId;
    return;
  }
  control.DestinationPage = control.PageIndex;
  control.TargetQuestion = control.Prompt;
}

}  // namespace

EFI_STATUS GetHiiHandleDevicePath(EFI_HII_HANDLE handle, EFI_DEVICE_PATH_PROTOCOL **path) {
  *path = nullptr;
  if (gHiiDatabase == nullptr || handle == nullptr) return EFI_NOT_READY;
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = gHiiDatabase->GetPackageListHandle(gHiiDatabase, handle, &driver);
  if (EFI_ERROR(status)) return status;
  if (driver == nullptr) return EFI_NOT_FOUND;
  return gBS->HandleProtocol(driver, &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(path));
}

EFI_STATUS DevicePathToTextCached(const EFI_DEVICE_PATH_PROTOCOL *path, CHAR16 **text) {
  *text = nullptr;
  if (path == nullptr) return EFI_INVALID_PARAMETER;
  if (gDevicePathToText == nullptr && EFI_ERROR(gBS->LocateProtocol(&gEfiDevicePathToTextProtocolGuid, nullptr,
                                                                    reinterpret_cast<void **>(&gDevicePathToText))))
    return EFI_UNSUPPORTED;
  *text = gDevicePathToText->ConvertDevicePathToText(path, FALSE, FALSE);
  return *text != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS FindPageOfFormSetForm(const EFI_GUID &guid, UINT16 formId, UINT16 *pageIndex) {
  for (UINT32 i = 0; i < GetPageCount(); ++i) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(i, &page)) || !page->HasHandle() || page->FormId != formId) continue;
    const SetupDataFormSetRecord *record = GetFormSetRecord(page->FormSetIndex);
    if (record != nullptr && record->FormSetGuid == guid) {
      *pageIndex = static_cast<UINT16>(i);
      return EFI_SUCCESS;
    }
  }
  return EFI_INVALID_PARAMETER;
}

EFI_STATUS ResolveRefTarget(PageInfo &page, ControlInfo &control) {
  if (control.QuestionOpcode == nullptr || control.Type() != control_type::kLink) return EFI_SUCCESS;
  const std::span<const UINT8> package = FindPackageOfOpcode(control.QuestionOpcode);
  if (package.empty()) return EFI_NOT_FOUND;
  const IfrOpcode op(package, static_cast<UINTN>(control.Question() - package.data()));
  if (!op.Valid() || op.Op() != IfrOp::Ref) return EFI_NOT_FOUND;
  if (op.Length() <= kIfrRef5Length) {
    ResolveValueLink(control);
    return EFI_SUCCESS;
  }
  if (op.Length() > kIfrRef1Length + 1) control.TargetQuestion = op.U16(offsetof(IfrRef, QuestionId));
  if (op.Length() < kIfrRef3Length) return EFI_SUCCESS;
  const UINT16 formId = op.U16(offsetof(IfrRef, FormId));
  const EFI_GUID formSet = op.Guid(offsetof(IfrRef, FormSetId));
  UINT16 destination = 0;
  if (op.Length() >= kIfrRef4Length) {
    // REF4: the driver's device path decides; without a match the link stays on its page.
    const PoolPtr<CHAR16> device = DevicePathText(control, op.U16(offsetof(IfrRef, DevicePath)));
    if (device) {
      control.DestinationPage =
          FindPageOfDevice(device.get(), formSet, formId, &destination) ? destination : control.PageIndex;
      return EFI_SUCCESS;
    }
  }
  if (!(formSet == EFI_GUID{}) && !EFI_ERROR(FindPageOfFormSetForm(formSet, formId, &destination))) {
    control.DestinationPage = destination;
    PageInfo *target = nullptr;
    if (destination != page.PageIndex && !EFI_ERROR(GetPageInfo(destination, &target)))
      target->ParentPage = page.PageIndex;
    return EFI_SUCCESS;
  }
  // Otherwise a form of the link's own formset, when it has that form.
  const SetupDataFormSetRecord *own = GetFormSetRecord(page.FormSetIndex);
  if (op.Length() < kIfrRef4Length && own != nullptr &&
      !EFI_ERROR(FindPageOfFormSetForm(own->FormSetGuid, formId, &destination)))
    control.DestinationPage = destination;
  return EFI_SUCCESS;
}
