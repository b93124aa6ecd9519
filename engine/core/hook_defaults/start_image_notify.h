// Tells the board's firmware when a boot image is about to start and when
// it returned, for boards that prepare or restore hardware around it.
#pragma once

void NotifyPlatformBeforeStartImage();
void NotifyPlatformAfterStartImage();
