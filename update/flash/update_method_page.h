// The update-method pop-up over the flash page: storage or Internet. A
// button's first press selects its method, the second (or Next) acts.
#pragma once

#include "ui/runtime/setup/setup_node.h"

void BuildUpdateMethodPage();
void SelectStorageMethod(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void SelectInternetMethod(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void UpdateMethodNextHandler(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
