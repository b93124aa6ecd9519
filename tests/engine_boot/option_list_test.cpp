// The boot option list: the order it makes of what storage holds, the
// deletion that the save completes, and the text of device paths.
#include <gtest/gtest.h>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/device_path_text.h"
#include "platform/pool.h"
#include "reference_board/key_code/key_code.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

std::vector<UINT16> StoredOrder(BootBoard &board) {
  std::vector<UINT16> order;
  const sim::StoredVariable *v = board.Variable(u"BootOrder", gEfiGlobalVariableGuid);
  for (size_t i = 0; v != nullptr && i + 1 < v->Data.size(); i += 2)
    order.push_back(static_cast<UINT16>(v->Data[i] | v->Data[i + 1] << 8));
  return order;
}

std::string Text(const std::vector<UINT16> &order) {
  std::string text;
  for (UINT16 n : order) text += std::to_string(n) + " ";
  return text;
}

TEST(OptionList, OrderTakesStoredActiveOptionsThenMissingThenInactiveWithHiddenLast) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.AddBootOption(1, 1);
              board.AddBootOption(2, 1);
              board.AddBootOption(3, 0);
              board.AddBootOption(4, 1 | 8);
              board.SetVariable(u"boot0005", gEfiGlobalVariableGuid, LoadOption(1, u"Lower case", FilePath(5)));
              board.SetVariable(u"Boot000G", gEfiGlobalVariableGuid, LoadOption(1, u"Not hex", FilePath(6)));
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({3, 1, 1}));
              board.Start();
              BuildBootOptionList();
              const std::string order = Text(StoredOrder(board));
              if (order != "1 2 5 3 4 ") problems.push_back("order " + order);
              if (CountBootEntries() != 5) problems.push_back("entries");
              return problems;
            }),
            Problems{});
}

TEST(OptionList, ADeletedOptionLeavesTheListAndTheSaveDeletesItsVariable) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.AddBootOption(1);
              board.AddBootOption(2);
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1, 2}));
              board.Start();
              BuildBootOptionList();
              // Enter closes the box that reports the deletion.
              board.Machine().StartImage(nullptr, KeyCodeEntry);
              board.Machine().TypeKey(0, u'\r');
              if (DeleteBootOption(1) != EFI_SUCCESS) problems.push_back("delete failed");
              if (FindBootOption(1) != nullptr || gBootOptionCount != 1) problems.push_back("still listed");
              if (board.Variable(u"Boot0001", gEfiGlobalVariableGuid) == nullptr)
                problems.push_back("deleted before the save");
              DeleteRemovedOptionVariables();
              if (board.Variable(u"Boot0001", gEfiGlobalVariableGuid) != nullptr) problems.push_back("variable stays");
              if (board.Variable(u"Boot0002", gEfiGlobalVariableGuid) == nullptr) problems.push_back("other deleted");
              return problems;
            }),
            Problems{});
}

TEST(OptionList, DevicePathTextNamesNodesAndPrintsFilePaths) {
  EXPECT_EQ(InFreshProcess([] {
              BootBoard board;
              board.Start();
              // PCI(1F|2)\ then a file path \EFI\BOOT\X.EFI, then the end.
              std::vector<UINT8> path = {0x01, 0x01, 6, 0, 2, 0x1F};
              const std::u16string file = u"\\EFI\\BOOT\\X.EFI";
              const auto length = static_cast<UINT8>(4 + (file.size() + 1) * 2);
              path.insert(path.end(), {0x04, 0x04, length, 0});
              for (char16_t c : file) path.insert(path.end(), {static_cast<UINT8>(c), static_cast<UINT8>(c >> 8)});
              path.insert(path.end(), {0, 0, 0x7F, 0xFF, 4, 0});
              PoolPtr<CHAR16> text(DevicePathToText(reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(path.data())));
              const std::u16string got = text ? std::u16string(reinterpret_cast<const char16_t *>(text.get())) : u"";
              if (got != u"PCI(1F|2)\\\\EFI\\BOOT\\X.EFI") return Problems{"text differs"};
              return Problems{};
            }),
            Problems{});
}

}  // namespace
