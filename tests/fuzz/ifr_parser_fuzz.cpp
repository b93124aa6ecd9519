// Fuzz entry for the forms loader as the setup runs it: the input is the
// body of one forms package (opcodes after the package header), published
// beside an intact formset. Loading must not read outside the package (the
// address sanitizer's to catch), must keep the intact formset's page and
// question, and must give back every pool block once the forms are freed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/formsets/package_notifications.h"
#include "platform/services.h"
#include "tests/fuzz/fuzz_machine.h"
#include "tests/fuzz/ifr_fuzz_load.h"
#include "tests/fuzz/ifr_fuzz_packages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size + ifr_fuzz::kWrapperBytes > ifr_fuzz::kLargestPackage) return 0;
  sim::Machine &machine = fuzz::Machine();
  const auto [good, fuzzed, blocksBefore] = ifr_fuzz::PublishBesideIntact(data, size);
  LoadAllHiiFormSets();
  const FormTableTotals intactTotals = CountLoadedForms(good);
  fuzz::Require(intactTotals.Pages == ifr_fuzz::kIntactPages && intactTotals.Questions == ifr_fuzz::kIntactQuestions);
  CountLoadedForms();
  // The same package withdrawn and published again while the setup runs.
  if (fuzzed != nullptr) {
    gHiiDatabase->RemovePackageList(gHiiDatabase, fuzzed);
    RunPackageReplayStep();
    const EFI_HII_HANDLE again = ifr_fuzz::Publish(ifr_fuzz::WrapOpcodes(data, size));
    RunPackageReplayStep();
    fuzz::Require(CountLoadedForms(good).Questions == ifr_fuzz::kIntactQuestions);
    if (again != nullptr) gHiiDatabase->RemovePackageList(gHiiDatabase, again);
  }
  // The page count's refresh may have made caches; they are the load's too.
  ifr_fuzz::FreeLoadedForms();
  gHiiDatabase->RemovePackageList(gHiiDatabase, good);
  fuzz::Require(machine.LivePoolBlocks() <= blocksBefore);
  fuzz::Require(machine.Violations().empty());
  return 0;
}
