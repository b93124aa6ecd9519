// The default legacy device order: brought into the current group order,
// and rebuilding the current order from it in "BootOrder" order.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/defaults/default_legacy_order.h"
#include "engine/core/variable_cache.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;
using Bytes = std::vector<UINT8>;

// Builds one group of the order variable: a four-byte type, a two-byte length that counts itself
// and the entries, then 16-bit entries, low byte first. Group(2, {0, 1}) has length 2 + 2 * 2 = 6
// and takes ten bytes. Only the low length byte is filled in, which holds for up to 126 entries.
Bytes Group(UINT32 type, std::initializer_list<UINT16> entries) {
  Bytes g = {static_cast<UINT8>(type), 0, 0, 0, static_cast<UINT8>(2 + 2 * entries.size()), 0};
  for (UINT16 e : entries) g.insert(g.end(), {static_cast<UINT8>(e), static_cast<UINT8>(e >> 8)});
  return g;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// BBS device 1 sits behind USB; the others have no handle.
void GiveUsbHandle(BootBoard &board, UINT16 bbsIndex) {
  // A PCI node (device 0x14, function 0), a USB node (port 1, interface 0) and the end node. It is
  // static because the handle keeps a pointer to these bytes after the function returns.
  static const Bytes usbPath = {0x01, 0x01, 6, 0, 0, 0x14, 0x03, 0x05, 6, 0, 1, 0, 0x7F, 0xFF, 4, 0};
  EFI_HANDLE handle = nullptr;
  board.Machine().BootServices()->InstallProtocolInterface(&handle, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE,
                                                           const_cast<UINT8 *>(usbPath.data()));
  const auto value = reinterpret_cast<UINTN>(handle);
  // The 64-bit handle is split over two table fields, low half first. The table must exist by now,
  // so InstallLegacyBios comes before this call.
  gLegacy->Table[bbsIndex].IBV1 = static_cast<UINT32>(value);
  gLegacy->Table[bbsIndex].IBV2 = static_cast<UINT32>(value >> 32);
}

TEST(DefaultLegacyOrder, DefaultGroupsFollowTheCurrentGroupOrder) {
  // Three groups of eight bytes each. Devices 0 and 1 are both of type 2 but stand in separate
  // groups, since device 1 is on USB; the type alone can't tell these two groups apart.
  const Bytes current = Cat({Group(3, {2}), Group(2, {0}), Group(2, {1})});
  struct Case {
    const char *What;
    Bytes Default;
    Bytes Expected;  // empty: no result
  };
  // The first two defaults have the 24 bytes of the current order. The third puts both disks in
  // one group and has 8 + 10 = 18 bytes. The fourth is 24 bytes long again, but its middle group
  // has length 0, less than the length field itself takes, so a walk by lengths could not go on
  // from there.
  const Case cases[] = {
      {"reordered, fixed and USB disks kept apart", Cat({Group(2, {1}), Group(2, {0}), Group(3, {2})}),
       Cat({Group(3, {2}), Group(2, {0}), Group(2, {1})})},
      {"a type the default lacks gives the current order", Cat({Group(2, {1}), Group(2, {0}), Group(0x80, {2})}),
       current},
      {"another size gives nothing", Cat({Group(3, {2}), Group(2, {0, 1})}), {}},
      {"a damaged default gives nothing", Cat({Group(3, {2}), Bytes{2, 0, 0, 0, 0, 0, 0, 0}, Group(2, {1})}), {}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(InFreshProcess([&] {
                BootBoard board;
                board.InstallLegacyBios({2, 2, 3});
                GiveUsbHandle(board, 1);
                board.SetVariable(u"LegacyDevOrder", gLegacyDevOrderGuid, current);
                board.Start();
                PoolPtr<UINT8> result(ReorderDefaultLegacyDevOrder(c.Default.data(), c.Default.size()));
                // The result comes without a size. Reading the current order's size fits because a
                // default of another size gives no result.
                const Bytes got = result ? Bytes(result.get(), result.get() + current.size()) : Bytes{};
                return got == c.Expected ? Problems{} : Problems{"result differs"};
              }),
              Problems{})
        << c.What;
  }
}

// Set by the notification below. It starts out false since the test body runs in its own process.
bool gDefaultedSignalled = false;
void EFIAPI NoteDefaulted(EFI_EVENT, void *) { gDefaultedSignalled = true; }

TEST(DefaultLegacyOrder, RebuildTakesTheDefaultGroupsInBootOrderAndMovesTheGroupOffsets) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.InstallLegacyBios({2, 2, 3});
              board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid, LoadOption(1, u"Hard disks", LegacyPath(2)));
              board.SetVariable(u"Boot0002", gEfiGlobalVariableGuid, LoadOption(1, u"CD-ROM", LegacyPath(3)));
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({2, 1}));
              board.SetVariable(u"LegacyDevOrder", gLegacyDevOrderGuid, Cat({Group(3, {2}), Group(2, {0, 1})}));
              board.Start();
              BuildBootOptionList();
              EFI_EVENT event = nullptr;
              void *registration = nullptr;
              gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, NoteDefaulted, nullptr, &event);
              // The registration has to come before the rebuild: the event is signalled when an
              // interface is installed under this GUID later on.
              gBS->RegisterProtocolNotify(&kLegacyOrderDefaultedEventGuid, event, &registration);

              // The default holds the disks the other way round and its
              // groups in another order; a stray BEV group is left out.
              Bytes def = Cat({Group(0x80, {5}), Group(2, {1, 0}), Group(3, {2})});
              // The entry points into def, which must therefore stay alive and unresized during
              // the rebuild. The current entry starts empty, so what it holds afterwards comes
              // from the rebuild.
              VariableCacheEntry defaults{def.data(), def.size()};
              VariableCacheEntry current{};
              RebuildLegacyOrderDefault(current, defaults);
              const Bytes got = current.Buffer ? Bytes(current.Buffer, current.Buffer + current.Size) : Bytes{};
              // "BootOrder" names the CD-ROM option first, so its group leads although the default
              // lists it last. Inside the disk group the default's 1, 0 is kept.
              Bytes expected = Cat({Group(3, {2}), Group(2, {1, 0})});
              // The result keeps the default's size: 8 + 10 + 8 = 26 bytes, of which the two
              // groups fill 18 and the last 8 are zero.
              expected.resize(def.size());
              if (got != expected) problems.push_back("order differs");
              // The CD-ROM group takes eight bytes, so the disk group behind it starts at offset
              // 8. Before the rebuild the variable had the same group order.
              if (FindBootOption(1)->GroupOffset != 8 || FindBootOption(2)->GroupOffset != 0)
                problems.push_back("group offsets");
              if (!gDefaultedSignalled) problems.push_back("change not announced");
              // The rebuild allocated this buffer from pool, and the test has to release it.
              FreePool(current.Buffer);
              return problems;
            }),
            Problems{});
}

}  // namespace
