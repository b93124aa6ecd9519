#include "ui/widgets/date_time_editor.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/loop/listeners.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/timing/deferred_call.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/text_button.h"
#include "ui/widgets/value_display.h"
#include "ui/widgets/widget_property.h"

namespace {
constexpr float kTextSize = 20.0f;
constexpr INT32 kTitleWidth = 300;
constexpr UINT32 kDateTitleColour = 0xFFFFFFFF;
constexpr UINT32 kTimeTitleColour = 0xFF404040;
constexpr UINT32 kFieldColour = 0xFF404040;
constexpr INT32 kSetLabelX = 30;
constexpr UINT32 kTextFormat = 105;
// Buttons that have no pictures: arrows over and under the fields, and
// captioned buttons below.
constexpr CHAR16 kStepUpGlyph[] = u"\u25B2";
constexpr CHAR16 kStepDownGlyph[] = u"\u25BC";
constexpr INT32 kStepButtonHeight = 20;
constexpr INT32 kGlyphTextSize = 12;
constexpr INT32 kCaptionButtonWidth = 88;
constexpr INT32 kCaptionButtonHeight = 28;
constexpr INT32 kCancelLabelX = 15;
// Picker height follows its content: y changes, dirty marks, raises and
// child changes of the picker view.
constexpr UINT64 kPickerChangeMask = ViewChange::ChildrenChanged;

constexpr UINT32 kValueWidthProperty = 527;
constexpr UINT32 kValueHeightProperty = 528;

// The picture properties of the four button groups (step up, step down,
// "Set", "Cancel"), each for the normal, hover and focus picture: an image
// file, or an image package with an image id in it.
enum class ImageState : int { Normal, Hover, Focus };
constexpr int kImageStates = 3;
constexpr int kButtonGroups = 4;
struct ButtonImageIds {
  UINT32 File[kImageStates];
  UINT32 Package[kImageStates];
  UINT32 Id[kImageStates];
};
constexpr ButtonImageIds kButtonImageIds[kButtonGroups] = {
    {{519, 521, 522}, {565, 567, 568}, {582, 584, 585}},
    {{523, 525, 526}, {569, 571, 573}, {586, 588, 589}},
    {{529, 531, 532}, {574, 576, 577}, {590, 592, 593}},
    {{533, 535, 536}, {578, 580, 581}, {594, 596, 597}},
};

const PropertyRecord *FindId(const PropertyRecord *list, UINT32 id) {
  return FindProperty(list, static_cast<WidgetProperty>(id));
}

void SetButtonImage(CTextButton *button, ImageState state, const void *source, UINT16 id) {
  switch (state) {
    case ImageState::Normal:
      SetItemPrimaryData(button, sizeof(EFI_GUID), source, id);
      break;
    case ImageState::Hover:
      button->SetHoverImage(sizeof(EFI_GUID), source, id);
      break;
    case ImageState::Focus:
      button->SetFocusImage(sizeof(EFI_GUID), source, id);
      break;
  }
}

CHAR16 *CopyText(const CHAR16 *text) {
  return static_cast<CHAR16 *>(AllocateCopyPool((StrLen(text) + 1) * sizeof(CHAR16), text));
}

void SetLabelColour(CTextLabel *label, UINT32 colour) {
  CView *view = label->GetView();
  if (view->GetForegroundColor() == colour) return;
  view->SetForegroundColor(colour);
  view->MarkDirty();
}

// Runs the editor's height handling at the end of the turn in which the
// picker's content changed.
class PickerHeightFollower final : public CDeferredCall, public CViewListener {
 public:
  explicit PickerHeightFollower(CDateTimeEditor *editor) : editor_(editor) {}
  void AddRef() override { CDeferredCall::AddRef(); }
  void Release() override { CDeferredCall::Release(); }
  void OnViewChanged() override { Post(); }
  void Run() override { editor_->OnHeightChanged(); }

 private:
  CDateTimeEditor *editor_ = nullptr;
};
}  // namespace

