#include "engine/forms/text/info_box.h"

#include <new>

#include "engine/forms/text/message_box_control.h"
#include "engine/forms/text/post_boxes.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/timer_events.h"
#include "platform/memory.h"
#include "platform/pool.h"

MessageBoxControl *gInfoBox = nullptr;

namespace {

constexpr UINT64 kTicksPerSecond = 10000000;  // 100 ns units
constexpr UINTN kShadowColumns = 2;
constexpr UINTN kShadowRows = 1;

// One box on the screen, with what lay under it.
struct InfoBox {
  MessageBoxControl *Box = nullptr;
  TextScreenBuffer *Under = nullptr;
  EFI_EVENT Timer = nullptr;
  volatile UINT8 Expired = 0;
  bool Timed = false;
  InfoBox *Next = nullptr;
};

InfoBox *gShownInfoBoxes = nullptr;

void EFIAPI ExpireInfoBox(EFI_EVENT, void *context) {
  auto *shown = static_cast<InfoBox *>(context);
  if (gInfoBox == shown->Box) gInfoBox = nullptr;
  CloseEventSafe(&shown->Timer);
  shown->Expired = 1;
}

void FreeInfoBox(InfoBox *shown) {
  CloseEventSafe(&shown->Timer);
  if (gInfoBox == shown->Box) gInfoBox = nullptr;
  DestroyObject(shown->Box);
  FreePoolAndNull(shown->Under);
  delete shown;
}

bool Covers(const InfoBox &shown, UINTN column, UINTN row) {
  const MessageBoxControl &box = *shown.Box;
  return column >= box.Column() && column < box.Column() + box.Width() + kShadowColumns && row >= box.Row() &&
         row < box.Row() + box.Height() + kShadowRows;
}

// The cells of the box and its shadow come back from the copy. Where a
// newer box lies over a cell, the cell goes into that box's copy instead,
// so that the newer box stays and the cell shows once it goes too.
void EraseInfoBox(const InfoBox &shown) {
  if (shown.Under == nullptr || gTextScreen == nullptr) return;
  const MessageBoxControl &box = *shown.Box;
  const UINTN lastRow = box.Row() + box.Height() + kShadowRows;
  const UINTN lastColumn = box.Column() + box.Width() + kShadowColumns;
  for (UINTN r = box.Row(); r < lastRow && r < gScreenRows; ++r) {
    for (UINTN c = box.Column(); c < lastColumn && c < gScreenColumns; ++c) {
      TextScreenBuffer *target = gTextScreen;
      // Newer boxes come first in the list; the nearest one above wins.
      for (InfoBox *newer = gShownInfoBoxes; newer != nullptr && newer != &shown; newer = newer->Next) {
        if (newer->Under != nullptr && Covers(*newer, c, r)) target = newer->Under;
      }
      const UINTN i = r * gScreenColumns + c;
      target->Characters[i] = shown.Under->Characters[i];
      target->Attributes[i] = shown.Under->Attributes[i];
    }
  }
  MarkRowsDirty(box.Row(), lastRow - 1 < gScreenRows ? lastRow - 1 : gScreenRows - 1);
}

}  // namespace

void RemoveExpiredInfoBoxes() {
  for (InfoBox **link = &gShownInfoBoxes; *link != nullptr;) {
    InfoBox *shown = *link;
    if (shown->Expired == 0) {
      link = &shown->Next;
      continue;
    }
    EraseInfoBox(*shown);
    *link = shown->Next;
    FreeInfoBox(shown);
  }
}

EFI_STATUS ShowInfoBox(const CHAR16 *title, const CHAR16 *message, UINT64 seconds, EFI_EVENT *event) {
  // A box without a timer stays drawn; a newer box takes its place here.
  for (InfoBox **link = &gShownInfoBoxes; *link != nullptr;) {
    InfoBox *shown = *link;
    if (shown->Timed) {
      link = &shown->Next;
      continue;
    }
    *link = shown->Next;
    FreeInfoBox(shown);
  }
  auto *shown = new (std::nothrow) InfoBox();
  if (shown == nullptr) return EFI_OUT_OF_RESOURCES;
  if (EFI_ERROR(CreateObject(&shown->Box))) {
    delete shown;
    return EFI_OUT_OF_RESOURCES;
  }
  EFI_STATUS status = shown->Box->Setup(title, message, static_cast<UINT8>(MessageBoxButtons::None));
  if (EFI_ERROR(status)) {
    FreeInfoBox(shown);
    return status;
  }
  shown->Under = SaveTextScreen();
  shown->Box->Draw();
  shown->Next = gShownInfoBoxes;
  gShownInfoBoxes = shown;
  gInfoBox = shown->Box;
  if (seconds == 0) return EFI_SUCCESS;

  shown->Timed = true;
  status =
      CreateTimerEvent(&shown->Timer, ExpireInfoBox, shown, TimerRelative, seconds * kTicksPerSecond, TPL_CALLBACK);
  if (EFI_ERROR(status)) {
    // The box stays until a newer one replaces it.
    shown->Timed = false;
    return status;
  }
  if (event != nullptr) *event = shown->Timer;
  return EFI_SUCCESS;
}
