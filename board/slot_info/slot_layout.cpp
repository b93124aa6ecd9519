#include "board/slot_info/slot_layout.h"

#include "board/slot_info/slot_images.h"
#include "ui/widgets/layout_helpers.h"

namespace {

using layout::Group;
using layout::Id;
using layout::Props;
using layout::Rect;
using layout::Set;

constexpr UINT32 kImageId = 372;
constexpr UINT32 kSecondAlign = 328;
constexpr UINT32 kCentred = 1;
constexpr auto Picture(UINT16 image) { return Props(layout::Property{kImageId, image}); }
constexpr auto Middle() { return Props(layout::Property{kSecondAlign, kCentred}); }
constexpr auto Colour(UINT32 colour) { return Props(Set(Id::TextColor, colour)); }

// Columns line up from row to row: the hint's place is kept by a wider
// spacer when a row has none.
constexpr INT32 kRowWidth = 816;
constexpr INT32 kRowHeight = 56;
constexpr INT32 kPictureCell = 56;
constexpr INT32 kPicture = 32;
constexpr INT32 kNameWidth = 280;
constexpr INT32 kHintWidth = 32;
constexpr INT32 kSpacerWithHint = theme::Gap;
constexpr INT32 kSpacer = kSpacerWithHint + kHintWidth;
constexpr INT32 kLinesWidth = kRowWidth - kPictureCell - kNameWidth - kSpacer - theme::Gap;
constexpr INT32 kLineHeight = 24;

constexpr auto Name(UINT32 colour) {
  return Rect(0, 0, kNameWidth, kRowHeight) + style::Row + Colour(colour) + Middle();
}
constexpr auto SlotPicture(UINT16 image) {
  return Rect((kPictureCell - kPicture) / 2, (kRowHeight - kPicture) / 2, kPicture, kPicture) + Picture(image);
}
constexpr auto Line(INT32 y, UINT32 colour) {
  return Rect(0, y, kLinesWidth, kLineHeight) + style::Row + Colour(colour);
}

constexpr auto kLayout = layout::Layout(
    Group(SlotNode::Row, Rect(0, 0, kRowWidth, kRowHeight)),
    Group(SlotNode::PictureCard, SlotPicture(slot_image::kCard)),
    Group(SlotNode::PictureElsewhere, SlotPicture(slot_image::kElsewhere)),
    Group(SlotNode::PictureNoCard, SlotPicture(slot_image::kEmpty)),
    Group(SlotNode::PictureOther, SlotPicture(slot_image::kEmpty)),
    Group(SlotNode::PictureNotInUse, SlotPicture(slot_image::kNotInUse)), Group(SlotNode::NameCard, Name(theme::Text)),
    Group(SlotNode::NameElsewhere, Name(theme::Warning)), Group(SlotNode::NameOther, Name(theme::SecondaryText)),
    Group(SlotNode::Spacer, Rect(0, 0, kSpacer, kRowHeight)),
    Group(SlotNode::SpacerElsewhere, Rect(0, 0, kSpacerWithHint, kRowHeight)),
    Group(SlotNode::HintButton, Rect(0, (kRowHeight - kHintWidth) / 2, kHintWidth, kHintWidth), style::Row,
          Picture(slot_image::kHint)),
    Group(SlotNode::CardLines, Rect(0, 0, kLinesWidth, kRowHeight)), Group(SlotNode::CardLine, Line(4, theme::Text)),
    Group(SlotNode::CardLineElsewhere, Line(4, theme::Warning)),
    Group(SlotNode::NoCardLine, Line(16, theme::SecondaryText)),
    Group(SlotNode::LinkLine, Line(28, theme::SecondaryText)),
    Group(SlotNode::LinkLineElsewhere, Line(28, theme::SecondaryText)));

}  // namespace

std::optional<SlotNode> SlotNameLook(SlotState state) {
  switch (state) {
    case SlotState::Card:
      return SlotNode::NameCard;
    case SlotState::CardInOtherSlot:
      return SlotNode::NameElsewhere;
    default:
      return SlotNode::NameOther;
  }
}

SlotNode SlotSpacerLook(SlotState state) {
  return state == SlotState::CardInOtherSlot ? SlotNode::SpacerElsewhere : SlotNode::Spacer;
}

std::optional<SlotNode> SlotPictureLook(SlotState state) {
  switch (state) {
    case SlotState::NoCard:
      return SlotNode::PictureNoCard;
    case SlotState::Card:
      return SlotNode::PictureCard;
    case SlotState::CardInOtherSlot:
      return SlotNode::PictureElsewhere;
    case SlotState::NotInUse:
      return SlotNode::PictureNotInUse;
    default:
      return SlotNode::PictureOther;
  }
}

std::optional<SlotNode> SlotCardLineLook(SlotState state) {
  switch (state) {
    case SlotState::NoCard:
      return SlotNode::NoCardLine;
    case SlotState::Card:
      return SlotNode::CardLine;
    case SlotState::CardInOtherSlot:
      return SlotNode::CardLineElsewhere;
    default:
      return std::nullopt;
  }
}

std::optional<SlotNode> SlotLinkLineLook(SlotState state) {
  switch (state) {
    case SlotState::Card:
      return SlotNode::LinkLine;
    case SlotState::CardInOtherSlot:
      return SlotNode::LinkLineElsewhere;
    default:
      return std::nullopt;
  }
}

std::span<const LayoutRow> SlotLayout() { return kLayout; }
