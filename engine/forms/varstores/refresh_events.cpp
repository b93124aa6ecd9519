#include "engine/forms/varstores/refresh_events.h"

#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/ifr/grow_buffer.h"
#include "engine/forms/ifr/ifr_reader.h"
#include "engine/forms/questions/question_reload.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

// The driver changed the question's value: take it, and let an interactive
// question's driver see the change, with the old value kept for it.
void ReloadSignalledQuestion(const ControlInfo &control) {
  LoadControlDefaultValue(control);
  if ((control.Flags & control_flags::kInteractive) == 0) return;
  SaveControlOldValue(&control);
  CallFormCallback(control, control.QuestionId, nullptr, EngineAction::Changing);
}

}  // namespace

RefreshIdHandler gRefreshIdHandler = ReloadSignalledQuestion;

namespace {

struct RefreshEvent {
  EFI_EVENT Event = nullptr;
  ControlInfo *Control = nullptr;  // pool copy of the header, the notify context
};

GrowBuffer gRefreshEvents;

UINT32 EventCount() { return static_cast<UINT32>(gRefreshEvents.Size() / sizeof(RefreshEvent)); }
RefreshEvent *EventAt(UINT32 i) { return reinterpret_cast<RefreshEvent *>(gRefreshEvents.Data()) + i; }

void EFIAPI RefreshIdNotify(EFI_EVENT, void *context) {
  const auto *control = static_cast<const ControlInfo *>(context);
  if (control != nullptr && control->HiiHandle != 0 && gRefreshIdHandler != nullptr) gRefreshIdHandler(*control);
}

// The event group of the first REFRESH_ID in the question's scope.
bool FindRefreshGroup(const ControlInfo &control, EFI_GUID *group) {
  const std::span<const UINT8> package = FindPackageOfOpcode(control.QuestionOpcode);
  if (package.empty()) return false;
  const IfrOpcode question(package, static_cast<UINTN>(control.Question() - package.data()));
  if (!question.Valid() || !question.Scope()) return false;
  const UINTN end = IfrScopeEnd(package, question.Offset());
  for (IfrOpcode op = question.Next(); op.Valid() && op.Offset() < end; op = op.Next()) {
    if (op.Op() != IfrOp::RefreshId) continue;
    if (!op.Has(offsetof(IfrRefreshId, RefreshEventGroupId), sizeof(EFI_GUID))) return false;
    *group = op.Guid(offsetof(IfrRefreshId, RefreshEventGroupId));
    return true;
  }
  return false;
}

}  // namespace

EFI_STATUS CreateRefreshIdEvent(const ControlInfo &control) {
  EFI_GUID group{};
  if (gBS == nullptr || !FindRefreshGroup(control, &group)) return EFI_UNSUPPORTED;
  RefreshEvent entry;
  entry.Control = static_cast<ControlInfo *>(AllocateCopyPool(sizeof(ControlInfo), &control));
  if (entry.Control == nullptr) return EFI_UNSUPPORTED;
  if (EFI_ERROR(
          gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RefreshIdNotify, entry.Control, &group, &entry.Event)) ||
      !gRefreshEvents.Append(&entry, sizeof(entry))) {
    if (entry.Event != nullptr) gBS->CloseEvent(entry.Event);
    FreePool(entry.Control);
    return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

void CloseRefreshIdEvent(const ControlInfo &control) {
  for (UINT32 i = 0; i < EventCount(); ++i) {
    RefreshEvent &entry = *EventAt(i);
    if (entry.Event == nullptr || entry.Control->HiiHandle != control.HiiHandle ||
        entry.Control->QuestionOpcode != control.QuestionOpcode ||
        entry.Control->ConditionOpcode != control.ConditionOpcode)
      continue;
    gBS->CloseEvent(entry.Event);
    entry.Event = nullptr;
    FreePoolAndNull(entry.Control);
    return;
  }
}

void CloseAllRefreshIdEvents() {
  for (UINT32 i = 0; i < EventCount(); ++i) {
    RefreshEvent &entry = *EventAt(i);
    if (entry.Event != nullptr && gBS != nullptr) gBS->CloseEvent(entry.Event);
    FreePoolAndNull(entry.Control);
  }
  gRefreshEvents.Free();
}

UINT32 RefreshIdEventCount() {
  UINT32 open = 0;
  for (UINT32 i = 0; i < EventCount(); ++i) open += EventAt(i)->Event != nullptr ? 1 : 0;
  return open;
}
