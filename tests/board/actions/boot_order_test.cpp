// "Save & Exit Setup" from the boot priority page (action 15) on a board
// with three boot options: the order the page left is stored as option
// numbers, a disabled entry's option is made inactive, and the cache keeps
// the order so that a later save writes it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/actions/boot_priority_order.h"
#include "board/actions/confirm_actions.h"
#include "board/actions/confirmations.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/order_markers.h"
#include "engine/core/save/save_changes.h"
#include "engine/core/variable_cache.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr size_t kSetupSize = 621;

std::string Words(const UINT8 *bytes, size_t size) {
  std::string text;
  for (size_t i = 0; i + 1 < size; i += 2) text += std::to_string(bytes[i] | bytes[i + 1] << 8) + " ";
  return text;
}

std::string Stored(BootBoard &board, const std::u16string &name) {
  const sim::StoredVariable *v = board.Variable(name, gEfiGlobalVariableGuid);
  return v != nullptr ? Words(v->Data.data(), v->Data.size()) : "<none>";
}

std::string Cached() {
  const VariableCacheEntry *entry = gVariableCache.Entry(setup_index::kBootOrder);
  return entry != nullptr && entry->Buffer != nullptr ? Words(entry->Buffer, entry->Size) : "<none>";
}

bool Active(BootBoard &board, const std::u16string &name) {
  const sim::StoredVariable *v = board.Variable(name, gEfiGlobalVariableGuid);
  return v != nullptr && !v->Data.empty() && (v->Data[0] & 1) != 0;
}

void Pend(std::vector<UINT16> order) {
  const UINT64 size = order.size() * sizeof(UINT16);
  gPendingBootOrder.Order = PoolPtr<UINT8>(static_cast<UINT8 *>(AllocateCopyPool(size, order.data())));
  gPendingBootOrder.Size = size;
}

TEST(BoardBootOrder, SaveAndExitFromThePriorityPageStoresOptionNumbersAndKeepsTheCache) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              for (UINT16 n : {1, 2, 3}) board.AddBootOption(n);
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1, 2, 3}));
              board.SetVariable(u"Setup", kSetupGuid, std::vector<UINT8>(kSetupSize, 0));
              board.Start();
              BuildBootOptionList();
              InitVariableCache(gVariableCache, nullptr);

              // Three first, the second disabled, then one.
              const UINT16 marker = gDisabledBootMarker;
              const std::string markerText = std::to_string(marker);
              Pend({3, marker, 1});
              ConfirmationOk(ActionCode(BoardAction::WriteBootOrder));
              if (Stored(board, u"BootOrder") != "3 2 1 ") problems.push_back("stored " + Stored(board, u"BootOrder"));
              if (Active(board, u"Boot0002")) problems.push_back("Boot0002 still active");
              if (!Active(board, u"Boot0003") || !Active(board, u"Boot0001"))
                problems.push_back("an option made inactive");
              if (Cached() != "3 " + markerText + " 1 ") problems.push_back("cached " + Cached());
              if (gPendingBootOrder.Order || gPendingBootOrder.Size != 0) problems.push_back("the order was kept");
              // A later save writes the same order.
              SaveChangesWithoutPrompt();
              if (Stored(board, u"BootOrder") != "3 2 1 ") problems.push_back("saved " + Stored(board, u"BootOrder"));

              // Without an order from the page, or with one of another size, nothing is written.
              if (WritePendingBootOrder() != EFI_NOT_FOUND) problems.push_back("nothing pending written");
              Pend({1, 2});
              if (WritePendingBootOrder() != EFI_BAD_BUFFER_SIZE) problems.push_back("a short order written");
              if (Stored(board, u"BootOrder") != "3 2 1 ") problems.push_back("changed " + Stored(board, u"BootOrder"));
              return problems;
            }),
            Problems{});
}

}  // namespace
