// Which face a label draws with: the loaded font file of its GUID, else the
// first font file loaded, else the face built into the driver.
#pragma once

#include "SkRefCnt.h"
#include "SkTypeface.h"
#include "platform/uefi/types.h"

sk_sp<SkTypeface> ChooseSetupTypeface(const EFI_GUID *fontGuid);
