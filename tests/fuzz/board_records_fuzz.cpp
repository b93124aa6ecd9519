// Fuzz entry for the variables the setup reads at its start: the input
// stores a few of them (board_records.h), and the readers take them as
// they do on entry: the favourites, the change log, the front page's
// order, and the boot and driver option lists with their orders. A read
// outside a variable is the address sanitizer's to catch; an order that
// names a button twice, a log line without its end, an option list that
// disagrees with its count, or a pool block kept once all is freed stops
// the run here.
#include <cstddef>
#include <cstdint>

#include "board/advanced_mode/default_pinlist.h"
#include "board/change_log/bios_event_log.h"
#include "board/change_log/change_entries.h"
#include "board/favourites/pinlist_store.h"
#include "board/front_page/front_page_order.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/option_variables.h"
#include "engine/core/util/variables.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "tests/fuzz/board_records.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

void StoreRecords(const uint8_t *data, size_t size) {
  for (const board_fuzz::Record &record : board_fuzz::Split(data, size)) {
    const board_fuzz::Variable &variable = board_fuzz::kVariables[record.Variable];
    gRT->SetVariable(const_cast<CHAR16 *>(variable.Name), const_cast<EFI_GUID *>(variable.Guid),
                     board_fuzz::kStoredAttributes, record.Bytes.size(), const_cast<uint8_t *>(record.Bytes.data()));
  }
}

void ReadFavourites() {
  LoadPinlist();
  PinlistDeletedAllByUser();
  FreePinlist();
}

void ReadChangeLog() {
  ChangeEntries lines;
  ReadBiosEventLog(lines);
  for (UINT32 i = 0; i < lines.Count(); ++i) fuzz::Touch(lines.At(i), StrSize(lines.At(i)));
}

void ReadFrontPageOrder() {
  UINTN size = 0;
  PoolPtr<UINT8> stored(
      static_cast<UINT8 *>(ReadVariableAlloc(kFrontPageOrderName, &kFrontPageOrderGuid, nullptr, &size)));
  if (!stored) return;
  if (const std::optional<FrontPageOrder> order = ParseFrontPageOrder({stored.get(), size})) {
    bool seen[kFrontPageButtons] = {};
    for (UINT16 row : *order) {
      fuzz::Require(row >= kFirstButtonRow && row < kFirstButtonRow + kFrontPageButtons);
      fuzz::Require(!seen[row - kFirstButtonRow]);
      seen[row - kFirstButtonRow] = true;
    }
  }
}

void ReadOptionLists() {
  if (BuildBootOptionList() == EFI_SUCCESS) {
    for (UINTN i = 0; i < gBootOptionCount; ++i) {
      const CHAR16 *name = GetBootOptionName(gBootOptions[i]);
      if (name != nullptr) fuzz::Touch(name, StrSize(name));
      fuzz::Touch(gBootOptions[i].DevicePath, gBootOptions[i].DevicePathSize);
      fuzz::Touch(gBootOptions[i].LoadData, gBootOptions[i].LoadDataSize);
    }
    const UINT16 entries = CountBootEntries();
    for (UINT16 n = 0; n < entries; ++n) {
      const BootEntry entry = FindBootEntry(n, FALSE);
      fuzz::Require(entry.Option != nullptr);
      const CHAR16 *name = GetBootNowOptionName(n, 0, FALSE);
      if (name != nullptr) fuzz::Touch(name, StrSize(name));
    }
    fuzz::Require(FindBootEntry(entries, FALSE).Option == nullptr);
  }
  OrderView order = ReadOrderVariable(u"BootOrder");
  for (UINTN i = 0; i < order.Count(); ++i) order.At(i);
  FreeBootOptionLists();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = fuzz::Machine();
  const std::vector<sim::StoredVariable> variables = machine.GetStore()->Variables;
  const size_t blocksBefore = machine.LivePoolBlocks();
  StoreRecords(data, size);
  ReadFavourites();
  ReadChangeLog();
  ReadFrontPageOrder();
  ReadOptionLists();
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);
  fuzz::Require(machine.Violations().empty());
  // What one input stored, or the readers wrote back, is gone for the next.
  machine.GetStore()->Variables = variables;
  return 0;
}