CDateTimeEditor::CDateTimeEditor(CView *parentView, PickerKind kind) : CWidget(parentView), fields_(kind) {
  const auto textSizePixels = static_cast<INT32>(kTextSize * gScaleY);
  title_ = new CTextLabel(contentView_);
  title_->Release();
  title_->textSize = textSizePixels;
  title_->hAlign = LabelHAlign::Centre;
  title_->multiLine = false;
  title_->wordWrap = false;
  CView *titleView = title_->GetView();
  titleView->SetAutoHeight(true);
  titleView->SetWidth(kTitleWidth);
  titleView->SetForegroundColor(kind == PickerKind::Date ? kDateTitleColour : kTimeTitleColour);

  picker_ = new CView(contentView_);
  flow_ = CFlowLayout::Create();
  picker_->SetLayout(flow_);
  flow_->Release();
  picker_->SetVisible(false);

  for (int field = 0; field < kPickerFieldCount; ++field)
    stepUp_[field] = MakeButton(&stepUpTargets_[field], ButtonAction::StepUp, field);
  for (int field = 0; field < kPickerFieldCount; ++field) {
    values_[field] = new CTextLabel(picker_);
    values_[field]->Release();
    values_[field]->textSize = textSizePixels;
    values_[field]->hAlign = LabelHAlign::Centre;
    values_[field]->multiLine = false;
    values_[field]->wordWrap = false;
    CView *view = values_[field]->GetView();
    view->SetWidth(0);
    view->SetHeight(0);
    view->SetForegroundColor(kFieldColour);
    view->SetFocusable(true);
    view->SetEnabled(true);
    view->SetVisible(false);
    focusRun_[field] = view;
  }
  for (int field = 0; field < kPickerFieldCount; ++field)
    stepDown_[field] = MakeButton(&stepDownTargets_[field], ButtonAction::StepDown, field);
  set_ = MakeButton(&setTarget_, ButtonAction::Set, 0);
  cancel_ = MakeButton(&cancelTarget_, ButtonAction::Cancel, 0);
  set_->GetView()->SetAcceptsInput(true);
  cancel_->GetView()->SetAcceptsInput(true);
  SetPickerButtonsState(ControlState::Hidden);
}

CDateTimeEditor::~CDateTimeEditor() { FreePoolAndNull(displayText_); }

CDateEditor::CDateEditor(CView *parentView) : CDateTimeEditor(parentView, PickerKind::Date) {}

CTimeEditor::CTimeEditor(CView *parentView) : CDateTimeEditor(parentView, PickerKind::Time) {}

CTextButton *CDateTimeEditor::MakeButton(ButtonTarget *target, ButtonAction action, int field) {
  *target = ButtonTarget{this, action, field};
  auto *button = new CTextButton(picker_);
  button->Release();
  button->SetContext(target);
  button->SetCallback(&CDateTimeEditor::OnButtonEvent);
  button->SetInteractive(true);
  button->SetFormat(kTextFormat);
  return button;
}

CView *CDateTimeEditor::GetContentView() { return title_->GetView(); }

void CDateTimeEditor::OnButtonEvent(void *context, void *event, void *value) {
  if (static_cast<WidgetEventRecord *>(event)->Code != WidgetEvent::Activate) return;
  const auto *target = static_cast<const ButtonTarget *>(context);
  CDateTimeEditor *editor = target->Editor;
  Ref<CView> keep(editor->GetView());
  switch (target->Action) {
    case ButtonAction::StepUp:
      editor->Step(target->Field, true);
      break;
    case ButtonAction::StepDown:
      editor->Step(target->Field, false);
      break;
    case ButtonAction::Set:
      editor->Commit();
      break;
    case ButtonAction::Cancel:
      editor->Cancel();
      break;
  }
}

void CDateTimeEditor::SetPickerButtonsState(ControlState state) {
  for (int field = 0; field < kPickerFieldCount; ++field) {
    stepUp_[field]->SetState(state);
    stepDown_[field]->SetState(state);
  }
  set_->SetState(state);
  cancel_->SetState(state);
}

