/*
 * Flattens a form page and the pages its links lead to into one list in display order, and finds a
 * stored favourite's control again. BuildFormTree starts AddPage, which calls itself for a link
 * right after adding the link's own entry, so children follow their parent one level deeper. The
 * path vector holds the pages open on the way down.
 */
#include "board/favourites/form_tree.h"

#include "board/advanced_mode/tool_forms.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/special/special_variables.h"
#include "ui/runtime/setup/page_lookup.h"

namespace {

// A control the page hides for good compares against this.
constexpr UINT16 kNeverShown = 0xFFFF;

bool Listed(const ControlInfo &control) {
  const UINT16 type = control.Type();
  if (type == control_type::kSpecialValue || type == control_type::kText || type == control_type::kSubtitle)
    return false;
  if (control.Prompt == 0) return false;
  return GetConditionCompareValue(control, nullptr) != kNeverShown;
}

// A link to no form or to a tool of the frame lists no page below it.
bool OpensBelow(UINT16 formId) { return formId != 0 && !IsFrameToolForm(formId); }

// The path lists the pages now open, not all pages visited: two links side by side to one page
// both expand, while a link back to an open page does not.
void AddPage(UINT16 pageIndex, UINT32 depth, std::vector<UINT16> &path, std::vector<FormTreeEntry> &tree) {
  PageInfo *page = FindPageById(pageIndex);
  if (page == nullptr) return;
  path.push_back(pageIndex);
  UINT32 count = 0;
  if (EFI_ERROR(GetPageControlCount(pageIndex, &count))) count = 0;
  for (UINT32 index = 0; index < count; ++index) {
    ControlInfo *control = nullptr;
    if (EFI_ERROR(GetPageControl(pageIndex, index, &control)) || control == nullptr || !Listed(*control)) continue;
    FormTreeEntry entry;
    entry.Control = control;
    // The number is the control's index on its page, with unlisted controls counted, because
    // FindPinlistControl passes it straight to GetPageControl.
    entry.Record = {static_cast<UINT16>(index), control->QuestionId, page->FormId};
    entry.PageIndex = pageIndex;
    entry.Depth = depth;
    PageInfo *target = nullptr;
    if (control->Type() == control_type::kLink && control->DestinationPage != kNoDestinationPage) {
      target = FindPageById(control->DestinationPage);
      bool onPath = false;
      for (UINT16 visited : path) onPath = onPath || visited == control->DestinationPage;
      if (target == nullptr || onPath || !OpensBelow(target->FormId)) target = nullptr;
    }
    entry.Expands = target != nullptr;
    tree.push_back(entry);
    if (target != nullptr) AddPage(target->PageIndex, depth + 1, path, tree);
  }
  // Undoes the push above, so that the page can be opened again under a later link.
  path.pop_back();
}

}  // namespace

std::vector<FormTreeEntry> BuildFormTree(UINT16 pageIndex) {
  std::vector<FormTreeEntry> tree;
  std::vector<UINT16> path;
  AddPage(pageIndex, 0, path, tree);
  return tree;
}

const ControlInfo *FindPinlistControl(const PinlistRecord &record) {
  PageInfo *page = FindPageByKey(record.FormId);
  if (page == nullptr) return nullptr;
  ControlInfo *control = nullptr;
  if (EFI_ERROR(GetPageControl(page->PageIndex, record.ControlNumber, &control)) || control == nullptr) return nullptr;
  // The number alone could hit another control if the form's controls have shifted, so the
  // question key must match too.
  if (control->QuestionId != record.QuestionKey) return nullptr;
  if (GetConditionCompareValue(*control, nullptr) == kNeverShown) return nullptr;
  return control;
}
