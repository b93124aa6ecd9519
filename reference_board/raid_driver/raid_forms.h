// The RAID driver's setup forms, described with the typed form builder:
// its volumes and disks, the create form, and the action that has the
// setup open its RAID wizard after a restart. Used by the build-time
// generator only.
#pragma once

#include "tools/forms/form_builder.h"
#include "tools/forms/string_table.h"

namespace board::raid_forms {

// {2F6A1D3B-8C4E-4B19-A752-3E910C6D48B5}
inline constexpr EFI_GUID kFormSetGuid = {0x2F6A1D3B, 0x8C4E, 0x4B19, {0xA7, 0x52, 0x3E, 0x91, 0x0C, 0x6D, 0x48, 0xB5}};

forms::FormSet DescribeRaidForms(forms::StringTable &strings);

}  // namespace board::raid_forms
