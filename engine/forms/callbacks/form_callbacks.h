// Calls into the Config Access callbacks of the drivers whose questions
// are interactive: when the forms open, when values are retrieved, when
// the forms close, and around every change (CHANGING, then CHANGED). The
// engine builds the typed value from the current values, writes back what
// the driver returns, and acts on the driver's browser action request.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "platform/uefi/protocols/hii.h"

enum class EngineAction : UINT32 {
  Changing = 1,
  Retrieve = 2,
  FormOpen = 3,
  FormClose = 4,
  DefaultStandard = 0x1000,
  DefaultManufacturing = 0x1001,
};

// The formset of the board's own setup pages. Its driver relies on
// EFI_UNSUPPORTED from CHANGING refusing an edit; for every other formset
// that answer means "not handled" and the edit stands.
inline constexpr EFI_GUID kBoardSetupFormSetGuid = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};

// Set while CallAllFormCallbacks runs, and around each single callback.
extern bool gCallingAllCallbacks;
// Set by a discard request of the driver, so that its value is not kept.
extern bool gDiscardRequested;
// The browser action of the callback now running (0 none).
extern EFI_BROWSER_ACTION gCurrentBrowserAction;
// Items of the ordered list being edited, kept by its control.
extern UINT16 gOrderedListItemCount;

// EFI_UNSUPPORTED for an action not above; EFI_SUCCESS at once for a
// control whose handle is all ones. A CHANGING that succeeds (or that a
// driver of another formset answers with EFI_UNSUPPORTED) is followed by
// CHANGED with the same value, except for links.
EFI_STATUS CallFormCallback(const ControlInfo &control, UINT16 questionId, const void *ignored, EngineAction action);
// CHANGED with a 64-bit number, for questions the setup changes itself;
// the driver's answer is not looked at. The status of ending a pending
// page update.
EFI_STATUS CallFormCallbackChanged(EFI_HII_HANDLE handle, UINT16 questionId, UINT64 value);
// CHANGING with the question's prompt as an OTHER value, for refreshing actions.
EFI_STATUS CallFormCallbackRefresh(const ControlInfo &control, UINT16 questionId);
// The one path to a driver: its Config Access protocol through the
// package list's driver handle.
EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE handle, UINT16 questionId, UINT8 type, EFI_IFR_TYPE_VALUE *value,
                                      EFI_BROWSER_ACTION action);

// Keep the question's value before a change (read from the current values)
// and the value about to be set (PASSWORD: the typed text), for an
// interactive control; NULL or another control frees what was kept.
void SaveControlOldValue(const ControlInfo *control);
void SaveControlNewValue(const ControlInfo &control, const void *value);

// Every interactive control of every loaded page; RETRIEVE passes over
// question 0x3812.
void CallAllFormCallbacks(EngineAction action);

// True when the question's stored text is encoded (the engine's password
// variables).
bool IsPasswordEncoded(const ControlInfo &control);
