// The password entry pop-up of a driver's password question, driven as the
// fields report keys: the current password is asked only when one is
// stored, typed characters are kept within the maximum and only printable
// ones, Ok stores an agreeing pair and returns to the form page, a
// mismatch tells the user and empties the fields, and opening again
// leaves one pop-up only.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/dialogs/password_entry_page.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/timing/deferred_call.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT16 kSecret = 0x700;  // password of 2 to 4 characters at bytes 0-7
constexpr UINT32 kWidth = 8;
constexpr UINT32 kLetter = 14;

// Looks at the box from inside its loop, then ends the loop.
class InsideLoop : public CDeferredCall {
 public:
  std::function<void()> Look;
  void Run() override {
    if (Look) Look();
    GetEventLoop()->ModalQuit = true;
  }
};

class PasswordEntryPageTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.Password({.Prompt = strings_.Add(u"Secret"), .Id = kSecret, .VarStore = 1, .VarOffset = 0}, 2, 4);
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
    CRootController *controller = GetRootController();
    controller->AddRef();
    pageLayer_->SetController(controller);
    controller->RootView = nullptr;
    gCurrentFormPageNode = &formPage_;
  }
  void TearDown() override {
    ResetShownPages();
    GetRootController()->SetView(nullptr);
    gCurrentFormPageNode = nullptr;
    FormEngineTest::TearDown();
  }
  ControlInfo &Secret() { return *Control(kSecret); }
  std::u16string StoredText() {
    char16_t text[kWidth / 2 + 1] = {};
    EXPECT_EQ(GetVariableValue(Secret().VariableIndex, 0, kWidth, text, FALSE), EFI_SUCCESS);
    return text;
  }
  void SetStored(const std::u16string &text) {
    std::vector<UINT8> bytes(kWidth, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(char16_t));
    ASSERT_EQ(SetVariableValue(Secret().VariableIndex, 0, kWidth, bytes.data()), EFI_SUCCESS);
  }
  // Keys as the field's box reports them.
  static void Type(PasswordField field, const std::u16string &text) {
    SetupNodeItem *item = PasswordEntryFieldItem(field);
    ASSERT_NE(item, nullptr);
    for (char16_t c : text) {
      CHAR16 typed = c;
      UINT32 code = kLetter;
      OnNodeWidgetEvent(item, &code, &typed);
    }
  }
  static void Backspace(PasswordField field) {
    WidgetEventRecord backspace{WidgetEvent::PasswordBackspace};
    CHAR16 key = 8;
    OnNodeWidgetEvent(PasswordEntryFieldItem(field), &backspace, &key);
  }
  static std::u16string Held(PasswordField field) {
    const auto *record = static_cast<const PasswordEntryField *>(PasswordEntryFieldItem(field)->Data);
    return record->Typed != nullptr ? reinterpret_cast<const char16_t *>(record->Typed) : u"";
  }
  void PressOk() {
    SetupNode *root = PasswordEntryNode();
    ASSERT_NE(root, nullptr);
    SetupNodeItem *ok = nullptr;
    ForEachNode(root, [&](SetupNode *node) {
      if (node->SubId == 38) ok = node->Item;
    });
    WidgetEventRecord activate{WidgetEvent::Activate};
    OnNodeWidgetEvent(ok, &activate, nullptr);
  }

  CView root_{nullptr};
  CView *pageLayer_ = new CView(&root_);
  SetupNodeItem formItem_{.Tag = ItemTag::Board, .Kind = 0x10017};
  SetupNode formPage_{.Item = &formItem_, .TypeCode = WidgetType::PageContainer};
};

TEST_F(PasswordEntryPageTest, ANewPasswordIsTypedConfirmedAndStored) {
  OpenPasswordEntry(&Secret());
  EXPECT_EQ(PasswordEntryFieldItem(PasswordField::Current), nullptr) << "none stored: not asked";
  EXPECT_EQ(gLastShownPageNode, PasswordEntryNode());
  Type(PasswordField::New,
       u"ab\x01"
       u"cdef");  // a control character is dropped, the rest cut at 4
  Backspace(PasswordField::New);
  Type(PasswordField::New, u"x");
  EXPECT_EQ(Held(PasswordField::New), u"abcx");
  Type(PasswordField::Confirm, u"abcx");
  PressOk();
  EXPECT_EQ(StoredText(), u"abcx");
  EXPECT_EQ(gLastShownPageNode, &formPage_);

  // Now one is stored: the pop-up, built again, asks for it first.
  OpenPasswordEntry(&Secret());
  EXPECT_NE(PasswordEntryFieldItem(PasswordField::Current), nullptr);
  int pages = 0;
  for (CView *child = pageLayer_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) ++pages;
  EXPECT_EQ(pages, 2) << "the form page and one pop-up";
}

TEST_F(PasswordEntryPageTest, AMismatchIsToldAndEmptiesTheFields) {
  SetStored(u"abcd");
  OpenPasswordEntry(&Secret());
  Type(PasswordField::Current, u"abcd");
  Type(PasswordField::New, u"wxyz");
  Type(PasswordField::Confirm, u"wxy1");
  bool told = false;
  auto *inside = new InsideLoop();
  inside->Look = [&] { told = gLastShownPageNode == gMessagePopupNode && MessagePopupButtonItem(1) == nullptr; };
  inside->Post();
  PressOk();
  inside->Release();
  EXPECT_TRUE(told) << "a one-button box";
  EXPECT_EQ(StoredText(), u"abcd");
  EXPECT_EQ(gLastShownPageNode, PasswordEntryNode()) << "back for another try";
  EXPECT_EQ(Held(PasswordField::Current), u"");
  EXPECT_EQ(Held(PasswordField::New), u"");
}

TEST_F(PasswordEntryPageTest, ThePasswordsOwnBoxDropsWhatAPasswordCannotHold) {
  SetupNodeItem value{.Tag = ItemTag::Engine, .Kind = 0x10002, .Data = &Secret()};
  struct Case {
    CHAR16 typed;
    CHAR16 kept;
  };
  const Case cases[] = {{u'a', u'a'}, {u'~', u'~'}, {0x01, 0x2000}, {0x7F, 0x2000}, {0x00E9, 0x2000}};
  for (const Case &c : cases) {
    CHAR16 typed = c.typed;
    UINT32 code = kLetter;
    OnNodeWidgetEvent(&value, &code, &typed);
    EXPECT_EQ(typed, c.kept) << static_cast<int>(c.typed);
  }
}

}  // namespace
