#include "engine/core/save/legacy_group_memory.h"

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/cached_values.h"
#include "resources/setup_variables.h"

RememberedLegacyGroup RememberLegacyGroup() {
  const BootOption *group = gCurrentLegacyGroup;
  if (group == nullptr || gBootOptions == nullptr || group < gBootOptions || group >= gBootOptions + gBootOptionCount)
    return {};
  return {true, group->Number};
}

void RestoreLegacyGroup(const RememberedLegacyGroup &group) {
  if (!group.Present) return;
  BootOption *option = FindBootOption(group.Number);
  if (option == nullptr) return;
  gCurrentLegacyGroup = option;
  const UINT16 count = option->DeviceCount;
  SetVariableValue(static_cast<UINT32>(SetupVariableIndex::LegacyGroupDeviceCount), 0, sizeof(count), &count);
}
