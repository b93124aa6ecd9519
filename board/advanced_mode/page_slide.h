// The slide between two form pages when another tab is chosen.
#pragma once

// Slides the page shown in from the right; nothing when it is the page
// shown before, or has no widget yet.
void StartPageSlide();
