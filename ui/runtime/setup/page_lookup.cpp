// Page lookups over the engine's page list; a page's formset GUID is the
// one its forms package opens with.
#include "ui/runtime/setup/page_lookup.h"

#include <optional>

#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/ifr/ifr_reader.h"

namespace {

// The GUID of the formset a handle loaded; empty when it has none.
std::optional<EFI_GUID> FormSetGuidOf(EFI_HII_HANDLE handle) {
  const FormSetEntry *entry = FindFormSetEntry(handle);
  if (entry == nullptr) return std::nullopt;
  const IfrOpcode formSet(entry->PackageBytes(), sizeof(EFI_HII_PACKAGE_HEADER));
  if (formSet.Op() != IfrOp::FormSet) return std::nullopt;
  return formSet.Guid(offsetof(IfrFormSet, Guid));
}

template <typename Match>
PageInfo *FirstPage(Match &&match) {
  const UINT32 count = GetPageCount();
  for (UINT32 index = 0; index < count; ++index) {
    PageInfo *page = nullptr;
    if (GetPageInfo(index, &page) == EFI_SUCCESS && page != nullptr && match(*page)) return page;
  }
  return nullptr;
}

}  // namespace

bool IsBoardSetupPage(const PageInfo &page) {
  if (!page.HasHandle()) return false;
  std::optional<EFI_GUID> guid = FormSetGuidOf(page.Handle());
  return guid && *guid == kBoardSetupFormSetGuid;
}

PageInfo *FindPageByKey(UINT16 formId) {
  return FirstPage([formId](const PageInfo &page) { return page.FormId == formId && IsBoardSetupPage(page); });
}

PageInfo *FindPageById(UINT32 pageIndex) {
  return FirstPage([pageIndex](const PageInfo &page) { return page.PageIndex == pageIndex; });
}

PageInfo *FindPageByFormAndGuid(UINT16 formId, const EFI_GUID &formSet) {
  return FirstPage([&](const PageInfo &page) {
    if (!page.HasHandle() || page.FormId != formId) return false;
    std::optional<EFI_GUID> guid = FormSetGuidOf(page.Handle());
    return !guid || *guid == formSet;
  });
}
