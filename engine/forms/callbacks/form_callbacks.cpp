#include "engine/forms/callbacks/form_callbacks.h"

#include "engine/core/cached_values.h"
#include "engine/core/password_value.h"
#include "engine/forms/callback_context.h"
#include "engine/forms/callbacks/browser_actions.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"

bool gCallingAllCallbacks = false;
bool gDiscardRequested = false;
EFI_BROWSER_ACTION gCurrentBrowserAction = 0;
UINT16 gOrderedListItemCount = 0;

namespace {

constexpr UINT16 kQuestionSkippedOnRetrieve = 0x3812;
constexpr UINTN kActionQuestionConfig = sizeof(IfrOpHeader) + sizeof(IfrQuestionHeader);
constexpr UINT32 kEnginePasswordVariables[] = {5, 6};
constexpr UINTN kValueSize = sizeof(EFI_IFR_TYPE_VALUE);

enum class IfrValueType : UINT8 {
  Boolean = 4,
  Time = 5,
  Date = 6,
  String = 7,
  Other = 8,
  Undefined = 9,
  Buffer = 11,
  Ref = 12,
};

// A kept question value: its bytes and how many.
struct KeptValue {
  UINT8 *Bytes = nullptr;
  UINTN Size = 0;
  const ControlInfo *Control = nullptr;
};
KeptValue gControlOldValue;
KeptValue gControlNewValue;

void Forget(KeptValue &kept) {
  if (kept.Bytes != nullptr) ZeroMem(kept.Bytes, kept.Size);
  FreePoolAndNull(kept.Bytes);
  kept.Size = 0;
  kept.Control = nullptr;
}

bool IsInteractive(const ControlInfo &control) { return (control.Flags & control_flags::kInteractive) != 0; }

bool IsTextQuestion(IfrOp op) { return op == IfrOp::String || op == IfrOp::Password; }

// The question's bytes in storage; ordered lists as the question sizes them.
UINT16 StorageWidth(const ControlInfo &control, const IfrOpcode &question) {
  if (question.Op() != IfrOp::OrderedList) return GetQuestionWidth(question);
  UINT64 type = 0;
  UINT32 size = 1;
  GetOrderedListElementType(control, &type, &size);
  UINT32 items =
      gOrderedListItemCount != 0 ? gOrderedListItemCount : question.U8(offsetof(IfrOrderedList, MaxContainers));
  UINT32 width = items * size;
  const UINT32 maxWidth = question.U8(offsetof(IfrOrderedList, MaxContainers)) * size;
  if (width > maxWidth) width = maxWidth;
  if (width > kValueSize) width = kValueSize;
  return static_cast<UINT16>(width);
}

// Links and reset buttons get CHANGING only.
bool SendsChanged(const IfrOpcode &question) {
  return question.IsQuestion() && question.Op() != IfrOp::Ref && question.Op() != IfrOp::ResetButton;
}

bool IsBoardFormSet(EFI_HII_HANDLE handle) {
  const FormSetEntry *entry = FindFormSetEntry(handle);
  if (entry == nullptr) return false;
  const std::span<const UINT8> package = entry->PackageBytes();
  const IfrOpcode formSet(package, sizeof(EFI_HII_PACKAGE_HEADER));
  return formSet.Op() == IfrOp::FormSet && formSet.Guid(offsetof(IfrFormSet, Guid)) == kBoardSetupFormSetGuid;
}

bool MapAction(EngineAction action, EFI_BROWSER_ACTION &browserAction) {
  switch (action) {
    case EngineAction::Changing:
      browserAction = EFI_BROWSER_ACTION_CHANGING;
      return true;
    case EngineAction::Retrieve:
      browserAction = EFI_BROWSER_ACTION_RETRIEVE;
      return true;
    case EngineAction::FormOpen:
      browserAction = EFI_BROWSER_ACTION_FORM_OPEN;
      return true;
    case EngineAction::FormClose:
      browserAction = EFI_BROWSER_ACTION_FORM_CLOSE;
      return true;
    case EngineAction::DefaultStandard:
      browserAction = EFI_BROWSER_ACTION_DEFAULT_STANDARD;
      return true;
    case EngineAction::DefaultManufacturing:
      browserAction = EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
      return true;
  }
  return false;
}

EFI_STATUS CallInContext(const ControlInfo &control, UINT16 questionId, UINT8 type, EFI_IFR_TYPE_VALUE &value,
                         EFI_BROWSER_ACTION action) {
  const bool pushed = PushCallbackContext(control.Handle(), control.VariableIndex);
  gDiscardRequested = false;
  const EFI_STATUS status = InvokeConfigAccessCallback(control.Handle(), questionId, type, &value, action);
  if (pushed) PopCallbackContext();
  return status;
}

// The returned text into the question's storage, encoded when the
// question's text is kept encoded and the text is new.
void StoreReturnedText(const ControlInfo &control, UINT16 offset, UINT16 width, EFI_STRING_ID returned, bool isNew) {
  PoolPtr<CHAR16> text(GetHiiStringCopy(control.Handle(), returned, nullptr));
  if (!text) return;
  const UINTN size = UINTN{width} + sizeof(CHAR16);
  PoolPtr<CHAR16> buffer(static_cast<CHAR16 *>(AllocateZeroPool(size)));
  if (buffer) {
    const UINTN characters = width / sizeof(CHAR16);
    for (UINTN i = 0; i < characters && text[i] != 0; ++i) buffer[i] = text[i];
    if (isNew && IsPasswordEncoded(control)) {
      CHAR16 *encoded = CopyAndEncodePassword(buffer.get(), width);
      if (encoded != nullptr) {
        SetVariableValue(control.VariableIndex, offset, width, encoded);
        if (encoded != buffer.get()) {
          ZeroMem(encoded, width);
          FreePool(encoded);
        }
      }
    } else {
      SetVariableValue(control.VariableIndex, offset, width, buffer.get());
    }
    ZeroMem(buffer.get(), size);
  }
  ZeroMem(text.get(), StrSize(text.get()));
}

bool TextChanged(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *sent) {
  PoolPtr<CHAR16> text(GetHiiStringCopy(handle, id, nullptr));
  if (!text) return false;
  const bool changed = StrCmp(text.get(), sent) != 0;
  ZeroMem(text.get(), StrSize(text.get()));
  return changed;
}

// The value a callback is given, and what is needed to store its answer.
// Texts and bytes are wiped when it goes.
struct OutgoingValue {
  EFI_IFR_TYPE_VALUE Value{};
  UINT8 Type = static_cast<UINT8>(IfrValueType::Undefined);
  bool HasStorage = false;
  UINT16 Offset = 0;
  UINT16 Width = 0;
  PoolPtr<UINT8> Buffer;  // the question's bytes, NUL-terminated for texts
  UINTN BufferSize = 0;
  EFI_HII_HANDLE Handle = nullptr;
  EFI_STRING_ID SentText = 0;
  bool SentTypedText = false;

