// The rows engine questions get: prompt and value nodes with the widget,
// format, payload kind and node id of the question's type and width, and
// a subtree that frees with everything its builder made.
#include <gtest/gtest.h>

#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_ids.h"
#include "ui/runtime/setup/question_rows.h"

namespace {

using forms::NumericSize;

class QuestionRowsTest : public FormEngineTest {
 protected:
  void Build() {
    forms::FormSet formSet = NewFormSet(kListGuid, 64);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.Subtitle(strings_.Add(u"Group"));
    form.Text(strings_.Add(u"Version"), 0, strings_.Add(u"2"));
    form.CheckBox({.Prompt = strings_.Add(u"Flag"), .Id = 0x601, .VarStore = 1, .VarOffset = 0});
    form.OneOf({.Prompt = strings_.Add(u"Mode"), .Id = 0x602, .VarStore = 1, .VarOffset = 1}, NumericSize::U8,
               {{strings_.Add(u"Off"), 0}, {strings_.Add(u"On"), 1}});
    form.Numeric({.Prompt = strings_.Add(u"Signed"), .Id = 0x603, .VarStore = 1, .VarOffset = 2}, NumericSize::U32, 0,
                 100, 1);
    form.Numeric({.Prompt = strings_.Add(u"Hex"), .Id = 0x604, .VarStore = 1, .VarOffset = 8}, NumericSize::U64, 0,
                 ~uint64_t{0}, 1, forms::numeric_flags::kDisplayHex);
    form.Numeric({.Prompt = strings_.Add(u"Unsigned"), .Id = 0x605, .VarStore = 1, .VarOffset = 16}, NumericSize::U16,
                 0, 9, 1, forms::numeric_flags::kDisplayUnsignedDecimal);
    form.String({.Prompt = strings_.Add(u"Name"), .Id = 0x606, .VarStore = 1, .VarOffset = 20}, 0, 8);
    form.Password({.Prompt = strings_.Add(u"Secret"), .Id = 0x607, .VarStore = 1, .VarOffset = 40}, 0, 8);
    form.Date({.Prompt = strings_.Add(u"Day"), .Id = 0x608, .VarStore = 1, .VarOffset = 56});
    form.Ref({.Prompt = strings_.Add(u"More"), .Id = 0x609}, 2);
    formSet.AddForm(2, strings_.Add(u"More"));
    Store(std::vector<UINT8>(64, 0));
    Load(formSet);
  }
};

TEST_F(QuestionRowsTest, EachQuestionTypeGetsItsWidgetFormatAndRole) {
  Build();
  struct Case {
    ControlInfo *control;
    WidgetType promptType;
    INT32 promptId;
    // The value node; WidgetType::None when the row has none.
    WidgetType valueType;
    ValueFormat format;
    NodePayloadKind payload;
    INT32 valueId;
    bool callback;
  };
  const Case cases[] = {
      {Record(control_type::kSubtitle),
       WidgetType::StaticText,
       node_id::kSubtitlePrompt,
       WidgetType::None,
       {},
       {},
       0,
       false},
      {Record(control_type::kText), WidgetType::StaticText, node_id::kTextPrompt, WidgetType::StaticText,
       ValueFormat::Text, NodePayloadKind::None, node_id::kTextValue, false},
      {Control(0x601), WidgetType::StaticText, node_id::kCheckBoxPrompt, WidgetType::ToggleSwitch, ValueFormat::Boolean,
       NodePayloadKind::None, node_id::kCheckBoxValue, true},
      {Control(0x602), WidgetType::StaticText, node_id::kOneOfPrompt, WidgetType::ComboBox, ValueFormat::OneOf,
       NodePayloadKind::OptionList, node_id::kOneOfValue, true},
      {Control(0x603), WidgetType::StaticText, node_id::kPrompt, WidgetType::EditBox, ValueFormat::Int32,
       NodePayloadKind::Int32, node_id::kEntryValue, true},
      {Control(0x604), WidgetType::StaticText, node_id::kPrompt, WidgetType::EditBox, ValueFormat::UInt64,
       NodePayloadKind::UInt64, node_id::kEntryValue, true},
      {Control(0x605), WidgetType::StaticText, node_id::kPrompt, WidgetType::EditBox, ValueFormat::UInt16,
       NodePayloadKind::UInt16, node_id::kEntryValue, true},
      {Control(0x606), WidgetType::StaticText, node_id::kPrompt, WidgetType::EditBox, ValueFormat::Text,
       NodePayloadKind::LengthLimits, node_id::kEntryValue, true},
      {Control(0x607), WidgetType::StaticText, node_id::kPrompt, WidgetType::EditBox, ValueFormat::Password,
       NodePayloadKind::LengthLimits, node_id::kPasswordValue, true},
      {Control(0x608), WidgetType::StaticText, node_id::kPrompt, WidgetType::DateEditor, ValueFormat::Date,
       NodePayloadKind::LengthLimits, node_id::kDateValue, false},
      {Control(0x609), WidgetType::TextButton, node_id::kLinkPrompt, WidgetType::None, {}, {}, 0, false},
  };
  SetupNode *page = new SetupNode{};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.control->QuestionId);
    SetupNode *row = BuildQuestionRow(page, c.control);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Parent, page);
    EXPECT_EQ(row->TypeCode, WidgetType::FlowContainer);
    EXPECT_EQ(row->NodeId, node_id::kQuestionRow);
    EXPECT_EQ(row->Item->Kind, item_kind::kQuestionRow);
    SetupNode *prompt = row->FirstChild;
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Item->Kind, item_kind::kPrompt);
    EXPECT_EQ(prompt->Item->Data, c.control);
    EXPECT_EQ(prompt->TypeCode, c.promptType);
    EXPECT_EQ(prompt->NodeId, c.promptId);
    SetupNode *value = prompt->Next;
    if (c.valueType == WidgetType::None) {
      EXPECT_EQ(value, nullptr);
      continue;
    }
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Item->Kind, item_kind::kValue);
    EXPECT_EQ(value->TypeCode, c.valueType);
    EXPECT_EQ(value->FormatCode, c.format);
    EXPECT_EQ(value->PayloadKind, c.payload);
    EXPECT_EQ(value->NodeId, c.valueId);
    EXPECT_EQ(value->HasCallback, c.callback);
    EXPECT_EQ(value->Level, UpdateLevel::Content);
  }
  // The one-of's options come with its item.
  SetupNode *oneOf = page->FirstChild->Next->Next->Next->FirstChild->Next;
  ASSERT_NE(oneOf->Item->Options, nullptr);
  EXPECT_EQ(oneOf->Item->Options->Count, 2u);
  FreeNodeTree(page);
}

}  // namespace
