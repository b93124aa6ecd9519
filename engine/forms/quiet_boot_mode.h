// The graphics mode for the quiet-boot logo: the display's preferred
// resolution when the logo is shown scaled, else 1024 x 768.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/types.h"

struct Resolution {
  UINT32 Width = 0;
  UINT32 Height = 0;
};

// The preferred resolution that EDID announces in its first detailed timing
// descriptor; nothing for a short EDID, one without a preferred mode or a
// timing of no size.
std::optional<Resolution> EdidPreferredResolution(std::span<const UINT8> edid);

void SelectGopModeForQuietBoot();
