#include "engine/forms/text_pages/page_object.h"

#include "engine/core/hook_table.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_pages/application_object.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"

namespace {

constexpr UINT64 kEngineHandle = ~UINT64{0};
// What shows between the frames: the bars' blue.
constexpr UINT8 kScreenBackground = 0x17;

// The entries the root page shows in place of its links: prompt and help.
struct ExitEntry {
  EngineString Prompt;
  EngineString Help;
};
constexpr ExitEntry kExitEntries[6] = {
    {EngineString::LoadFailSafeDefaults, EngineString::LoadFailSafeDefaults},
    {EngineString::LoadOptimizedDefaults, EngineString::LoadOptimizedDefaults},
    {EngineString::SaveAndExitSetup, EngineString::SaveDataToNvram},
    {EngineString::ExitWithoutSaving, EngineString::AbandonAllData},
    {EngineString::SaveAndReset, EngineString::SaveDataToNvram},
    {EngineString::ResetWithoutSaving, EngineString::AbandonAllData},
};

ControlInfo EngineRecord(UINT16 type, UINT16 page, const void *opcode) {
  ControlInfo info{};
  info.HiiHandle = kEngineHandle;
  info.Flags = control_flags::kValid;
  info.ControlType = type;
  info.PageIndex = page;
  info.DestinationPage = kNoDestinationPage;
  info.QuestionOpcode = opcode;
  return info;
}

}  // namespace

PageObject::~PageObject() {
  for (FrameObject *&frame : frames_) {
    DestroyObject(frame);
    frame = nullptr;
  }
}

FrameObject *PageObject::Frame(FrameType type) const {
  for (FrameObject *frame : frames_) {
    if (frame != nullptr && frame->Type() == type) return frame;
  }
  return nullptr;
}

bool PageObject::HoldsInput() const {
  const FrameObject *controls = Frame(FrameType::Controls);
  return controls != nullptr && controls->HoldsInput();
}

