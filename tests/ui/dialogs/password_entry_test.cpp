// The password entry's check and write on a driver's password question:
// a set password needs the current one, mismatches and bad lengths are
// refused, clearing asks first, and nothing changes unless the formset's
// callback accepts the new password.
#include <gtest/gtest.h>

#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/dialogs/password_entry.h"

namespace {

constexpr UINT16 kSecret = 0x700;  // password of 2 to 4 characters at bytes 0-7, with a callback
constexpr UINT32 kWidth = 8;

class PasswordEntryTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    LoadPasswordForm(kSecret, 0, 2, 4);
  }
  ControlInfo &Secret() { return *Control(kSecret); }
  void SetStored(const std::u16string &text) {
    std::vector<UINT8> bytes(kWidth, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(char16_t));
    ASSERT_EQ(SetVariableValue(Secret().VariableIndex, 0, kWidth, bytes.data()), EFI_SUCCESS);
  }
  std::u16string StoredText() {
    char16_t text[kWidth / 2 + 1] = {};
    EXPECT_EQ(GetVariableValue(Secret().VariableIndex, 0, kWidth, text, FALSE), EFI_SUCCESS);
    return text;
  }
  static const CHAR16 *T(const char16_t *text) { return reinterpret_cast<const CHAR16 *>(text); }
};

TEST_F(PasswordEntryTest, WithoutAStoredPasswordANewOneIsSetWithoutTheCurrent) {
  EXPECT_FALSE(IsCurrentPasswordRequired(Secret()));
  EXPECT_EQ(ApplyPasswordEntry(Secret(), {.New = T(u"ab12"), .Confirm = T(u"ab12")}), PasswordEntryResult::Applied);
  EXPECT_EQ(StoredText(), u"ab12");
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_[0].Action, EFI_BROWSER_ACTION_CHANGING);
  EXPECT_EQ(calls_[0].Text, u"ab12");
  EXPECT_TRUE(IsCurrentPasswordRequired(Secret()));
}

TEST_F(PasswordEntryTest, EntriesThatFailTheChecksChangeNothing) {
  struct Case {
    const char *what;
    const char16_t *current;
    const char16_t *fresh;
    const char16_t *confirm;
    PasswordEntryResult result;
  };
  const Case cases[] = {
      {"no current password", nullptr, u"wxyz", u"wxyz", PasswordEntryResult::Invalid},
      {"wrong current password", u"abcx", u"wxyz", u"wxyz", PasswordEntryResult::WrongCurrent},
      {"mismatch", u"abcd", u"wxyz", u"wxy1", PasswordEntryResult::Invalid},
      {"lengths differ", u"abcd", u"wxy", u"wxyz", PasswordEntryResult::Invalid},
      {"too short", u"abcd", u"w", u"w", PasswordEntryResult::Invalid},
      {"clearing asks first", u"abcd", nullptr, u"", PasswordEntryResult::ConfirmClear},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetStored(u"abcd");
    calls_.clear();
    PasswordEntryTexts texts{.Current = T(c.current), .New = T(c.fresh), .Confirm = T(c.confirm)};
    EXPECT_EQ(ApplyPasswordEntry(Secret(), texts), c.result);
    EXPECT_EQ(StoredText(), u"abcd");
    EXPECT_TRUE(calls_.empty());
  }
}

TEST_F(PasswordEntryTest, ChangingAndClearingGoThroughTheCallbackWhichMayRefuse) {
  SetStored(u"abcd");
  EXPECT_EQ(ApplyPasswordEntry(Secret(), {.Current = T(u"abcd"), .New = T(u"wxyz"), .Confirm = T(u"wxyz")}),
            PasswordEntryResult::Applied);
  EXPECT_EQ(StoredText(), u"wxyz");

  respond_ = [](const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) { return EFI_ACCESS_DENIED; };
  EXPECT_EQ(ApplyPasswordEntry(Secret(), {.Current = T(u"wxyz"), .New = T(u"1234"), .Confirm = T(u"1234")}),
            PasswordEntryResult::Invalid);
  EXPECT_EQ(StoredText(), u"wxyz");
  EXPECT_EQ(ClearPassword(Secret()), EFI_ACCESS_DENIED);
  EXPECT_EQ(StoredText(), u"wxyz");

  respond_ = [](const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) { return EFI_SUCCESS; };
  EXPECT_EQ(ClearPassword(Secret()), EFI_SUCCESS);
  EXPECT_EQ(StoredText(), u"");
  EXPECT_FALSE(IsCurrentPasswordRequired(Secret()));
}

}  // namespace
