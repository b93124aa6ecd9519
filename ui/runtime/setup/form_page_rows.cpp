// Form page rows and their template copies. A row made for an entry owns
// its copy of the template; prompt and value are bound to the same copy.
#include "ui/runtime/setup/form_page_rows.h"

#include "engine/forms/special/template_copies.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"

namespace {

// Rows of a template's entries, each owning its copy, at the end of rows
// or after `after`. The number of rows made.
UINT16 ExpandTemplate(SetupNode *rows, SetupNode *after, const ControlInfo &control, const SpecialVariable &record) {
  AnnounceTemplateExpansion(control, record);
  const UINT16 count = TemplateEntryCount(control);
  UINT16 made = 0;
  for (UINT16 entry = 0; entry < count; ++entry) {
    TemplateCopy copy = CopyTemplateForEntry(control, record, entry, static_cast<UINT16>(made + 1));
    if (copy.Control == nullptr) continue;
    // Built on a scratch parent, then spliced in place.
    SetupNode scratch;
    SetupNode *row = BuildQuestionRow(&scratch, copy.Control);
    if (row == nullptr) {
      FreeTemplateCopy(copy);
      continue;
    }
    row->OwnedCopy = copy;
    if (after != nullptr) {
      InsertChildAfter(rows, after, row);
      after = row;
    } else {
      AppendChildNode(rows, row);
    }
    ++made;
  }
  return made;
}

bool IsRowOfTemplate(const SetupNode &row, const ControlInfo &control) {
  return row.OwnedCopy.Control != nullptr && row.OwnedCopy.Control->QuestionId == control.QuestionId &&
         row.OwnedCopy.Control->HiiHandle == control.HiiHandle;
}

// Binds the row and its children to a new copy, freeing the old one.
void Rebind(SetupNode *row, TemplateCopy copy) {
  ControlInfo *old = row->OwnedCopy.Control;
  for (SetupNode *node = row; node != nullptr; node = node == row ? row->FirstChild : node->Next) {
    if (node->Item != nullptr && node->Item->Data == old) node->Item->Data = copy.Control;
  }
  FreeTemplateCopy(row->OwnedCopy);
  row->OwnedCopy = copy;
}

}  // namespace

void AppendTemplateRows(SetupNode *rows, const ControlInfo &control, const SpecialVariable &record) {
  if (rows != nullptr) ExpandTemplate(rows, nullptr, control, record);
}

void BuildFormPageRows(SetupNode *rows, const PageInfo &page) {
  if (rows == nullptr) return;
  UINT32 count = 0;
  if (EFI_ERROR(GetPageControlCount(page.PageIndex, &count))) return;
  for (UINT32 index = 0; index < count; ++index) {
    ControlInfo *control = nullptr;
    if (EFI_ERROR(GetPageControl(page.PageIndex, index, &control)) || control == nullptr) continue;
    if (std::optional<SpecialVariable> record = TemplateRecord(*control)) {
      ExpandTemplate(rows, nullptr, *control, *record);
    } else {
      BuildQuestionRow(rows, control);
    }
  }
}

bool RefreshTemplateRows(SetupNode *rows, const PageInfo &page) {
  if (rows == nullptr) return false;
  UINT32 count = 0;
  if (EFI_ERROR(GetPageControlCount(page.PageIndex, &count))) return false;
  bool rebuilt = false;
  for (UINT32 index = 0; index < count; ++index) {
    ControlInfo *control = nullptr;
    if (EFI_ERROR(GetPageControl(page.PageIndex, index, &control)) || control == nullptr) continue;
    std::optional<SpecialVariable> record = TemplateRecord(*control);
    if (!record) continue;
    // The run of this template's rows and the row before it.
    SetupNode *first = rows->FirstChild;
    while (first != nullptr && !IsRowOfTemplate(*first, *control)) first = first->Next;
    SetupNode *before = first != nullptr ? first->Prev : nullptr;
    UINT16 existing = 0;
    for (SetupNode *row = first; row != nullptr && IsRowOfTemplate(*row, *control); row = row->Next) ++existing;

    // Copies of the entries as they stand now.
    const UINT16 entries = TemplateEntryCount(*control);
    UINT16 visible = 0;
    bool sameRun = true;
    SetupNode *row = first;
    for (UINT16 entry = 0; entry < entries && sameRun; ++entry) {
      TemplateCopy copy = CopyTemplateForEntry(*control, *record, entry, static_cast<UINT16>(visible + 1));
      if (copy.Control == nullptr) continue;
      ++visible;
      if (row == nullptr || !IsRowOfTemplate(*row, *control)) {
        sameRun = false;
        FreeTemplateCopy(copy);
        break;
      }
      Rebind(row, copy);
      row = row->Next;
    }
    if (sameRun && visible == existing) continue;

    // The list changed length: its rows are made again where they stood.
    SetupNode *next = first;
    for (UINT16 removed = 0; removed < existing; ++removed) {
      SetupNode *row2 = next;
      next = next->Next;
      RemoveChildNode(rows, row2);
      FreeNodeTree(row2);
    }
    if (first == nullptr) before = nullptr;
    SetupNode *after = before;
    if (after == nullptr && first == nullptr) {
      ExpandTemplate(rows, nullptr, *control, *record);
    } else if (after == nullptr) {
      // The run began the list: splice at the front.
      SetupNode scratchFront;
      ExpandTemplate(&scratchFront, nullptr, *control, *record);
      SetupNode *last = nullptr;
      for (SetupNode *made = scratchFront.FirstChild; made != nullptr;) {
        SetupNode *following = made->Next;
        InsertChildAfter(rows, last, made);
        last = made;
        made = following;
      }
    } else {
      ExpandTemplate(rows, after, *control, *record);
    }
    rebuilt = true;
  }
  return rebuilt;
}
