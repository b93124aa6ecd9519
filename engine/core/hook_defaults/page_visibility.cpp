#include "engine/core/hook_defaults/page_visibility.h"

#include <array>

#include "engine/forms/ifr/form_tables.h"
#include "platform/memory.h"

namespace {

constexpr EFI_GUID kSecurityFormSet = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_GUID kDiagnosticsFormSet = {0x941BC855, 0xBF7E, 0x4FCB, {0x88, 0x2F, 0x7A, 0xEA, 0xD1, 0x5C, 0x9D, 0x47}};
constexpr EFI_GUID kToolsFormSet = {0xACA9F304, 0x21E2, 0x4852, {0x98, 0x75, 0x7F, 0xF4, 0x88, 0x1D, 0x67, 0xA5}};

constexpr std::array kDetachedRows = {
    PageAdjustmentRow{kSecurityFormSet, 10002, 0}, PageAdjustmentRow{kSecurityFormSet, 10003, 0},
    PageAdjustmentRow{kSecurityFormSet, 10008, 0}, PageAdjustmentRow{kSecurityFormSet, 10009, 0},
    PageAdjustmentRow{kSecurityFormSet, 10012, 0}, PageAdjustmentRow{kSecurityFormSet, 10014, 0},
    PageAdjustmentRow{kSecurityFormSet, 10016, 0}, PageAdjustmentRow{kSecurityFormSet, 10017, 0},
};

constexpr std::array kHiddenRows = {
    PageAdjustmentRow{kSecurityFormSet, 10001, 0},
    PageAdjustmentRow{kSecurityFormSet, 10013, 0},
    PageAdjustmentRow{kDiagnosticsFormSet, 0, 0},
    PageAdjustmentRow{kToolsFormSet, 0, 0},
};

bool PageMatches(const PageInfo &page, const PageAdjustmentRow &row) {
  if (!page.HasHandle() || page.FormId != row.FormId) return false;
  if (row.HiiHandle != 0 && row.HiiHandle != page.HiiHandle) return false;
  const SetupDataFormSetRecord *record = GetFormSetRecord(page.FormSetIndex);
  return record != nullptr && CompareGuid(record->FormSetGuid, row.FormSet);
}

template <typename Adjust>
void AdjustMatchingPages(std::span<const PageAdjustmentRow> rows, Adjust adjust) {
  const UINT32 count = GetPageCount();
  for (const PageAdjustmentRow &row : rows) {
    for (UINT32 index = 0; index < count; ++index) {
      PageInfo *page = nullptr;
      if (GetPageInfo(index, &page) == EFI_SUCCESS && page != nullptr && PageMatches(*page, row)) adjust(*page);
    }
  }
}

}  // namespace

void ApplyPageVisibilityTables() {
  AdjustMatchingPages(kDetachedRows, [](PageInfo &page) { page.ParentPage = 0; });
  AdjustMatchingPages(kHiddenRows, [](PageInfo &page) {
    page.Flags = (page.Flags | page_flags::kNotTopLevel) & ~page_flags::kDynamicTop;
  });
}
