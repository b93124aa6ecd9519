// The formset of the question test application: one form with a question
// of every kind the setup shows, conditions on a checkbox, a link to a page
// of 60 rows, and a button that raises the post manager's boxes. The
// values live in the application's own buffer store; the offsets below
// are its layout, which the machine test reads back.
#pragma once

#include "platform/uefi/types.h"

namespace question_app {

inline constexpr EFI_GUID kQuestionFormSetGuid = {
    0x3E5B9D20, 0x7C41, 0x4A86, {0x9D, 0x12, 0x6B, 0x4F, 0x21, 0xC8, 0x70, 0x3A}};
inline constexpr EFI_GUID kQuestionStoreGuid = {
    0x3E5B9D20, 0x7C41, 0x4A86, {0x9D, 0x12, 0x6B, 0x4F, 0x21, 0xC8, 0x70, 0x3B}};
inline constexpr char kQuestionStoreName[] = "QuestCfg";

inline constexpr UINT16 kMainFormId = 0x31;
inline constexpr UINT16 kLongFormId = 0x32;

// Where each value lives in the store.
namespace offset {
inline constexpr UINT16 kSingle = 0;        // one-of of one option, u8
inline constexpr UINT16 kTwentyFive = 1;    // one-of of 25 options, u8
inline constexpr UINT16 kThreeHundred = 2;  // one-of of 300 options, u16
inline constexpr UINT16 kStepped = 4;       // 10..100 step 5, u8
inline constexpr UINT16 kSigned = 5;        // -100..100, u8
inline constexpr UINT16 kHex = 6;           // hexadecimal, u16
inline constexpr UINT16 kWide = 8;          // 64-bit, u64
inline constexpr UINT16 kHideAndGrey = 16;  // checkbox
inline constexpr UINT16 kHidden = 17;       // suppressed while the checkbox is set
inline constexpr UINT16 kGreyed = 18;       // greyed while the checkbox is set
inline constexpr UINT16 kAfter = 19;        // the row after both
inline constexpr UINT16 kLongRows = 20;     // 60 checkboxes of the long page
}  // namespace offset
inline constexpr UINT16 kLongRowCount = 60;
inline constexpr UINT16 kStoreSize = offset::kLongRows + kLongRowCount;

namespace question {
inline constexpr UINT16 kSingle = 0x3101;
inline constexpr UINT16 kTwentyFive = 0x3102;
inline constexpr UINT16 kThreeHundred = 0x3103;
inline constexpr UINT16 kStepped = 0x3104;
inline constexpr UINT16 kSigned = 0x3105;
inline constexpr UINT16 kHex = 0x3106;
inline constexpr UINT16 kWide = 0x3107;
inline constexpr UINT16 kHideAndGrey = 0x3108;
inline constexpr UINT16 kHidden = 0x3109;
inline constexpr UINT16 kGreyed = 0x310A;
inline constexpr UINT16 kAfter = 0x310B;
inline constexpr UINT16 kLongLink = 0x310C;
inline constexpr UINT16 kDialogs = 0x310D;
inline constexpr UINT16 kBasket = 0x310E;  // a link whose callback shows a menu
inline constexpr UINT16 kFirstLongRow = 0x3200;
}  // namespace question

// The option of the 25 that the application's callback refuses.
inline constexpr UINT8 kRefusedChoice = 13;
inline constexpr UINT16 kThreeHundredCount = 300;
inline constexpr UINT8 kTwentyFiveCount = 25;

// Strings the application's post menu shows, pinned so the application
// can name them without the generator's help.
namespace text {
inline constexpr UINT16 kMenuTitle = 2;
inline constexpr UINT16 kMenuLegend = 3;
inline constexpr UINT16 kFirstFruit = 4;  // three in a row
}  // namespace text
inline constexpr UINT16 kFruitCount = 3;

}  // namespace question_app
