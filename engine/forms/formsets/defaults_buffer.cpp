#include "engine/forms/formsets/defaults_buffer.h"

#include "engine/core/cached_values.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/questions/question_accessors.h"

EFI_STATUS BuildDefaultsBuffer(VariableCache &cache, UINT32 flags) {
  const EFI_STATUS status = BuildVariableCache(cache);
  if (EFI_ERROR(status)) return status;
  for (UINT32 p = 0; p < GetPageCount(); ++p) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(p, &page)) || !page->HasHandle()) continue;
    for (UINT32 c = 0; c < page->ControlCount; ++c) {
      ControlInfo *control = GetControlAtOffset(page->ControlOffsets()[c]);
      if (control == nullptr || control->QuestionOpcode == nullptr || control->ValueWidthCopy == 0 ||
          IsEfiVariableStorage(control->VariableIndex))
        continue;
      // The question's own width bounds the default where it has one.
      UINT16 width = GetQuestionWidth(QuestionOf(*control));
      if (width == 0 || width > control->ValueWidthCopy) width = control->ValueWidthCopy;
      UINT8 *value =
          (flags & defaults_flags::kManufacturing) != 0 ? control->ManufacturingDefault() : control->StandardDefault();
      ReadWriteCachedValue(true, cache, control->VariableIndex, GetQuestionVarOffset(*control), width, value);
    }
  }
  return EFI_SUCCESS;
}
