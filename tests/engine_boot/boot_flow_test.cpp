// From the handshake to a started image: BootNext once, then BootOrder, a
// damaged option passed over, Key#### hot keys checked by CRC, legacy
// groups through the compatibility module, no setup work before a boot
// without a timeout, and a machine with nothing to boot that waits for a
// key between its tries.
#include <gtest/gtest.h>

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/forms/boot_hot_keys.h"
#include "engine/forms/boot_logo_table.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/acpi.h"
#include "tests/engine_boot/boot_machine.h"
#include "tests/firmware/machine_impl.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

std::string Order() {
  std::string text;
  for (const StartedImage &image : gStarted) text += std::to_string(image.Number) + " ";
  return text;
}

TEST(BootFlow, BootNextStartsOnceWithBootCurrentThenBootOrderFollows) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.AddBootOption(3);
              board.AddBootOption(1);
              board.AddBootOption(kResettingImage);
              board.SetVariable(u"BootNext", gEfiGlobalVariableGuid, U16s({3}));
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1, kResettingImage}));
              board.Start();
              board.Handshake();
              if (Order() != "3 1 15 ") problems.push_back("started " + Order());
              if (gStarted.size() >= 2) {
                if (!gStarted[0].BootCurrentWasSet || gStarted[0].BootCurrent != 3) problems.push_back("BootCurrent");
                if (gStarted[0].BootNextPresent) problems.push_back("BootNext still there");
                if (gStarted[1].BootCurrent != 1) problems.push_back("BootCurrent of Boot0001");
              }
              if (gStarted.size() == 3 && gStarted[2].BootCurrent != kResettingImage)
                problems.push_back("BootCurrent of the last option");
              return problems;
            }),
            Problems{});
}

TEST(BootFlow, DamagedLoadOptionsAreSkippedAndTheMachineStillBoots) {
  EXPECT_EQ(
      InFreshProcess([] {
        Problems problems;
        BootBoard board;
        std::vector<UINT8> longPath = LoadOption(1, u"Too long", FilePath(1));
        longPath[4] = 0xF0;  // FilePathListLength past the end
        board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid, longPath);
        std::vector<UINT8> badNode = LoadOption(1, u"Bad node", FilePath(2));
        badNode[6 + 18 + 2] = 1;  // first node length 1
        board.SetVariable(u"Boot0002", gEfiGlobalVariableGuid, badNode);
        board.SetVariable(u"Boot0004", gEfiGlobalVariableGuid, {1, 0, 0});
        board.AddBootOption(kResettingImage);
        // The same number under another GUID, and twice in the order.
        const EFI_GUID other = {0x1234, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
        board.SetVariable(u"Boot000F", other, LoadOption(1, u"Elsewhere", FilePath(2)));
        board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1, 2, 4, kResettingImage, kResettingImage}));
        board.Start();
        board.Handshake();
        if (Order() != "15 ") problems.push_back("started " + Order());
        if (gBootOptionCount != 1) problems.push_back("options " + std::to_string(gBootOptionCount));
        return problems;
      }),
      Problems{});
}

