// Makes the image cache the source of the views' pictures (by path, by
// image id, from memory). The graphical setup calls it before it builds
// its first view; until then views get no pictures.
#pragma once

void UseImageCacheForViews();