void CDateTimeEditor::ShowField(int field) {
  fields_.FormatField(field, fieldTexts_[field], kPickerFieldTextSize);
  values_[field]->SetText(fieldTexts_[field]);
}

bool CDateTimeEditor::OpenPicker() {
  if (IsInactive()) return false;
  UpdateVisuals();
  open_ = true;
  UINT32 opened = kPickerOpened;
  Notify(WidgetEvent::Tick, &opened);

  title_->GetView()->SetVisible(false);
  OnHeightChanged();
  GetView()->SetHeight(picker_->GetHeight());

  SetPickerButtonsState(ControlState::Normal);
  for (CTextLabel *label : values_) label->GetView()->SetVisible(true);
  picker_->SetVisible(true);

  EFI_TIME record{};
  if (text_ != nullptr) CopyMem(&record, text_, sizeof(record));
  fields_.Load(record);
  for (int field = 0; field < kPickerFieldCount; ++field) ShowField(field);

  set_->SetText(CopyText(u"Set"));
  cancel_->SetText(CopyText(u"Cancel"));
  struct {
    CTextButton *Button;
    INT32 X;
  } const captions[] = {{set_, kSetLabelX}, {cancel_, kCancelLabelX}};
  for (const auto &caption : captions) {
    CTextLabel *label = caption.Button->GetLabel();
    CView *button = caption.Button->GetView();
    label->vAlign = LabelVAlign::Centre;
    label->GetView()->SetX(caption.X);
    label->GetView()->SetWidth(button->GetWidth() - caption.X);
    label->GetView()->SetHeight(button->GetHeight());
  }

  BroadcastInsertFocusables(GetView(), focusRun_, kPickerFieldCount);
  selected_ = 0;
  for (int field = 0; field < kPickerFieldCount; ++field) {
    values_[field]->GetView()->SetShadow(field == 0);
    const UINT32 colour = field == 0 ? focusTextColor : textColor;
    if (colour != 0) SetLabelColour(values_[field], colour);
  }
  GetEventLoop()->BroadcastSetFocus(focusRun_[0]);
  return true;
}

void CDateTimeEditor::ClosePicker() {
  SetPickerButtonsState(ControlState::Hidden);
  for (CTextLabel *label : values_) label->GetView()->SetVisible(false);
  picker_->SetVisible(false);
  GetEventLoop()->BroadcastSetFocus(GetView());
  BroadcastRemoveFocusables(GetView(), focusRun_, kPickerFieldCount);
  open_ = false;
  title_->GetView()->SetVisible(true);
  OnHeightChanged();
  UINT32 closed = kPickerClosed;
  Notify(WidgetEvent::Tick, &closed);
}

void CDateTimeEditor::Commit() {
  if (!open_) return;
  Ref<CView> keep(GetView());
  EFI_TIME record{};
  if (text_ != nullptr) CopyMem(&record, text_, sizeof(record));
  fields_.Store(&record);
  if (text_ != nullptr) CopyMem(text_, &record, sizeof(record));
  Notify(WidgetEvent::Activate, &record);
  ClosePicker();
}

void CDateTimeEditor::Cancel() {
  if (!open_) return;
  Ref<CView> keep(GetView());
  Notify(WidgetEvent::Activate, nullptr);
  ClosePicker();
}

void CDateTimeEditor::Step(int field, bool up) {
  if (up) {
    fields_.StepUp(field);
  } else {
    fields_.StepDown(field);
  }
  ShowField(field);
}

void CDateTimeEditor::Select(int field) {
  CTextLabel *old = values_[selected_];
  old->GetView()->SetShadow(false);
  if (textColor != 0) SetLabelColour(old, textColor);
  selected_ = field;
  values_[field]->GetView()->SetShadow(true);
  if (focusTextColor != 0) SetLabelColour(values_[field], focusTextColor);
  GetEventLoop()->BroadcastSetFocus(focusRun_[field]);
}

