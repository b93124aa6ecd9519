// A list item made of an icon, a text and a small marker at its right end,
// as the favourites list shows its entries. Enter and a plain click do
// nothing; F4, a middle click or an activation open the item (event 9 with
// kIconTextOpen) and Delete or a click on the marker strip remove it
// (event 9 with kIconTextRemove). The marker shows while the pointer is
// over the item, in its hover picture while over the marker itself.
#pragma once

#include "platform/uefi/types.h"
#include "ui/widgets/text_button.h"

inline constexpr UINT32 kIconTextRemove = 0;
inline constexpr UINT32 kIconTextOpen = 3;

class CIconTextButton : public CTextButton {
 public:
  explicit CIconTextButton(CView *parentView);

  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnMiddleDown(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override;
  bool OnKey(UINT32 action) override;
  void OnBlur() override;
  void OnHeightChanged() override;
  void OnAction(UINTN value) override;
  void ApplyProperties(const PropertyRecord *list) override;
  void SetText(CHAR16 *data, UINTN extra = 0) override;
  void UpdateVisuals() override;

  CView *GetMarkerView() const { return markerView_; }
  bool IsMarkerHot() const { return markerHot_; }

 private:
  bool InMarkerStrip(INT32 x, INT32 y) const;
  void Tell(UINT32 what);
  void PlaceMarker();

  CView *markerView_ = nullptr;
  UINT16 markerImage_ = 0;
  UINT16 markerHoverImage_ = 0;
  bool markerEnabled_ = false;
  bool markerHot_ = false;
};
