// The box of text entry fields: one labelled field per row, moved through
// with Up, Down, Tab, Home and End; Enter on the last field accepts.
#include "engine/core/hook_table.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/application_tpl.h"
#include "engine/forms/text/popup_edit_control.h"
#include "engine/forms/text/post_boxes.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {

constexpr UINTN kFieldPadding = 12;
constexpr UINTN kTitlePadding = 8;
constexpr UINTN kLabelPadding = 6;
constexpr UINTN kScreenMargin = 2;
constexpr UINTN kMaxFields = 31;

enum class FieldLoopEnd { Accepted, Cancelled };

struct EntryBox {
  PopupControl Frame;
  PopupEditControl *Fields[kMaxFields] = {};
  PoolPtr<CHAR16> Prompts[kMaxFields];
  UINTN FieldColumn = 0;  // offset of the "[" from the box's column
  UINT16 Count = 0;

  ~EntryBox() {
    for (PopupEditControl *&field : Fields) {
      DestroyObject(field);
      field = nullptr;
    }
  }
};

bool FilterAccepts(const TextEntryItem &item, UINTN index, CHAR16 c, const CHAR16 *text, TextEntryFilter filter) {
  const bool digit = c >= u'0' && c <= u'9';
  const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  switch (static_cast<TextEntryFilterClass>(item.Filter)) {
    case TextEntryFilterClass::Digits:
      return digit;
    case TextEntryFilterClass::Letters:
      return letter;
    case TextEntryFilterClass::LettersAndDigits:
      return digit || letter;
    case TextEntryFilterClass::Callback:
      return filter == nullptr || filter(index, c, text) != 0;
    default:
      return true;
  }
}

void DrawFields(EntryBox &box, UINT16 current) {
  box.Frame.Draw();
  const UINTN column = box.Frame.Column();
  for (UINT16 i = 0; i < box.Count; ++i) {
    const PopupEditControl &field = *box.Fields[i];
    const UINTN row = box.Frame.Row() + 1 + i;
    const UINTN open = column + box.FieldColumn;
    if (box.Prompts[i]) {
      const UINTN cells = StringCells(box.Prompts[i].get());
      const UINTN start = open >= cells + 2 ? open - 2 - cells : column + 1;
      DrawStringAt(start, row, box.Prompts[i].get(), 0);
    }
    const UINT8 attribute = i == current ? kBrightTextAttribute : box.Frame.Colours();
    PoolPtr<CHAR16> cells = PoolPtr<CHAR16>::AllocateZero((field.MaxLength() + 3) * sizeof(CHAR16));
    if (!cells) continue;
    cells[0] = u'[';
    const UINTN length = StrLen(field.Text());
    for (UINTN c = 0; c < field.MaxLength(); ++c)
      cells[1 + c] = c < length ? (field.Masked() ? u'*' : field.Text()[c]) : kBlank;
    cells[field.MaxLength() + 1] = u']';
    DrawStringAt(open, row, cells.get(), 0);
    // The field's own cells in its colours, the brackets in the box's.
    PoolPtr<CHAR16> inner(StrDuplicate(cells.get() + 1));
    if (inner) {
      inner[field.MaxLength()] = 0;
      DrawStringAt(open + 1, row, inner.get(), attribute);
    }
  }
  MarkRowsDirty(0, gScreenRows > 25 ? 24 : gScreenRows - 1);
  FlushScreenBuffer();
}

void PlaceCursor(const EntryBox &box, UINT16 current) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *console = gST->ConOut;
  if (console == nullptr) return;
  const PopupEditControl &field = *box.Fields[current];
  const UINTN length = StrLen(field.Text());
  console->SetAttribute(console, box.Frame.Colours());
  console->SetCursorPosition(console, box.Frame.Column() + box.FieldColumn + 1 + length, box.Frame.Row() + 1 + current);
  console->EnableCursor(console, length < field.MaxLength());
}

void IgnoreEdit(void *, EngineObject *, void *) {}

