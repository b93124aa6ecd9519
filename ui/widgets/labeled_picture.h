// A picture with a short text in front of it: centred, or at the position
// the layout gives. The text is shown as it comes, unformatted.
#pragma once

#include "ui/widgets/picture.h"

class CTextLabel;

class CLabeledPicture : public CPicture {
 public:
  explicit CLabeledPicture(CView *parentView);

  void ApplyProperties(const PropertyRecord *list) override;
  // data is the text; length 0 or no data clears the label.
  void SetText(CHAR16 *data, UINTN length = 0) override;
  void SetState(ControlState state) override;

  CTextLabel *GetLabel() const { return label_; }

 private:
  void PlaceLabel();

  CTextLabel *label_ = nullptr;
  INT32 labelX_ = kUnplaced;
  INT32 labelY_ = kUnplaced;

  static constexpr INT32 kUnplaced = -1;
};
