// The one-line entry box of numeric, text and password questions. It edits
// a bounded buffer (passwords shown masked), steps numbers with "+" and
// "-", checks a number's range on commit and rounds it down to its step,
// and reports the committed value to its owner with event 9. With commit
// on change (property 355) the first key replaces the old text and leaving
// the box stores what was typed.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"
#include "ui/runtime/text/text_label.h"
#include "ui/widgets/entry_buffer.h"
#include "ui/widgets/entry_number.h"
#include "ui/widgets/widget.h"

class CEditBox;

// Shows the error of a number outside its range and returns to the page
// shown before; set by the dialogs. Without one the value is restored
// silently.
using EntryRangeErrorHandler = void (*)(CEditBox *box);
extern EntryRangeErrorHandler gEntryRangeErrorHandler;

class CEditBox : public CWidget {
 public:
  explicit CEditBox(CView *parentView);

  void ApplyProperties(const PropertyRecord *list) override;
  void SetFormat(UINT32 code) override;
  // Takes the value data: a number's bytes of its width, or a text.
  void SetText(CHAR16 *text, UINTN extra = 0) override;
  CView *GetContentView() override { return label_ != nullptr ? label_->GetView() : nullptr; }
  bool OnKey(UINT32 action) override;
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnBlur() override;
  // The label fills the content view unless it sizes itself.
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void UpdateVisuals() override;

  // The committed value as shown, and the text being edited.
  const CHAR16 *DisplayText() const { return display_ ? display_.get() : u""; }
  const EntryBuffer &Buffer() const { return buffer_; }
  // What the label shows now.
  const CHAR16 *ShownText() const { return label_ != nullptr ? label_->Text() : u""; }
  UINT16 Minimum() const { return minimum_; }
  UINT16 Maximum() const { return maximum_; }
  bool IsEdited() const { return edited_; }

  // A password box whose owner wants the typed password on Enter (the
  // update pages' fields); the node code sets it for those items.
  bool reportPasswordOnEnter = false;

 private:
  bool IsNumber() const;
  bool IsPassword() const;
  bool IsString() const;
  bool HasLengthLimits() const { return IsPassword() || IsString(); }

  void Show();
  void SetDisplay(const CHAR16 *text);
  // The display text back into the edit buffer, bounded, and shown.
  void RestoreFromDisplay();
  bool Commit();
  void CommitNumber();
  void CommitString();
  void CommitPassword();
  bool StepNumber(bool up);
  bool Type(UINT32 action, CHAR16 c);
  bool Backspace();
  void BeginEdit();

  CTextLabel *label_ = nullptr;
  PoolPtr<CHAR16> display_;
  EntryBuffer buffer_;
  EntryNumberRules rules_;
  UINT16 minimum_ = 0;
  UINT16 maximum_ = 0;
  bool commitOnChange_ = false;
  bool edited_ = false;
};