  OutgoingValue() = default;
  OutgoingValue(const OutgoingValue &) = delete;
  OutgoingValue &operator=(const OutgoingValue &) = delete;
  ~OutgoingValue() {
    if (SentText != 0) HiiClearStringAllLanguages(Handle, SentText);
    if (Buffer) ZeroMem(Buffer.get(), BufferSize);
    ZeroMem(&Value, sizeof(Value));
  }
};

// The kept old and new values go with every callback, whatever its end.
struct KeptValuesGuard {
  KeptValuesGuard() = default;
  KeptValuesGuard(const KeptValuesGuard &) = delete;
  KeptValuesGuard &operator=(const KeptValuesGuard &) = delete;
  ~KeptValuesGuard() {
    Forget(gControlOldValue);
    Forget(gControlNewValue);
  }
};

UINT8 ValueTypeOf(const IfrOpcode &question) {
  switch (question.Op()) {
    case IfrOp::OneOf:
    case IfrOp::Numeric:
      return question.U8(ifr_offset::kKindFlags) & kIfrNumericSizeMask;
    case IfrOp::CheckBox:
      return static_cast<UINT8>(IfrValueType::Boolean);
    case IfrOp::Date:
      return static_cast<UINT8>(IfrValueType::Date);
    case IfrOp::Time:
      return static_cast<UINT8>(IfrValueType::Time);
    case IfrOp::OrderedList:
      return static_cast<UINT8>(IfrValueType::Buffer);
    case IfrOp::String:
    case IfrOp::Password:
      return static_cast<UINT8>(IfrValueType::String);
    default:
      return static_cast<UINT8>(IfrValueType::Undefined);
  }
}

// FORM_OPEN passes nothing; ACTION its configuration string and REF
// nothing, neither read from storage; every other question its new value,
// while the browser's storage shows the driver the old one.
EFI_STATUS PrepareValue(const ControlInfo &control, EFI_BROWSER_ACTION action, OutgoingValue &out) {
  const IfrOpcode question = QuestionOf(control);
  const IfrOp kind = question.Op();
  out.Handle = control.Handle();
  if (action == EFI_BROWSER_ACTION_FORM_OPEN) return EFI_SUCCESS;
  if (kind == IfrOp::Action) {
    out.Type = static_cast<UINT8>(IfrValueType::Other);
    const UINT16 config = question.U16(kActionQuestionConfig);
    CopyMem(out.Value.Bytes, &config, sizeof(config));
    return EFI_SUCCESS;
  }
  if (kind == IfrOp::Ref) {
    out.Type = static_cast<UINT8>(IfrValueType::Ref);
    return EFI_SUCCESS;
  }

  out.HasStorage = true;
  out.Offset = GetQuestionVarOffset(control);
  out.Width = StorageWidth(control, question);
  out.BufferSize = UINTN{out.Width} + (IsTextQuestion(kind) ? sizeof(CHAR16) : 0);
  out.Buffer.reset(static_cast<UINT8 *>(AllocateZeroPool(out.BufferSize == 0 ? 1 : out.BufferSize)));
  if (!out.Buffer) return EFI_OUT_OF_RESOURCES;
  if (kind == IfrOp::Password && gControlNewValue.Bytes != nullptr && gControlNewValue.Control == &control) {
    CopyMem(out.Buffer.get(), gControlNewValue.Bytes,
            gControlNewValue.Size < out.Width ? gControlNewValue.Size : out.Width);
    out.SentTypedText = true;
  } else {
    GetVariableValue(control.VariableIndex, out.Offset, out.Width, out.Buffer.get(), FALSE);
  }
  if (gControlOldValue.Bytes != nullptr && gControlOldValue.Control == &control)
    SetVariableValue(control.VariableIndex, out.Offset, gControlOldValue.Size, gControlOldValue.Bytes);

  out.Type = ValueTypeOf(question);
  if (IsTextQuestion(kind)) {
    out.SentText = AddStringInEveryLanguage(control.Handle(), reinterpret_cast<const CHAR16 *>(out.Buffer.get()));
    CopyMem(out.Value.Bytes, &out.SentText, sizeof(out.SentText));
  } else {
    CopyMem(out.Value.Bytes, out.Buffer.get(), out.Width < kValueSize ? out.Width : kValueSize);
  }
  return EFI_SUCCESS;
}

// The driver's answer into the current values.
void WriteBack(const ControlInfo &control, const OutgoingValue &sent, const EFI_IFR_TYPE_VALUE &answer) {
  const IfrOp kind = QuestionOf(control).Op();
  if (!IsTextQuestion(kind)) {
    if (sent.Width != 0)
      SetVariableValue(control.VariableIndex, sent.Offset, sent.Width < kValueSize ? sent.Width : kValueSize,
                       answer.Bytes);
    return;
  }
  EFI_STRING_ID returned = 0;
  CopyMem(&returned, answer.Bytes, sizeof(returned));
  // The same string with the same text is the value sent: its bytes go back
  // as they were (an encoded text may hold characters a string cannot),
  // since storage showed the driver the old value meanwhile.
  const bool isNew = sent.SentTypedText || returned != sent.SentText ||
                     TextChanged(control.Handle(), returned, reinterpret_cast<const CHAR16 *>(sent.Buffer.get()));
  if (returned != 0 && isNew)
    StoreReturnedText(control, sent.Offset, sent.Width, returned, isNew);
  else if (sent.Width != 0)
    SetVariableValue(control.VariableIndex, sent.Offset, sent.Width, sent.Buffer.get());
  // A password the driver handed back must not stay readable either.
  if (kind == IfrOp::Password && returned != sent.SentText) HiiClearStringAllLanguages(control.Handle(), returned);
}

}  // namespace

EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE handle, UINT16 questionId, UINT8 type, EFI_IFR_TYPE_VALUE *value,
                                      EFI_BROWSER_ACTION action) {
  if (gHiiDatabase == nullptr) return EFI_NOT_READY;
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = gHiiDatabase->GetPackageListHandle(gHiiDatabase, handle, &driver);
  if (EFI_ERROR(status)) return status;
  EFI_HII_CONFIG_ACCESS_PROTOCOL *access = nullptr;
  status = gBS->HandleProtocol(driver, &gEfiHiiConfigAccessProtocolGuid, reinterpret_cast<void **>(&access));
  if (EFI_ERROR(status)) return status;

  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  {
    InFormCallbackScope inCallback;
    gCallingAllCallbacks = true;
    gCurrentBrowserAction = action;
    status = access->Callback(access, action, questionId, type, value, &request);
    gCurrentBrowserAction = 0;
    gCallingAllCallbacks = false;
  }
  if (EFI_ERROR(status)) return status;
  // Packages the driver added or removed meanwhile may have been replayed.
  const EFI_STATUS finished = FinishDynamicPageUpdate();
  if (request != EFI_BROWSER_ACTION_REQUEST_NONE) return HandleFormActionRequest(request);
  // Without pages there was nothing to finish; that is no failure of the driver's.
  return finished == EFI_UNSUPPORTED ? EFI_SUCCESS : finished;
}