int CDateTimeEditor::FieldOf(const CView *view) const {
  for (int field = 0; field < kPickerFieldCount; ++field) {
    if (focusRun_[field] == view) return field;
  }
  return -1;
}

bool CDateTimeEditor::OnKey(UINT32 action) {
  const auto key = static_cast<KeyAction>(action);
  if (!open_) {
    if (key == KeyAction::Enter) return OpenPicker();
    if (key == KeyAction::Esc) return false;
    return CControl::OnKey(action);
  }
  CView *focused = nullptr;
  BroadcastNavigate(static_cast<UINT32>(FocusNavigation::Current), &focused);
  if (focused == nullptr) return false;
  Ref<CView> keep(GetView());
  const int field = FieldOf(focused);
  switch (key) {
    case KeyAction::Left:
      if (field >= 0) Select(PickerFields::Previous(field));
      return true;
    case KeyAction::Right:
      if (field >= 0) Select(PickerFields::Next(field));
      return true;
    case KeyAction::Up:
      if (field >= 0) Step(field, true);
      return true;
    case KeyAction::Down:
      if (field >= 0) Step(field, false);
      return true;
    case KeyAction::Enter:
      Commit();
      return true;
    case KeyAction::Esc:
      ClosePicker();
      return true;
    default:
      return false;
  }
}

bool CDateTimeEditor::IsOwnView(const CView *view) const {
  for (const CView *each = view; each != nullptr; each = each->GetParent()) {
    if (each == GetView()) return true;
  }
  return false;
}

void CDateTimeEditor::OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive() || target == nullptr || !open_ || IsOwnView(target)) return;
  ClosePicker();
}

void CDateTimeEditor::SetText(CHAR16 *data, UINTN extra) {
  CWidget::SetText(data, extra);
  CView *titleView = title_->GetView();
  if (data != nullptr) {
    // The label does not copy its text: it lets go of the old one first.
    title_->SetText(nullptr);
    FreePoolAndNull(displayText_);
    displayText_ = DisplayTextOf(data, format_);
    if (displayText_ != nullptr && displayText_[0] != 0) title_->SetText(displayText_);
  }
  const bool empty = displayText_ == nullptr || displayText_[0] == 0;
  if (titleView->GetAutoHeight()) GetView()->SetHeight(empty ? 0 : titleView->GetHeight() + 2 * contentInsetY_);
  if (titleView->GetAutoWidth()) GetView()->SetWidth(empty ? 0 : titleView->GetWidth() + 2 * contentInsetX_);
}

void CDateTimeEditor::SetState(ControlState state) {
  CControl::SetState(state);
  if (state == ControlState::Hidden) {
    GetView()->SetVisible(false);
    return;
  }
  GetView()->SetVisible(true);
  UpdateVisuals();
}

void CDateTimeEditor::UpdateVisuals() {
  if (open_) return;
  // The panel's border and fill follow the state as on every control.
  CControl::UpdateVisuals();
  UINT32 colour = textColor;
  if (state_ == ControlState::Greyed && greyedTextColor != 0) {
    colour = greyedTextColor;
  } else if (hover_ && hoverTextColor != 0) {
    colour = hoverTextColor;
  } else if (focus_ && focusTextColor != 0) {
    colour = focusTextColor;
  }
  if (colour == 0) return;
  SetLabelColour(title_, colour);
  for (CTextLabel *label : values_) SetLabelColour(label, colour);
}

void CDateTimeEditor::OnWidthChanged() {
  contentView_->SetWidth(GetView()->GetWidth() - 2 * contentInsetX_);
  if (title_->GetView()->GetAutoWidth()) return;
  title_->GetView()->SetWidth(contentView_->GetWidth());
  picker_->SetWidth(contentView_->GetWidth());
}

