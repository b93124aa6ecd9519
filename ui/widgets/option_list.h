// The options of a one-of value as a scrolling column of list rows: the
// drop-down of the combo box, and the lists of pop-ups and board pages.
// The keys move a highlight; Enter, a click or "+"/"-" choose a row and
// report its index to the owner with event 9. Esc asks to close (event 13)
// and puts the highlight back on the chosen row.
#pragma once

#include <array>

#include "ui/runtime/text/text_layout.h"
#include "ui/widgets/action_delegate.h"
#include "ui/widgets/option_cursor.h"
#include "ui/widgets/widget.h"

class CListRow;
class CScrollController;
struct OptionListPayload;

// The eight row colours a list gives its rows, in property order.
enum class RowColour : UINT32 {
  Text,
  Background,
  FocusText,
  FocusBackground,
  HoverText,
  HoverBackground,
  HoverFocusText,
  HoverFocusBackground,
};
inline constexpr UINT32 kRowColourCount = 8;

class COptionList : public CWidget, public CActionTarget {
 public:
  explicit COptionList(CView *parentView);
  ~COptionList() override;

  void OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  // Rows take the clicks; the list itself does nothing.
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override {}
  bool OnKey(UINT32 action) override;
  void OnFocus() override;
  void OnBlur() override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const PropertyRecord *list) override;
  // Format 106: the first 16 bits of the value name the chosen row.
  void SetText(CHAR16 *data, UINTN extra = 0) override;
  void SetPayload(void *payload) override;
  // Greyed lists grey their rows too.
  void SetState(ControlState state) override;
  CView *GetContentView() override { return listView_; }
  // A row's activation, with its index.
  void OnAction(UINTN index) override;

  // Shown rows (two for a hidden third option).
  UINT32 RowCount() const { return cursor_.RowCount(); }
  CListRow *Row(UINT32 index) const { return index < rowCount_ ? rows_[index] : nullptr; }
  const OptionCursor &Cursor() const { return cursor_; }
  CView *GetListView() const { return listView_; }
  CScrollController *GetScroller() const { return scroller_; }
  // Moves the highlight to row (a shown one), as a combo box does when it
  // opens on the chosen row.
  void HighlightRow(UINT32 row);
  void ReturnHighlightToChosen();
  // Scrolls a row outside the viewport into it, as a combo box does when it
  // opens on a chosen row past the first page.
  void RevealRow(UINT32 row);
  // The list colours (1010-1015), the row colours (1016-1023) and the
  // greyed text colour of a property list; a combo box hands its own on.
  void ApplyListColours(const PropertyRecord *list);
  // The panel's one fill in every state.
  void FillInEveryState(UINT32 colour);

  // Colours the combo box hands on (properties 1010-1023 and 315).
  UINT32 rowColours[kRowColourCount] = {};
  // The rows' font and size; set by the combo box for its list.
  const UINT8 *rowFont = nullptr;
  UINTN rowFontLength = 0;
  // Where the rows' columns start (pixels from the text's left), from the
  // column widths of the property list, which the layout scaled.
  std::array<INT32, kMaxTabStops> columnStops = {};
  UINTN columnStopCount = 0;

 private:
  const OptionListPayload *OptionPayload() const;
  CListRow *MakeRow();
  void ColourRow(CListRow *row) const;
  void ReadColumns(const PropertyRecord *list);
  void ShowOption(CListRow *row, UINT32 index, const CHAR16 *text);
  void RemoveSurplusRows(UINT32 keep);
  void MoveHighlight(UINT32 to);
  void RevealTop(UINT32 row);
  void RevealBottom(UINT32 row);
  bool AboveViewport(UINT32 row) const;
  bool BelowViewport(UINT32 row) const;
  // "+" and "-": the value moves without the list being opened.
  bool Step(bool forward);
  INT32 RevealMargin() const;

  OptionCursor cursor_;
  CScrollController *scroller_ = nullptr;
  CView *listView_ = nullptr;
  CListRow **rows_ = nullptr;  // pool array; the list view holds the rows
  UINT32 rowCount_ = 0;
  UINT32 rowCapacity_ = 0;
  bool closeOnOutsideClick_ = false;
};