EFI_STATUS CallFormCallback(const ControlInfo &control, UINT16 questionId, const void *, EngineAction action) {
  EFI_BROWSER_ACTION browserAction = 0;
  if (!MapAction(action, browserAction)) return EFI_UNSUPPORTED;
  if (control.HiiHandle == ~UINT64{0}) return EFI_SUCCESS;
  KeptValuesGuard forgetKeptValues;

  const bool sendsChanged = SendsChanged(QuestionOf(control));
  OutgoingValue outgoing;
  if (EFI_STATUS status = PrepareValue(control, browserAction, outgoing); EFI_ERROR(status)) return status;

  EFI_IFR_TYPE_VALUE value = outgoing.Value;
  EFI_STATUS status = CallInContext(control, questionId, outgoing.Type, value, browserAction);
  if (status == EFI_UNSUPPORTED && browserAction == EFI_BROWSER_ACTION_CHANGING && outgoing.HasStorage &&
      !IsBoardFormSet(control.Handle())) {
    // "Not handled": the edit stands as the user made it.
    value = outgoing.Value;
    status = EFI_SUCCESS;
  }
  if (control.Type() != control_type::kLink && status == EFI_SUCCESS && outgoing.HasStorage && !gDiscardRequested)
    WriteBack(control, outgoing, value);

  if (browserAction == EFI_BROWSER_ACTION_CHANGING && status == EFI_SUCCESS && sendsChanged) {
    EFI_IFR_TYPE_VALUE changed = value;
    CallInContext(control, questionId, outgoing.Type, changed, EFI_BROWSER_ACTION_CHANGED);
    ZeroMem(&changed, sizeof(changed));
  }
  ZeroMem(&value, sizeof(value));
  return status;
}

EFI_STATUS CallFormCallbackChanged(EFI_HII_HANDLE handle, UINT16 questionId, UINT64 number) {
  EFI_IFR_TYPE_VALUE value{};
  CopyMem(value.Bytes, &number, sizeof(number));
  const UINT8 numberType = 3;  // NUM_SIZE_64
  InvokeConfigAccessCallback(handle, questionId, numberType, &value, EFI_BROWSER_ACTION_CHANGED);
  return FinishDynamicPageUpdate();
}

EFI_STATUS CallFormCallbackRefresh(const ControlInfo &control, UINT16 questionId) {
  EFI_IFR_TYPE_VALUE value{};
  const UINT16 prompt = GetPromptToken(QuestionOf(control));
  CopyMem(value.Bytes, &prompt, sizeof(prompt));
  return CallInContext(control, questionId, static_cast<UINT8>(IfrValueType::Other), value,
                       EFI_BROWSER_ACTION_CHANGING);
}

void SaveControlOldValue(const ControlInfo *control) {
  Forget(gControlOldValue);
  if (control == nullptr || !IsInteractive(*control)) return;
  const IfrOpcode question = QuestionOf(*control);
  const UINT16 width = StorageWidth(*control, question);
  if (width == 0) return;
  gControlOldValue.Bytes = static_cast<UINT8 *>(AllocateZeroPool(width));
  if (gControlOldValue.Bytes == nullptr) return;
  gControlOldValue.Size = width;
  gControlOldValue.Control = control;
  GetVariableValue(control->VariableIndex, GetQuestionVarOffset(*control), width, gControlOldValue.Bytes, FALSE);
}

void SaveControlNewValue(const ControlInfo &control, const void *value) {
  Forget(gControlNewValue);
  if (!IsInteractive(control) || value == nullptr) return;
  const UINT16 width = StorageWidth(control, QuestionOf(control));
  if (width == 0) return;
  gControlNewValue.Bytes = static_cast<UINT8 *>(AllocateCopyPool(width, value));
  if (gControlNewValue.Bytes == nullptr) return;
  gControlNewValue.Size = width;
  gControlNewValue.Control = &control;
}

void CallAllFormCallbacks(EngineAction action) {
  gCallingAllCallbacks = true;
  for (UINT32 pageIndex = 0; pageIndex < GetPageCount(); ++pageIndex) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(pageIndex, &page)) || !page->HasHandle()) continue;
    for (UINT32 i = 0; i < page->ControlCount; ++i) {
      const ControlInfo *control = GetControlAtOffset(page->ControlOffsets()[i]);
      if (control == nullptr || !IsInteractive(*control) || control->QuestionOpcode == nullptr) continue;
      if (action == EngineAction::Retrieve && control->QuestionId == kQuestionSkippedOnRetrieve) continue;
      SaveControlOldValue(nullptr);
      CallFormCallback(*control, control->QuestionId, nullptr, action);
    }
  }
  gCallingAllCallbacks = false;
}

bool IsPasswordEncoded(const ControlInfo &control) {
  for (UINT32 index : kEnginePasswordVariables)
    if (control.VariableIndex == index) return true;
  return false;
}
