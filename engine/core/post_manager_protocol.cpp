#include "engine/core/post_manager_protocol.h"

#include "engine/core/boot/handshake.h"
#include "engine/core/console_notify.h"
#include "engine/core/gop_modes.h"
#include "engine/core/post_logo.h"
#include "engine/core/post_screen.h"
#include "engine/core/post_state.h"
#include "engine/forms/boot_logo_table.h"
#include "engine/forms/companion_context.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/post_boxes.h"
#include "engine/forms/text/post_message_area.h"
#include "engine/forms/text/post_screen_setup.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_measure.h"
#include "platform/pool.h"
#include "platform/services.h"

ProgressBarRecord *gProgressRecord = nullptr;
UINT8 gPostMessagesEnabled = 1;

namespace {

constexpr UINTN kFrameBand = 2;
constexpr UINTN kBitmapLineHeight = 19;
constexpr ProgressBarColor kBarBackground = {0, 0, 0, 0};
constexpr ProgressBarColor kBarGrey = {0xC0, 0xC0, 0xC0, 0};
constexpr UINTN kPostMessageAttribute = 1;

bool HaveConsole() { return gST->ConOut != nullptr; }

// Forwarding first hands the companion fresh engine pointers.
bool CompanionServes() { return !EFI_ERROR(ShareEngineContext()) && gCompanionInterface != nullptr; }

void BltFillRectangle(const ProgressBarColor *colour, UINTN x, UINTN y, UINTN width, UINTN height) {
  if (gQuietBoot == 0 || gGop == nullptr || colour == nullptr || width == 0 || height == 0) return;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL pixel{colour->Blue, colour->Green, colour->Red, 0};
  gGop->Blt(gGop, &pixel, EfiBltVideoFill, 0, 0, x, y, width, height, 0);
}

void DrawProgressStep() {
  ProgressBarRecord &bar = *gProgressRecord;
  bar.Filled += bar.StepWidth;
  if (bar.Visible == 0 || bar.Filled > bar.Width) return;
  BltFillRectangle(bar.Background, bar.X, bar.Y, bar.Width, bar.Height);
  BltFillRectangle(bar.Fill, bar.X, bar.Y, bar.Filled, bar.Height);
  BltFillRectangle(bar.Frame, bar.X, bar.Y, bar.Width, kFrameBand);
  BltFillRectangle(bar.Frame, bar.X, bar.Y + bar.Height - kFrameBand, bar.Width, kFrameBand);
  BltFillRectangle(bar.Frame, bar.X, bar.Y, kFrameBand, bar.Height);
  BltFillRectangle(bar.Frame, bar.X + bar.Width - kFrameBand, bar.Y, kFrameBand, bar.Height);
}

ProgressBarColor *NewColour(const ProgressBarColor &colour) {
  return static_cast<ProgressBarColor *>(AllocateCopyPool(sizeof(colour), &colour));
}

void FreeBarColours(ProgressBarRecord &bar) {
  FreePoolAndNull(bar.Background);
  FreePoolAndNull(bar.Frame);
  FreePoolAndNull(bar.Fill);
}

EFI_STATUS EFIAPI PostMgrDisplayPostMessage(CHAR16 *message) {
  if (gPostMessagesEnabled == 0) return EFI_UNSUPPORTED;
  if (!HaveConsole()) return EFI_NOT_READY;
  return WritePostMessage(message, true);
}

EFI_STATUS EFIAPI PostMgrDisplayPostMessageEx(CHAR16 *message, UINTN attribute) {
  if (gPostMessagesEnabled == 0 || attribute != kPostMessageAttribute) return EFI_UNSUPPORTED;
  if (!HaveConsole()) return EFI_NOT_READY;
  return WritePostMessage(message, false);
}

EFI_STATUS EFIAPI PostMgrDisplayBitmapString(CHAR16 *string, UINTN x, UINTN y, UINT32 alignment, UINT32 foreground,
                                             UINT32 background) {
  if (!HaveConsole()) return EFI_NOT_READY;
  RelocateGop();
  UINTN screenW = 0;
  UINTN screenH = 0;
  GetScreenSize(&screenW, &screenH);
  if (EFI_ERROR(LocateHiiProtocols()) || gGop == nullptr || screenW == 0 || gQuietBoot == 0) return EFI_UNSUPPORTED;
  if (string == nullptr || string[0] == 0) return EFI_SUCCESS;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *bitmap = nullptr;
  UINTN width = 0;
  UINTN stride = 0;
  const EFI_STATUS status = GetGlyphsForString(string, foreground, background, &width, &bitmap, &stride);
  if (EFI_ERROR(status)) return status;
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> owned(bitmap);
  BlitAlignedImage(bitmap, alignment, width, kBitmapLineHeight, static_cast<INT64>(x), static_cast<INT64>(y), stride);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostMgrMessageBox(CHAR16 *title, CHAR16 *message, UINT8 type, UINT8 *selection) {
  if (!HaveConsole()) return EFI_NOT_READY;
  if (CompanionServes()) return gCompanionInterface->MessageBox(title, message, type, selection);
  UINTN width = 0;
  UINTN height = 0;
  GetScreenSize(&width, &height);
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> saved;
  if (gPostState == PostState::TextPostScreen && width != 0 && height != 0) {
    saved = PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>::Allocate(width * height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
    if (saved && EFI_ERROR(gGop->Blt(gGop, saved.get(), EfiBltVideoToBltBuffer, 0, 0, 0, 0, width, height, 0)))
      saved.reset();
  }
  const EFI_STATUS status = ShowTextMessageBox(title, message, type, selection);
  if (saved) gGop->Blt(gGop, saved.get(), EfiBltBufferToVideo, 0, 0, 0, 0, width, height, 0);
  return status;
}

EFI_STATUS EFIAPI PostMgrSwitchToPostScreen() {
  if (gPostMessagesEnabled == 0 || gQuietBoot == 0) return EFI_UNSUPPORTED;
  RelocateGop();
  if (gGop == nullptr) return EFI_UNSUPPORTED;
  gQuietBoot = 0;
  ClearGraphicsScreen();
  InvalidateBootLogoTable();
  const UINTN bottom = gScreenRows - 1;
  gDirtyRowFirst = 0;
  if (gDirtyRowLast == kNoDirtyRow || gDirtyRowLast < bottom) gDirtyRowLast = bottom;
  FlushScreenBuffer();
  SetupPostScreen();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostMgrSetCursorPosition(UINTN column, UINTN row) {
  if (column >= gScreenColumns || row >= gScreenRows) return EFI_UNSUPPORTED;
  gPostMessageArea.Column = column;
  gPostMessageArea.Row = row;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostMgrGetCursorPosition(UINTN *column, UINTN *row) {
  if (column == nullptr || row == nullptr) return EFI_INVALID_PARAMETER;
  *column = gPostMessageArea.Column < gScreenColumns ? gPostMessageArea.Column : gScreenColumns - 1;
  *row = gPostMessageArea.Row < gScreenRows ? gPostMessageArea.Row : gScreenRows - 1;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostMgrInitProgressBar(UINTN x, UINTN y, UINTN width, UINTN height, UINTN steps) {
  if (CompanionServes()) return gCompanionInterface->InitProgressBar(x, y, width, height, steps);
  if (gProgressRecord == nullptr) return EFI_NOT_READY;
  if (steps == 0) return EFI_INVALID_PARAMETER;
  ProgressBarRecord &bar = *gProgressRecord;
  FreeBarColours(bar);
  bar.X = x;
  bar.Y = y;
  bar.StepWidth = width / steps;
  bar.Width = steps * bar.StepWidth;
  bar.Height = height;
  bar.Background = NewColour(kBarBackground);
  bar.Frame = NewColour(kBarGrey);
  bar.Fill = NewColour(kBarGrey);
  bar.Visible = 0;
  bar.Initialised = 1;
  return (bar.Background && bar.Frame && bar.Fill) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI PostMgrStepProgressBar() {
  if (CompanionServes()) return gCompanionInterface->StepProgressBar();
  if (gProgressRecord == nullptr || gProgressRecord->Initialised == 0) return EFI_UNSUPPORTED;
  DrawProgressStep();
  return EFI_SUCCESS;
}

UINTN EFIAPI PostMgrGetPostStatus() { return static_cast<UINTN>(gPostState); }

EFI_STATUS EFIAPI PostMgrInfoBox(CHAR16 *title, CHAR16 *message, UINTN seconds, EFI_EVENT *event) {
  if (!HaveConsole()) return EFI_NOT_READY;
  if (CompanionServes()) return gCompanionInterface->InfoBox(title, message, seconds, event);
  return ShowInfoBox(title, message, seconds, event);
}

EFI_STATUS EFIAPI PostMgrSetAttribute(UINT8 attribute) {
  gPostMessageArea.Attribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostMgrShowMenu(EFI_HANDLE hii, UINT16 title, UINT16 legend, PostMenuItem *items, UINT16 count,
                                  UINT16 *selection) {
  if (!HaveConsole() || !PostStateAtLeast(PostState::Handshake)) return EFI_NOT_READY;
  if (CompanionServes()) return gCompanionInterface->PostMenu(hii, title, legend, items, count, selection);
  return ShowPostMenu(hii, title, legend, items, count, selection);
}

EFI_STATUS EFIAPI PostMgrMessageBoxEx(CHAR16 *title, CHAR16 *message, CHAR16 *legend, UINT32 style, UINT8 type,
                                      UINT16 *options, UINT16 optionCount, PostKeyRecord *hotKeys, UINT16 hotKeyCount,
                                      UINT8 *selection, PostKeyRecord *key) {
  if (!HaveConsole()) return EFI_NOT_READY;
  if (CompanionServes())
    return gCompanionInterface->MessageBoxEx(title, message, legend, style, type, options, optionCount, hotKeys,
                                             hotKeyCount, selection, key);
  return ShowTextMessageBoxEx(title, message, legend, style, type, options, optionCount, hotKeys, hotKeyCount,
                              selection, key);
}

EFI_STATUS EFIAPI PostMgrPopup(UINT8 action, CHAR16 *title, CHAR16 *message, CHAR16 *legend, UINT64 percent,
                               void **handle, PostKeyRecord *key) {
  if (!HaveConsole()) return EFI_NOT_READY;
  if (CompanionServes()) return gCompanionInterface->Popup(action, title, message, legend, percent, handle, key);
  return ShowProgressBox(action, title, message, legend, percent, handle, key);
}

EFI_STATUS EFIAPI PostMgrGetAttribute(UINT8 *attribute) {
  if (attribute == nullptr) return EFI_INVALID_PARAMETER;
  *attribute = gPostMessageArea.Attribute;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostMgrTextBox(EFI_HANDLE hii, UINT16 title, TextEntryItem *items, UINT16 count,
                                 TextEntryFilter filter) {
  if (!HaveConsole()) return EFI_NOT_READY;
  if (CompanionServes()) return gCompanionInterface->TextBox(hii, title, items, count, filter);
  return ShowTextEntryBox(hii, title, items, count, filter);
}

EFI_STATUS EFIAPI PostMgrInvalidateBootLogo() {
  InvalidateBootLogoTable();
  return EFI_SUCCESS;
}

}  // namespace

POST_MANAGER_PROTOCOL gPostManagerProtocol = {
    PostMgrHandshake,
    PostMgrDisplayPostMessage,
    PostMgrDisplayPostMessageEx,
    PostMgrDisplayBitmapString,
    PostMgrMessageBox,
    PostMgrSwitchToPostScreen,
    PostMgrSetCursorPosition,
    PostMgrGetCursorPosition,
    PostMgrInitProgressBar,
    PostMgrStepProgressBar,
    PostMgrGetPostStatus,
    PostMgrInfoBox,
    PostMgrSetAttribute,
    PostMgrShowMenu,
    PostMgrMessageBoxEx,
    PostMgrPopup,
    PostMgrGetAttribute,
    PostMgrTextBox,
    PostMgrInvalidateBootLogo,
};

BOOT_LOGO_INVALIDATE_PROTOCOL gBootLogoInvalidateProtocol = {PostMgrInvalidateBootLogo};

EFI_STATUS AllocateProgressRecord() {
  FreeProgressRecord();
  gProgressRecord = static_cast<ProgressBarRecord *>(AllocateZeroPool(sizeof(ProgressBarRecord)));
  return gProgressRecord != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void FreeProgressRecord() {
  if (gProgressRecord != nullptr) FreeBarColours(*gProgressRecord);
  FreePoolAndNull(gProgressRecord);
}

void ShowProgressBarOverLogo() {
  if (gProgressRecord == nullptr) return;
  gProgressRecord->Visible = 1;
  if (gProgressRecord->Initialised != 0) DrawProgressStep();
}
