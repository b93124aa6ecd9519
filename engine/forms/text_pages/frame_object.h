// One frame of a text-mode setup page: a rectangle of the screen layout
// holding a column of controls (the page's questions, the menu bar) or one
// block of text (title, help texts, status line). It lays its controls out,
// scrolls them with a scroll bar, moves the focus and hands the controls'
// requests to the application.
#pragma once

#include "engine/forms/text/memo_control.h"
#include "engine/forms/text_pages/page_control.h"
#include "engine/forms/text_pages/screen_layout.h"

inline constexpr INT32 kNoFocus = -1;

class FrameObject : public EngineObject {
 public:
  ~FrameObject() override;
  // From a FrameLayoutRow; SetPageIndex first.
  EFI_STATUS Initialize(const void *layoutRow) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;

  void SetPageIndex(UINT32 page) { pageIndex_ = page; }
  // Creates the control kind of the record; EFI_UNSUPPORTED when no kind
  // shows it.
  EFI_STATUS AddControl(const ControlInfo &info);
  // The text block of a title, help or status frame.
  EFI_STATUS AddMemo(const ControlInfo &info, bool scrolling);
  void DropControls();

  FrameType Type() const { return static_cast<FrameType>(layout_.Type); }
  const FrameLayoutRow &Layout() const { return layout_; }
  UINT32 ControlCount() const { return count_; }
  PageControl *Control(UINT32 index) const { return index < count_ ? controls_[index] : nullptr; }
  MemoControl *Memo() const { return memo_; }
  INT32 FocusedIndex() const { return focused_; }
  PageControl *Focused() const { return focused_ >= 0 ? controls_[focused_] : nullptr; }
  bool HoldsInput() const { return Focused() != nullptr && Focused()->HoldsInput(); }
  bool ScrollBarShown() const { return scrollBar_ != 0; }
  UINT32 FirstVisible() const { return firstVisible_; }
  UINT32 LastVisible() const { return lastVisible_; }
  // Focuses the first control that takes the focus and scrolls it to the
  // top; with a question id, that question's control when it takes it.
  void FocusFirst();
  bool FocusQuestion(UINT16 questionId);
  // Rows of the controls area and the width a control takes.
  UINT16 ControlWidth() const;

 private:
  bool Shown(UINT32 index) const;
  bool TakeFocus(UINT32 index);
  void DropFocus();
  UINT16 HeightOf(UINT32 index) const;
  void LayoutControls();
  // Places the controls from firstVisible_ on; lastVisible_ is the last
  // that fits.
  void PlaceVisible();
  void FitVisibleRange(UINT32 index);
  EFI_STATUS MoveFocus(bool up);
  EFI_STATUS ScrollPage(bool up);
  void DrawScrollBar(UINT32 totalRows);
  UINT32 TotalRows() const;

  FrameLayoutRow layout_{};
  UINT32 pageIndex_ = 0;
  UINT32 count_ = 0;
  PageControl **controls_ = nullptr;
  MemoControl *memo_ = nullptr;
  ControlInfo memoInfo_{};
  SubtitleOpcode memoOpcode_{};
  INT32 focused_ = kNoFocus;
  CHAR16 *blankLine_ = nullptr;
  UINT8 scrollBar_ = 0;
  UINT32 firstVisible_ = 0;
  UINT32 lastVisible_ = 0;
};

// The frame callbacks the control kinds call with their cookie.
void GotoPageCallback(void *frame, EngineObject *control, void *cookie);
void SelectPageCallback(void *frame, EngineObject *control, void *cookie);
void StoreValueCallback(void *frame, EngineObject *control, void *cookie);
void StorePasswordCallback(void *frame, EngineObject *control, void *cookie);
