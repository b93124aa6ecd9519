// One position of the boot order edited through its question: the order
// stays a permutation of the options with the disabled entries as markers.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/cached_values.h"
#include "engine/core/order_markers.h"
#include "engine/core/variable_cache.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;
constexpr UINT16 M = 0xFFFF;  // the disabled marker of a list without option FFFF

std::string Text(const std::vector<UINT16> &values) {
  std::string text;
  for (UINT16 v : values) text += (v == M ? std::string("M") : std::to_string(v)) + " ";
  return text;
}

// Replaces the cached buffer directly, because SetVariableValue would apply the very edit rules
// under test. The cache entry owns pool memory, so the old buffer is freed and the new one
// allocated from the pool. Size is in bytes: four options take 8.
void SetCachedOrder(const std::vector<UINT16> &order) {
  VariableCacheEntry *entry = gVariableCache.Entry(setup_index::kBootOrder);
  FreePool(entry->Buffer);
  entry->Size = order.size() * 2;
  entry->Buffer = static_cast<UINT8 *>(AllocateCopyPool(entry->Size, order.data()));
}

std::vector<UINT16> CachedOrder() {
  const VariableCacheEntry *entry = gVariableCache.Entry(setup_index::kBootOrder);
  std::vector<UINT16> out(entry->Size / 2);
  CopyMem(out.data(), entry->Buffer, out.size() * 2);
  return out;
}

TEST(PriorityOrder, AnEditedPositionKeepsEveryOptionOnceAndMarkersBeforeTheHiddenOnes) {
  struct Case {
    const char *Name;
    std::vector<UINT16> Before;
    UINT32 Position;
    UINT16 Value;
    std::vector<UINT16> After;
  };
  // In the third case 2 is taken out of position 1, 3 moves up, and the marker lands in front of
  // hidden option 4. In the last, 1 is picked at position 2 but already stands at 0: it leaves its
  // place, 3 moves up, and 1 follows it at index 1, while the marker stays.
  const Case cases[] = {
      {"its own value changes nothing", {1, 2, 3, 4}, 1, 2, {1, 2, 3, 4}},
      {"another option exchanges places", {1, 2, 3, 4}, 1, 3, {1, 3, 2, 4}},
      {"disabling moves the rest up to the hidden option", {1, 2, 3, 4}, 1, M, {1, 3, M, 4}},
      {"disabling the first", {1, 2, 3, 4}, 0, M, {2, 3, M, 4}},
      {"a disabled option takes the first disabled place", {1, M, M, 4}, 2, 3, {1, 3, M, 4}},
      {"an enabled option moves to the end of the enabled run", {1, 3, M, 4}, 2, 1, {3, 1, M, 4}},
  };
  EXPECT_EQ(InFreshProcess([&] {
              Problems problems;
              BootBoard board;
              board.AddBootOption(1);
              board.AddBootOption(2);
              board.AddBootOption(3);
              // Attribute 1 marks the option active and 8 hidden.
              board.AddBootOption(4, 1 | 8);  // hidden
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1, 2, 3, 4}));
              board.Start();
              BuildBootOptionList();
              InitVariableCache(gVariableCache, nullptr);
              // The marker is a value that no option uses. The tables above are written with M, so
              // they hold only if the list came to the same choice.
              if (gDisabledBootMarker != M) problems.push_back("marker");
              // All cases share one process and one option list; the order is set anew for each,
              // so no case depends on the one before.
              for (const Case &c : cases) {
                SetCachedOrder(c.Before);
                // The offset is in bytes, so position 1 is offset 2. Only this one u16 is written,
                // as a question would do it; the other positions move as a consequence.
                SetVariableValue(setup_index::kBootOrder, c.Position * 2, sizeof(UINT16), &c.Value);
                if (CachedOrder() != c.After) problems.push_back(std::string(c.Name) + ": " + Text(CachedOrder()));
              }
              return problems;
            }),
            Problems{});
}

}  // namespace