EFI_STATUS PageObject::Initialize(const void *pageInfo) {
  if (pageInfo == nullptr) return EFI_INVALID_PARAMETER;
  CopyMem(&info_, pageInfo, sizeof(info_));
  for (UINTN i = 0; i < kFrameCount; ++i) {
    if (EFI_ERROR(CreateObject(&frames_[i]))) return EFI_OUT_OF_RESOURCES;
    frames_[i]->SetPageIndex(info_.PageIndex);
    EFI_STATUS status = frames_[i]->Initialize(&gFrameLayout[i]);
    if (EFI_ERROR(status)) return status;
    status = PopulateFrame(*frames_[i]);
    if (status == EFI_OUT_OF_RESOURCES || status == EFI_INVALID_PARAMETER) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS PageObject::PopulateFrame(FrameObject &frame) {
  switch (frame.Type()) {
    case FrameType::Controls:
      return AddPageControls(frame);
    case FrameType::Title:
    case FrameType::StatusLine: {
      versionOpcode_ = SubtitleOpcode{kSubtitleOpCode, sizeof(SubtitleOpcode), 0, 0, 0};
      if (frame.Type() == FrameType::StatusLine) versionOpcode_.Prompt = static_cast<UINT16>(EngineString::VersionLine);
      versionInfo_ = EngineRecord(control_type::kSubtitle, info_.PageIndex, &versionOpcode_);
      return frame.AddMemo(versionInfo_, false);
    }
    case FrameType::ItemHelp:
    case FrameType::KeyHelp: {
      const SubtitleOpcode empty{kSubtitleOpCode, sizeof(SubtitleOpcode), 0, 0, 0};
      const ControlInfo info = EngineRecord(control_type::kSubtitle, info_.PageIndex, &empty);
      return frame.AddMemo(info, true);
    }
    case FrameType::MenuBar: {
      const ControlInfo info = EngineRecord(control_type::kDynamicPageLinks, info_.PageIndex, &versionOpcode_);
      const EFI_STATUS status = frame.AddControl(info);
      // The bar takes Left and Right whichever control has the focus.
      if (!EFI_ERROR(status)) frame.FocusFirst();
      return status;
    }
    case FrameType::Empty:
      return EFI_SUCCESS;
  }
  return EFI_INVALID_PARAMETER;
}

EFI_STATUS PageObject::AddPageControls(FrameObject &frame) {
  if (info_.PageIndex == 0) {
    for (UINTN i = 0; i < 6; ++i) {
      exitOpcodes_[i] = SubtitleOpcode{0, 0, static_cast<UINT16>(kExitEntries[i].Prompt),
                                       static_cast<UINT16>(kExitEntries[i].Help), 0};
      exitEntries_[i] = EngineRecord(control_type::kSpecialValue, 0, &exitOpcodes_[i]);
      exitEntries_[i].Help = static_cast<UINT16>(kExitEntries[i].Help);
      if (frame.AddControl(exitEntries_[i]) == EFI_OUT_OF_RESOURCES) return EFI_OUT_OF_RESOURCES;
    }
    frame.FocusFirst();
    return EFI_SUCCESS;
  }
  UINT32 count = 0;
  if (EFI_ERROR(GetPageControlCount(info_.PageIndex, &count))) return EFI_SUCCESS;
  for (UINT32 i = 0; i < count; ++i) {
    ControlInfo *control = nullptr;
    if (EFI_ERROR(GetPageControl(info_.PageIndex, i, &control)) || control == nullptr) continue;
    if (frame.AddControl(*control) == EFI_OUT_OF_RESOURCES) return EFI_OUT_OF_RESOURCES;
  }
  frame.FocusFirst();
  return EFI_SUCCESS;
}

void PageObject::SetFrameText(FrameType type, EFI_HII_HANDLE handle, UINT16 id) {
  FrameObject *frame = Frame(type);
  if (frame == nullptr || id == 0 || frame->Memo() == nullptr) return;
  PoolPtr<CHAR16> text(GetHiiStringCopy(handle, id, nullptr));
  frame->Memo()->SetText(text.get());
}

void PageObject::UpdateHelpFrame() {
  FrameObject *help = Frame(FrameType::ItemHelp);
  if (help == nullptr || help->Memo() == nullptr) return;
  help->Memo()->SetText(u"");
  const FrameObject *controls = Frame(FrameType::Controls);
  const PageControl *focused = controls != nullptr ? controls->Focused() : nullptr;
  if (focused == nullptr || !focused->Focused() || focused->HelpId() == 0) return;
  PoolPtr<CHAR16> text(GetHiiStringCopy(focused->Info().Handle(), focused->HelpId(), nullptr));
  help->Memo()->SetText(text.get());
}

EFI_STATUS PageObject::Draw() {
  UpdateHelpFrame();
  if (info_.Reserved0 != 0)
    SetFrameText(FrameType::Title, info_.Handle(), info_.Reserved0);
  else
    SetFrameText(FrameType::Title, kEngineStrings, static_cast<UINT16>(EngineString::SetupTitle));
  SetFrameText(FrameType::KeyHelp, kEngineStrings, static_cast<UINT16>(EngineString::TextKeyHelp));
  if (gApplication != nullptr && gApplication->RedrawRequest != 0) {
    gApplication->LastNavigation = NavigationAction::None;
    gApplication->RedrawRequest = 0;
    if (gTextScreen != nullptr) ClearTextScreenBuffer(*gTextScreen, kScreenBackground);
    MarkRowsDirty(0, gScreenRows - 1);
  }
  FrameObject *controls = Frame(FrameType::Controls);
  if (controls != nullptr && controls->HoldsInput()) return controls->Draw();
  for (int pass = 0; pass < 2; ++pass) {
    const INT32 focusBefore = controls != nullptr ? controls->FocusedIndex() : kNoFocus;
    for (FrameObject *frame : frames_) {
      if (frame != nullptr) frame->Draw();
    }
    if (controls == nullptr || controls->FocusedIndex() == focusBefore) break;
    UpdateHelpFrame();
  }
  return EFI_SUCCESS;
}

EFI_STATUS PageObject::HandleAction(ActionObject &action) {
  for (UINT32 type = 0; type < kFrameCount; ++type) {
    FrameObject *frame = Frame(static_cast<FrameType>(type));
    if (frame != nullptr && !EFI_ERROR(frame->HandleAction(action))) return EFI_SUCCESS;
    if (action.EventType == ActionEventType::None) return EFI_SUCCESS;
  }
  if (Modal() && action.EventType == ActionEventType::Key) {
    action.ClearAction();
    return EFI_UNSUPPORTED;
  }
  bool esc = false;
  if (action.EventType == ActionEventType::Key)
    esc = static_cast<KeyAction>(HookTranslateKey(action.Key)) == KeyAction::Esc;
  if (action.EventType == ActionEventType::Click)
    esc = static_cast<KeyAction>(HookTranslateClick(&action.Click)) == KeyAction::Esc;
  if (!esc) return EFI_UNSUPPORTED;
  return GoBack();
}

EFI_STATUS PageObject::GoBack() {
  if (gApplication == nullptr) return EFI_UNSUPPORTED;
  UINT32 previous = 0;
  if (info_.ParentPage == 0) {
    if (!gApplication->PreviousPage(&previous)) return EFI_UNSUPPORTED;
    gApplication->SetCurrentPage(previous);
    return EFI_SUCCESS;
  }
  if (info_.ParentPage == info_.PageIndex) return EFI_UNSUPPORTED;
  if (CheckInconsistentIf(info_.PageIndex)) return EFI_SUCCESS;
  if (FrameObject *controls = Frame(FrameType::Controls)) controls->FocusFirst();
  if (!gApplication->PreviousPage(&previous)) previous = info_.ParentPage;
  gApplication->SetCurrentPage(previous);
  gApplication->LastNavigation = NavigationAction::Goto;
  return EFI_SUCCESS;
}