// A Key#### variable: key data (one key), the option's CRC, the option,
// then the key.
std::vector<UINT8> KeyOption(UINT32 crc, UINT16 option) {
  std::vector<UINT8> out;
  const UINT32 keyData = 1u << 30;
  out.insert(out.end(), reinterpret_cast<const UINT8 *>(&keyData), reinterpret_cast<const UINT8 *>(&keyData) + 4);
  out.insert(out.end(), reinterpret_cast<const UINT8 *>(&crc), reinterpret_cast<const UINT8 *>(&crc) + 4);
  const std::vector<UINT8> rest = U16s({option, 0x0C, 0});  // F2 scan code
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

TEST(BootFlow, KeyOptionWithTheRightCrcBootsItsOptionAndABadOneDoesNothing) {
  struct Case {
    const char *Name;
    int CrcDelta;
    size_t Truncate;
    const char *Started;
  };
  const Case cases[] = {
      {"right CRC", 0, 0, "2 15 "},
      {"wrong CRC", 1, 0, "15 "},
      {"short variable", 0, 8, "15 "},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(InFreshProcess([&] {
                Problems problems;
                BootBoard board;
                board.AddBootOption(2);
                board.AddBootOption(kResettingImage);
                const std::vector<UINT8> target = LoadOption(1, u"Test image", FilePath(2));
                std::vector<UINT8> key = KeyOption(sim::Crc32(target.data(), target.size()) + c.CrcDelta, 2);
                if (c.Truncate != 0) key.resize(c.Truncate);
                board.SetVariable(u"Key0000", gEfiGlobalVariableGuid, key);
                board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({kResettingImage, 2}));
                board.Start();
                // The POST key handler records the option of a matching key.
                board.SetVariable(u"BootFlow", gBootFlowVariableGuid, {0xA, 0, 0, 0}, 2);
                BuildBootOptionList();
                if (gBootKeyOptions.Count == 1) gKeyOptionNumber = gBootKeyOptions.Records[0].BootOption;
                board.Handshake();
                if (Order() != c.Started) problems.push_back(std::string(c.Name) + ": started " + Order());
                return problems;
              }),
              Problems{});
  }
}

TEST(BootFlow, LegacyGroupsBootThroughTheCompatibilityModuleInTheirStoredOrder) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              constexpr UINT16 kHdd = 2;
              board.InstallLegacyBios({kHdd, kHdd, 3});
              board.SetVariable(u"Boot0004", gEfiGlobalVariableGuid, LoadOption(1, u"Hard disks", LegacyPath(kHdd)));
              board.AddBootOption(kResettingImage);
              // One HDD group: device 1 first, then device 0.
              std::vector<UINT8> group = {kHdd, 0, 0, 0};
              const std::vector<UINT8> entries = U16s({6, 1, 0});
              group.insert(group.end(), entries.begin(), entries.end());
              board.SetVariable(u"LegacyDevOrder", gLegacyDevOrderGuid, group);
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({4, kResettingImage}));
              board.Start();
              board.Handshake();
              // The group's second disk gets its turn when the first returns.
              if (gLegacy->Boots.size() != 2)
                problems.push_back("legacy boots " + std::to_string(gLegacy->Boots.size()));
              for (const std::vector<UINT8> &path : gLegacy->Boots)
                if (path[0] != 0x05 || path[4] != kHdd) problems.push_back("path");
              if (gLegacy->Table[1].BootPriority != 0 || gLegacy->Table[0].BootPriority != 1)
                problems.push_back("priorities " + std::to_string(gLegacy->Table[1].BootPriority) + " " +
                                   std::to_string(gLegacy->Table[0].BootPriority));
              if (gLegacy->Table[2].BootPriority != kBbsDoNotBoot) problems.push_back("CD-ROM given a priority");
              if (Order() != "15 ") problems.push_back("started " + Order());
              return problems;
            }),
            Problems{});
}

// An ACPI Table service that only counts what it holds.
UINTN gAcpiTablesHeld = 0;
EFI_STATUS EFIAPI HoldTable(EFI_ACPI_TABLE_PROTOCOL *, const void *, UINTN, UINTN *key) {
  *key = ++gAcpiTablesHeld;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI DropTable(EFI_ACPI_TABLE_PROTOCOL *, UINTN) {
  --gAcpiTablesHeld;
  return EFI_SUCCESS;
}

TEST(BootFlow, ALegacyBootLeavesNoBootLogoTableForTheOperatingSystem) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              constexpr UINT16 kHdd = 2;
              board.InstallLegacyBios({kHdd});
              board.SetVariable(u"Boot0004", gEfiGlobalVariableGuid, LoadOption(1, u"Hard disk", LegacyPath(kHdd)));
              board.AddBootOption(kResettingImage);
              std::vector<UINT8> group = {kHdd, 0, 0, 0};
              const std::vector<UINT8> entries = U16s({4, 0});
              group.insert(group.end(), entries.begin(), entries.end());
              board.SetVariable(u"LegacyDevOrder", gLegacyDevOrderGuid, group);
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({4, kResettingImage}));
              board.Start();
              static EFI_ACPI_TABLE_PROTOCOL acpi{HoldTable, DropTable};
              EFI_HANDLE handle = nullptr;
              gBS->InstallProtocolInterface(&handle, &gEfiAcpiTableProtocolGuid, EFI_NATIVE_INTERFACE, &acpi);
              void *image = AllocateZeroPool(64);  // the table owns its picture
              InstallBootLogoTable(reinterpret_cast<UINTN>(image), 0, 0, true);
              if (gAcpiTablesHeld != 1) return Problems{"no table to start with"};
              board.Handshake();
              if (gLegacy->LogoTableAtBoot != std::vector<bool>{false}) problems.push_back("table kept at the boot");
              if (gAcpiTablesHeld != 0) problems.push_back("table still installed");
              return problems;
            }),
            Problems{});
}