FieldLoopEnd RunFields(EntryBox &box, TextEntryItem *items, TextEntryFilter filter) {
  ActionObject &action = *gActionObject;
  UINT16 current = 0;
  for (;;) {
    action.ClearAction();
    DrawFields(box, current);
    PlaceCursor(box, current);
    if (EFI_ERROR(action.GetAction()) || action.EventType != ActionEventType::Key) continue;
    const KeyRecord key = action.Key;
    const auto pressed = static_cast<KeyAction>(HookTranslateKey(key));
    switch (pressed) {
      case KeyAction::Up:
        if (current > 0) --current;
        continue;
      case KeyAction::Down:
      case KeyAction::Tab:
        if (current + 1 < box.Count) ++current;
        continue;
      case KeyAction::Esc:
        return FieldLoopEnd::Cancelled;
      case KeyAction::Home:
        current = 0;
        continue;
      case KeyAction::End:
        current = static_cast<UINT16>(box.Count - 1);
        continue;
      case KeyAction::Enter:
        if (current + 1 == box.Count) return FieldLoopEnd::Accepted;
        ++current;
        continue;
      default:
        break;
    }
    PopupEditControl &field = *box.Fields[current];
    // Every printable character passes the field's filter first.
    const CHAR16 c = key.UnicodeChar;
    if (c >= u' ' && pressed != KeyAction::Backspace &&
        !FilterAccepts(items[current], current, c, field.Text(), filter)) {
      HookBeep();
      continue;
    }
    field.HandleAction(action);
  }
}

}  // namespace

EFI_STATUS ShowTextEntryBox(EFI_HII_HANDLE hiiHandle, UINT16 title, TextEntryItem *items, UINT16 count,
                            TextEntryFilter filter) {
  if (hiiHandle == nullptr) return EFI_UNSUPPORTED;
  if (items == nullptr || count == 0 || count > kMaxFields) return EFI_INVALID_PARAMETER;
  for (UINT16 i = 0; i < count; ++i) {
    if (items[i].Buffer == nullptr || items[i].MaxLength == 0) return EFI_INVALID_PARAMETER;
  }
  if (gST == nullptr || gST->ConOut == nullptr) return EFI_NOT_READY;

  ApplicationTplScope level;
  SharedActionScope shared;
  if (!shared.Ready()) return EFI_OUT_OF_RESOURCES;
  EntryBox *box = new (std::nothrow) EntryBox();
  if (box == nullptr) return EFI_OUT_OF_RESOURCES;
  box->Count = count;
  box->Frame.UsePopupColours();
  box->Frame.SetFramed(true);
  PoolPtr<CHAR16> titleText(GetHiiStringCopy(hiiHandle, title, nullptr));
  EFI_STATUS status = box->Frame.SetTitle(titleText.get());
  if (!EFI_ERROR(status)) status = box->Frame.SetLegendLayout(nullptr);

  UINTN widestPrompt = 0;
  UINTN longest = 0;
  for (UINT16 i = 0; !EFI_ERROR(status) && i < count; ++i) {
    box->Prompts[i].reset(GetHiiStringCopy(hiiHandle, items[i].Prompt, nullptr));
    if (box->Prompts[i] && StringCells(box->Prompts[i].get()) > widestPrompt)
      widestPrompt = StringCells(box->Prompts[i].get());
    if (items[i].MaxLength > longest) longest = items[i].MaxLength;
    status = CreateObject(&box->Fields[i]);
    if (EFI_ERROR(status)) break;
    status = box->Fields[i]->Setup(box->Prompts[i].get(), items[i].MaxLength);
    if (!EFI_ERROR(status)) status = box->Fields[i]->SetText(items[i].Buffer);
    box->Fields[i]->SetMasked(items[i].Masked);
    box->Fields[i]->SetFramed(false);
    box->Fields[i]->SetCallback(nullptr, IgnoreEdit, nullptr);
  }
  UINTN width = widestPrompt + longest + kFieldPadding;
  box->FieldColumn = widestPrompt + kLabelPadding;
  const UINTN titleCells = titleText ? StringCells(titleText.get()) : 0;
  if (titleCells > width) {
    width = titleCells + kTitlePadding;
    box->FieldColumn = (width - (longest + 2)) / 2 + (widestPrompt + 2) / 2;
  }
  const UINTN height = UINTN{count} + 2;
  if (!EFI_ERROR(status) && (width > gScreenColumns - kScreenMargin || height > gScreenRows - kScreenMargin))
    status = EFI_UNSUPPORTED;

  const BOOLEAN cursorWas = gST->ConOut->Mode != nullptr ? gST->ConOut->Mode->CursorVisible : FALSE;
  if (!EFI_ERROR(status)) {
    box->Frame.SetDimensions(static_cast<UINT16>(width), static_cast<UINT16>(height));
    if (RunFields(*box, items, filter) == FieldLoopEnd::Cancelled) {
      status = EFI_ABORTED;
    } else {
      for (UINT16 i = 0; i < count; ++i)
        StrCpyS(items[i].Buffer, UINTN{items[i].MaxLength} + 1, box->Fields[i]->Text());
    }
  }
  delete box;
  gST->ConOut->EnableCursor(gST->ConOut, cursorWas);
  return status;
}
