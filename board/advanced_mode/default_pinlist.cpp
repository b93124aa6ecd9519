/*
 * Fills the favourites list in memory by matching the controls of each page against a table of
 * prompt and form pairs. MayAdd looks for the stored variable at the first ordinary control and
 * keeps the answer in gPinlistVariableState for later calls. The records pointer, count and room
 * describe one pool buffer and have to change together. Nothing here writes the variable.
 */
#include "board/advanced_mode/default_pinlist.h"

#include "board/advanced_mode/advanced_ids.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/special/template_copies.h"
#include "platform/pool.h"
#include "platform/services.h"

PinlistState gPinlistVariableState = PinlistState::Unknown;
PinlistRecord *gPinlistRecords = nullptr;
UINT32 gPinlistCount = 0;
UINT32 gPinlistRoom = 0;
bool gAddingDefaultPinlistItems = false;

namespace {

namespace form = advanced_form;
constexpr UINT16 kCpuConfiguration = 10036;

// Prompts of the board's setup forms.
constexpr DefaultPin kDefaultPins[] = {
    {194, kCpuConfiguration},      {478, form::kAdvanced},         {2858, form::kAdvanced},
    {38, form::kHardwareMonitor},  {1403, form::kHardwareMonitor}, {36, form::kHardwareMonitor},
    {846, form::kHardwareMonitor}, {1659, form::kHardwareMonitor},
};

// Frees the list held before. If the allocation fails, the room is 0 and the pointer null, which
// makes MayAdd refuse every later control.
bool StartFreshList() {
  FreePoolAndNull(gPinlistRecords);
  gPinlistRecords = static_cast<PinlistRecord *>(AllocateZeroPool(kPinlistInitialRoom * sizeof(PinlistRecord)));
  gPinlistCount = 0;
  gPinlistRoom = gPinlistRecords != nullptr ? kPinlistInitialRoom : 0;
  return gPinlistRecords != nullptr;
}

// Whether the control may add a favourite now; the first control asks
// whether a list is stored.
bool MayAdd() {
  if (gPinlistVariableState == PinlistState::Unknown) {
    UINTN size = 0;
    const EFI_STATUS status =
        gRT->GetVariable(const_cast<CHAR16 *>(kPinlistVariableName), &kBoardVariableGuid, nullptr, &size, nullptr);
    // With a size of 0, a variable that exists answers EFI_BUFFER_TOO_SMALL without its data being
    // read. Any other status counts as no stored list.
    if (status == EFI_BUFFER_TOO_SMALL) {
      gPinlistVariableState = PinlistState::Stored;
      return false;
    }
    gPinlistVariableState = PinlistState::Fresh;
    return StartFreshList();
  }
  // Over a stored list, defaults are added only while they are being restored, and only if the
  // list is already in memory.
  if (gPinlistVariableState == PinlistState::Stored) return gAddingDefaultPinlistItems && gPinlistRecords != nullptr;
  return gPinlistRecords != nullptr;
}

// A full list doubles its room, from 100 to 200 to 400. When growth fails, the record is not added
// and count and room stay as they were.
bool Append(const PinlistRecord &record) {
  if (gPinlistCount >= gPinlistRoom) {
    const UINT32 room = gPinlistRoom != 0 ? gPinlistRoom * 2 : kPinlistInitialRoom;
    void *grown =
        ReallocatePoolCopy(gPinlistRecords, gPinlistRoom * sizeof(PinlistRecord), room * sizeof(PinlistRecord));
    if (grown == nullptr) return false;
    gPinlistRecords = static_cast<PinlistRecord *>(grown);
    gPinlistRoom = room;
  }
  gPinlistRecords[gPinlistCount++] = record;
  return true;
}

// AddPinlistDefaults reads a control's question only after this check, since some controls have no
// question opcode.
bool IsOrdinaryControl(const ControlInfo &control) {
  return control.QuestionOpcode != nullptr && !TemplateRecord(control).has_value();
}

}  // namespace

void AddPinlistDefaults(std::span<const DefaultPin> table) {
  const UINT32 pages = GetPageCount();
  for (UINT32 pageId = 0; pageId < pages; ++pageId) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(pageId, &page)) || page == nullptr || !page->HasHandle()) continue;
    // Controls on the engineering and root forms are never added, even if the table names them.
    if (page->FormId == form::kEngineering || page->FormId == form::kRoot || page->ControlCount == 0) continue;
    UINT32 count = 0;
    if (EFI_ERROR(GetPageControlCount(pageId, &count))) continue;
    for (UINT32 index = 0; index < count; ++index) {
      ControlInfo *control = nullptr;
      if (EFI_ERROR(GetPageControl(pageId, index, &control)) || control == nullptr || !IsOrdinaryControl(*control))
        continue;
      if (!MayAdd()) continue;
      const UINT16 prompt = GetPromptToken(QuestionOf(*control));
      for (const DefaultPin &pin : table) {
        // Prompt and form must both match: prompt 478 counts on the advanced form and nowhere
        // else. The break gives a control at most one record per walk, while two controls sharing
        // a prompt on one form are both added.
        if (pin.FormId != page->FormId || pin.PromptId != prompt) continue;
        Append({static_cast<UINT16>(index), control->QuestionId, page->FormId});
        break;
      }
    }
  }
}

void AddDefaultPinlistItems() { AddPinlistDefaults(kDefaultPins); }
