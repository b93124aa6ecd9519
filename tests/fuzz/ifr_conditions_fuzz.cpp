// Fuzz entry for the readers of loaded questions: the input is the body of
// one forms package, loaded beside an intact formset as the setup loads it;
// then every control's conditions are evaluated and its options, offsets
// and enclosing suppress-if read. None of it may read outside the package
// (the address sanitizer's to catch), loop without end, or keep a pool
// block.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/questions/question_options.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "tests/fuzz/fuzz_machine.h"
#include "tests/fuzz/ifr_fuzz_load.h"
#include "tests/fuzz/ifr_fuzz_packages.h"

namespace {

void ReadEveryControl() {
  for (UINT32 page = 0; page < GetPageCount(); ++page) {
    UINT32 count = 0;
    if (GetPageControlCount(page, &count) != EFI_SUCCESS) continue;
    for (UINT32 i = 0; i < count; ++i) {
      ControlInfo *control = nullptr;
      if (GetPageControl(page, i, &control) != EFI_SUCCESS || control == nullptr) continue;
      CheckControlCondition(*control);
      GetQuestionVarOffset(*control);
      GetControlValueWidth(*control);
      GetEnclosingSuppressIfValue(control->ConditionOpcode, control->QuestionOpcode);
      GetConditionCompareValue(*control, nullptr);
      UINT16 *ids = nullptr;
      UINT64 *values = nullptr;
      UINT16 options = 0;
      if (GetQuestionOptions(*control, nullptr, &ids, &values, &options, nullptr, nullptr) == EFI_SUCCESS) {
        FreePool(ids);
        FreePool(values);
      }
    }
  }
  CheckNoSubmitIf();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size + ifr_fuzz::kWrapperBytes > ifr_fuzz::kLargestPackage) return 0;
  sim::Machine &machine = fuzz::Machine();
  const auto [good, fuzzed, blocksBefore] = ifr_fuzz::PublishBesideIntact(data, size);
  LoadAllHiiFormSets();
  InitVariableCache(gVariableCache, nullptr);
  ReadEveryControl();

  ifr_fuzz::FreeLoadedForms();
  if (fuzzed != nullptr) gHiiDatabase->RemovePackageList(gHiiDatabase, fuzzed);
  gHiiDatabase->RemovePackageList(gHiiDatabase, good);
  fuzz::Require(machine.LivePoolBlocks() <= blocksBefore);
  fuzz::Require(machine.Violations().empty());
  return 0;
}