void CDateTimeEditor::OnHeightChanged() {
  const INT32 inner = GetView()->GetHeight() - 2 * contentInsetY_;
  if (!open_) {
    contentView_->SetHeight(inner);
    if (!title_->GetView()->GetAutoHeight()) title_->GetView()->SetHeight(inner);
    return;
  }
  if (picker_->GetAutoHeight()) {
    const INT32 height = flow_->ContentHeight();
    if (height == lastPickerHeight_) return;
    lastPickerHeight_ = height;
    const INT32 shown = height == -1 ? 0 : height;
    contentView_->SetHeight(shown);
    picker_->SetHeight(shown);
    return;
  }
  contentView_->SetHeight(inner);
  title_->GetView()->SetHeight(inner);
  picker_->SetHeight(inner);
}

bool CDateTimeEditor::ApplyButtonImages(const PropertyRecord *list, bool pictured[]) {
  bool any = false;
  CTextButton *const groups[kButtonGroups][kPickerFieldCount] = {
      {stepUp_[0], stepUp_[1], stepUp_[2]},
      {stepDown_[0], stepDown_[1], stepDown_[2]},
      {set_, nullptr, nullptr},
      {cancel_, nullptr, nullptr},
  };
  for (int group = 0; group < kButtonGroups; ++group) {
    for (int s = 0; s < kImageStates; ++s) {
      const ButtonImageIds &ids = kButtonImageIds[group];
      const void *source = nullptr;
      UINT16 imageId = 0;
      if (const PropertyRecord *file = FindId(list, ids.File[s]); file && file->Length >= sizeof(EFI_GUID))
        source = file->Value().data();
      EFI_GUID package = kBoardImagePackageGuid;
      if (const PropertyRecord *p = FindId(list, ids.Package[s]); p && p->Length >= sizeof(EFI_GUID))
        CopyMem(&package, p->Value().data(), sizeof(package));
      if (const PropertyRecord *id = FindId(list, ids.Id[s]); id && id->Length != 0)
        imageId = static_cast<UINT16>(PropertyU32(*id));
      if (imageId != 0) source = &package;
      if (source == nullptr) continue;
      pictured[group] = any = true;
      for (CTextButton *button : groups[group]) {
        if (button != nullptr) SetButtonImage(button, static_cast<ImageState>(s), source, imageId);
      }
    }
  }
  return any;
}

void CDateTimeEditor::StyleUnpicturedButton(CTextButton *button, const CHAR16 *glyph, INT32 width, INT32 height) {
  // A button without pictures is drawn as a small panel of the editor's
  // colours, with a glyph or its caption.
  button->textColor = textColor;
  button->focusTextColor = focusTextColor;
  button->hoverTextColor = hoverTextColor;
  button->greyedTextColor = greyedTextColor;
  for (int s = 0; s < kVisualStateCount; ++s) {
    button->borderColors[s] = borderColors[s];
    button->fillColors[s] = fillColors[s];
  }
  CView *view = button->GetView();
  view->SetFill(true);
  view->SetBorder(true);
  if (view->GetWidth() == 0) view->SetWidth(width);
  if (view->GetHeight() == 0) view->SetHeight(height);
  if (glyph != nullptr) {
    CTextLabel *label = button->GetLabel();
    label->hAlign = LabelHAlign::Centre;
    label->vAlign = LabelVAlign::Centre;
    label->textSize = kGlyphTextSize;
    button->SetText(CopyText(glyph));
    label->GetView()->SetX(0);
    label->GetView()->SetY(0);
    label->GetView()->SetWidth(view->GetWidth());
    label->GetView()->SetHeight(view->GetHeight());
  }
  button->UpdateVisuals();
}