TEST(BootFlow, WithoutATimeoutNoFormIsParsedAndNoFontLoadedBeforeTheBoot) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.AddBootOption(kResettingImage);
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({kResettingImage}));
              board.Start();
              board.Machine().ResetCalls();
              board.Handshake();
              if (gStarted.size() != 1) return Problems{"started " + Order()};
              if (gStarted[0].FontCalls != 0) problems.push_back("font used");
              if (gStarted[0].FormReads != 0) problems.push_back("forms read");
              // The engine's own variable is still made whole before the boot.
              constexpr EFI_GUID kEngineSetupGuid = {
                  0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
              const sim::StoredVariable *engine = board.Variable(u"QorQvtSetup", kEngineSetupGuid);
              if (engine == nullptr || engine->Data.size() != 81) problems.push_back("engine variable not complete");
              return problems;
            }),
            Problems{});
}

// An image that returns, until its third start resets the machine: the
// decision loop cannot run on unbounded when it fails to wait.
constexpr UINT16 kReturningImage = 0x20;
int gReturningStarts = 0;
EFI_STATUS EFIAPI ReturningImage(EFI_HANDLE, EFI_SYSTEM_TABLE *systemTable) {
  if (++gReturningStarts == 3) systemTable->RuntimeServices->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

size_t Occurrences(const std::u16string &text, const std::u16string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Without a graphical setup to fall back on, each round that boots nothing
// ends in the message and a wait for a key; the key starts the next round.
TEST(BootFlow, NothingBootableShowsTheMessageAndWaitsForAKeyBeforeTryingAgain) {
  struct Case {
    const char *Name;
    bool WithReturningOption;
  };
  for (const Case &c : {Case{"no option at all", false}, Case{"an option whose image returns", true}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([c] {
                Problems problems;
                BootBoard board;
                sim::Machine &m = board.Machine();
                if (c.WithReturningOption) {
                  m.RegisterImageEntry(ImageFile(kReturningImage), ReturningImage);
                  board.AddBootOption(kReturningImage);
                  board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({kReturningImage}));
                } else {
                  board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, {});
                }
                board.Start();
                std::vector<size_t> shownAtWait;
                m.SetIdleHandler([&] {
                  shownAtWait.push_back(Occurrences(m.ConsoleText(), u"No option to boot to."));
                  if (!c.WithReturningOption && shownAtWait.size() == 3)
                    m.RuntimeServices()->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
                  m.TypeKey(0, u'x');
                });
                board.Handshake();
                // One message before each wait, and the wait ends with the key.
                const std::vector<size_t> expected = {1, 2, 3};
                const size_t waits = c.WithReturningOption ? 2 : 3;
                if (shownAtWait != std::vector<size_t>(expected.begin(), expected.begin() + waits))
                  problems.push_back("waits " + std::to_string(shownAtWait.size()));
                if (c.WithReturningOption && gReturningStarts != 3)
                  problems.push_back("starts " + std::to_string(gReturningStarts));
                return problems;
              }),
              Problems{});
  }
}

}  // namespace