void CDateTimeEditor::ApplyProperties(const PropertyRecord *list) {
  CWidget::ApplyProperties(list);
  // The buttons take the editor's text colours, font and size.
  for (CTextButton *button : {set_, cancel_}) {
    if (auto colour = FindPropertyU32(list, WidgetProperty::TextColor)) {
      button->textColor = *colour;
      button->GetLabel()->GetView()->SetForegroundColor(*colour);
    }
    if (auto colour = FindPropertyU32(list, WidgetProperty::BackgroundColor)) button->backgroundColor = *colour;
    if (fontGuid != nullptr) {
      SetItemExtraData(button, fontGuidLength, fontGuid);
      button->GetLabel()->fontGuid = reinterpret_cast<const EFI_GUID *>(button->fontGuid);
    }
    if (textSize != 0) {
      button->textSize = textSize;
      button->GetLabel()->textSize = static_cast<INT32>(textSize);
    }
    button->focusTextColor = focusTextColor;
    button->greyedTextColor = greyedTextColor;
    button->hoverTextColor = hoverTextColor;
  }
  if (const PropertyRecord *align = FindProperty(list, WidgetProperty::TextAlign); align && align->Length != 0) {
    title_->hAlign = static_cast<LabelHAlign>(align->Value()[0]);
    title_->GetView()->MarkDirty();
  }
  if (auto x = FindPropertyU32(list, WidgetProperty::WrapMargin)) title_->GetView()->SetX(static_cast<INT32>(*x));
  if (auto inset = FindPropertyU32(list, WidgetProperty::LabelWrapMargin))
    title_->widthAdjust = static_cast<INT32>(*inset);
  bool pictured[kButtonGroups] = {};
  ApplyButtonImages(list, pictured);
  const PropertyRecord *width = FindId(list, kValueWidthProperty);
  const PropertyRecord *height = FindId(list, kValueHeightProperty);
  for (CTextLabel *label : values_) {
    if (width != nullptr) label->GetView()->SetWidth(static_cast<INT32>(PropertyU32(*width)));
    if (height != nullptr) label->GetView()->SetHeight(static_cast<INT32>(PropertyU32(*height)));
  }
  const INT32 fieldWidth = values_[0]->GetView()->GetWidth();
  for (int field = 0; field < kPickerFieldCount; ++field) {
    if (!pictured[0]) StyleUnpicturedButton(stepUp_[field], kStepUpGlyph, fieldWidth, kStepButtonHeight);
    if (!pictured[1]) StyleUnpicturedButton(stepDown_[field], kStepDownGlyph, fieldWidth, kStepButtonHeight);
  }
  if (!pictured[2]) StyleUnpicturedButton(set_, nullptr, kCaptionButtonWidth, kCaptionButtonHeight);
  if (!pictured[3]) StyleUnpicturedButton(cancel_, nullptr, kCaptionButtonWidth, kCaptionButtonHeight);

  title_->fontGuid = fontGuid != nullptr && fontGuidLength >= sizeof(EFI_GUID)
                         ? reinterpret_cast<const EFI_GUID *>(fontGuid)
                         : nullptr;
  if (FindProperty(list, WidgetProperty::TextSize) != nullptr) title_->textSize = static_cast<INT32>(textSize);
  if (auto background = FindPropertyU32(list, WidgetProperty::BackgroundColor)) {
    title_->GetView()->SetBackgroundColor(*background);
    for (CTextLabel *label : values_) label->GetView()->SetBackgroundColor(*background);
  }
  title_->GetView()->SetWidth(GetView()->GetWidth());
  flow_->SetLeftMargin(static_cast<INT32>(static_cast<float>(marginLeft) * gScaleX));
  flow_->SetTopMargin(static_cast<INT32>(static_cast<float>(marginTop) * gScaleY));
  flow_->SetHorizontalGap(static_cast<INT32>(static_cast<float>(marginRight) * gScaleX));
  flow_->SetVerticalGap(static_cast<INT32>(static_cast<float>(marginBottom) * gScaleY));
  flow_->Arrange(picker_);
  if (GetView()->GetAutoHeight()) {
    picker_->SetAutoHeight(true);
    auto *follower = new PickerHeightFollower(this);
    picker_->AddListener(follower, kPickerChangeMask);
    follower->Release();
    OnHeightChanged();
  } else {
    contentView_->SetHeight(GetView()->GetHeight());
    picker_->SetHeight(GetView()->GetHeight());
  }
}
