// A change through the engine as the setup makes it: the old value kept,
// the new one in the cache, then CHANGING and CHANGED to the driver; what
// the driver answers decides what the cache keeps and what the dependent
// rows show.
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/core/password_value.h"
#include "engine/forms/callback_context.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/questions/control_conditions.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using forms::Expr;
using forms::NumericSize;
using State = ControlConditionState;

constexpr UINT16 kMode = 0x300;   // interactive one-of at byte 0
constexpr UINT16 kLevel = 0x301;  // hidden while the mode is 0, at byte 1
constexpr UINT16 kName = 0x302;   // interactive string at bytes 4-11
constexpr UINT16 kLink = 0x303;
constexpr UINT16 kSecret = 0x304;  // interactive password at bytes 4-11
constexpr UINT16 kOrder = 0x305;   // interactive ordered list of three bytes at byte 0
constexpr UINT8 kTypeBuffer = 11;
constexpr UINT32 kEnginePasswordVariable = 5;
constexpr UINT8 kNumSize8 = 0;
constexpr UINT8 kTypeString = 7;

class FormCallbacks : public FormEngineTest {
 protected:
  void Build(const EFI_GUID &guid = kListGuid) {
    forms::FormSet formSet = NewFormSet(guid);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.OneOf({.Prompt = strings_.Add(u"Mode"),
                .Id = kMode,
                .VarStore = 1,
                .VarOffset = 0,
                .Flags = forms::question_flags::kCallback},
               NumericSize::U8, {{strings_.Add(u"Off"), 0}, {strings_.Add(u"On"), 1}, {strings_.Add(u"Fast"), 2}});
    form.SuppressIf(Expr::IdEquals(kMode, 0), [&] {
      form.Numeric({.Prompt = strings_.Add(u"Level"), .Id = kLevel, .VarStore = 1, .VarOffset = 1}, NumericSize::U8, 0,
                   9, 1);
    });
    form.String({.Prompt = strings_.Add(u"Name"),
                 .Id = kName,
                 .VarStore = 1,
                 .VarOffset = 4,
                 .Flags = forms::question_flags::kCallback},
                0, 4);
    form.Ref({.Prompt = strings_.Add(u"More"), .Id = kLink, .Flags = forms::question_flags::kCallback}, 2);
    formSet.AddForm(2, strings_.Add(u"More"));
    // Stored before the load so that the cache starts from these bytes: the tests count on a mode
    // of 0 as the old value.
    Store(std::vector<UINT8>(16, 0));
    handle_ = Load(formSet);
  }
  // Undoes Build so that one test can build again. The engine's tables and the cache go first,
  // then the package list they were loaded from.
  void Unload() {
    gCurrentPageId = 0;
    FreeHiiFormData();
    FreeVariableCache(gVariableCache);
    gHiiDatabase->RemovePackageList(gHiiDatabase, handle_);
  }
  // The setup's road of one change.
  EFI_STATUS Choose(UINT16 questionId, UINT8 value) {
    ControlInfo &control = *Control(questionId);
    // The old value has to be saved before the new one is set, or a refusal would have only the
    // new one to go back to.
    SaveControlOldValue(&control);
    // Writes one byte at offset 0 of the store, so this helper suits only questions kept there,
    // such as kMode.
    SetCurrent(control, 0, 1, value);
    return CallFormCallback(control, questionId, nullptr, EngineAction::Changing);
  }
  std::vector<EFI_BROWSER_ACTION> Actions() const {
    std::vector<EFI_BROWSER_ACTION> actions;
    for (const CallbackCall &call : calls_) actions.push_back(call.Action);
    return actions;
  }
  using Actions_ = std::vector<EFI_BROWSER_ACTION>;

  EFI_HII_HANDLE handle_ = nullptr;
};

TEST_F(FormCallbacks, ChangingAOneOfSendsChangingThenChangedAndTheDependentRowFollows) {
  Build();
  EXPECT_EQ(CheckControlCondition(*Control(kLevel)), State::Hidden);
  std::vector<UINT64> storageDuringCall;
  // Reads the browser's storage from within each call, so the two entries show what a driver would
  // find at CHANGING and at CHANGED: 0, then 2.
  respond_ = [&](const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) {
    storageDuringCall.push_back(Current(*Control(kMode), 0, 1));
    return EFI_SUCCESS;
  };

  ASSERT_EQ(Choose(kMode, 2), EFI_SUCCESS);
  EXPECT_EQ(Actions(), (Actions_{EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED}));
  // The driver is handed the new value 2 in both calls, although storage shows it only in the
  // second.
  for (const CallbackCall &call : calls_) {
    EXPECT_EQ(call.Question, kMode);
    EXPECT_EQ(call.Type, kNumSize8);
    EXPECT_EQ(call.Value[0], 2);
  }
  // During CHANGING the browser's storage still held the old value.
  ASSERT_EQ(storageDuringCall.size(), 2u);
  EXPECT_EQ(storageDuringCall[0], 0u);
  EXPECT_EQ(Current(*Control(kMode), 0, 1), 2u);
  EXPECT_EQ(CheckControlCondition(*Control(kLevel)), State::Active);
  EXPECT_FALSE(gInFormCallback);
}

TEST_F(FormCallbacks, WhatTheDriverAnswersDecidesTheValueKept) {
  struct Case {
    const char *what;
    EFI_GUID formSet;
    EFI_STATUS answer;
    // As 0 means none, a replacement by 0 cannot be written as a case. The cases use 2, which
    // differs from both the old 0 and the chosen 1.
    UINT8 replaced;  // the value the driver hands back, 0 for none
    EFI_BROWSER_ACTION_REQUEST request;
    UINT64 kept;
    Actions_ actions;
  };
  // Each case goes from 0 to the chosen 1. A refusal puts 0 back and sends no CHANGED.
  // EFI_UNSUPPORTED counts as consent from an ordinary driver and keeps 1, but as a refusal when
  // the formset is the board's. A replacement of 2 is what CHANGED sees and what stays. With a
  // discard request CHANGED still sees 2, yet the value ends at 0.
  const Case cases[] = {
      {"refused", kListGuid, EFI_ACCESS_DENIED, 0, 0, 0, {EFI_BROWSER_ACTION_CHANGING}},
      {"not handled by another driver",
       kListGuid,
       EFI_UNSUPPORTED,
       0,
       0,
       1,
       {EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED}},
      {"not handled by the board", kBoardSetupFormSetGuid, EFI_UNSUPPORTED, 0, 0, 0, {EFI_BROWSER_ACTION_CHANGING}},
      {"replaced", kListGuid, EFI_SUCCESS, 2, 0, 2, {EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED}},
      {"discarded",
       kListGuid,
       EFI_SUCCESS,
       2,
       EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD,
       0,
       {EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.formSet);
    // Set after Build, because the page number is looked up in the loaded tables.
    gCurrentPageId = static_cast<UINT16>(PageOfForm(1));
    calls_.clear();
    std::vector<UINT8> changedValues;
    respond_ = [&](const CallbackCall &call, EFI_IFR_TYPE_VALUE *value, EFI_BROWSER_ACTION_REQUEST *request) {
      // The case's answer goes to CHANGING only; CHANGED is accepted with no request of its own,
      // so the outcome is due to the first answer.
      if (call.Action == EFI_BROWSER_ACTION_CHANGED) {
        changedValues.push_back(call.Value[0]);
        return EFI_SUCCESS;
      }
      if (c.replaced != 0) value->Bytes[0] = c.replaced;
      *request = c.request;
      return c.answer;
    };
    Choose(kMode, 1);
    EXPECT_EQ(Actions(), c.actions);
    EXPECT_EQ(Current(*Control(kMode), 0, 1), c.kept);
    if (c.replaced != 0) {
      ASSERT_EQ(changedValues.size(), 1u);
      EXPECT_EQ(changedValues[0], c.replaced);
    }
    Unload();
  }
}

TEST_F(FormCallbacks, AFormApplySavesThePageTreeOfThePageShown) {
  // Form 1 reaches form 2 through its link; form 2 reaches nothing.
  for (const auto &[shownForm, stored] : {std::pair<UINT16, UINT8>{1, 1}, {2, 0}}) {
    SCOPED_TRACE(shownForm);
    Build();
    // The question changed is on form 1 in both passes. With form 1 shown its page is in the tree
    // and 1 reaches the stored variable; with form 2 shown it is not, and the stored byte stays 0
    // while the cache holds 1.
    gCurrentPageId = static_cast<UINT16>(PageOfForm(shownForm));
    respond_ = [](const CallbackCall &call, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *request) {
      if (call.Action == EFI_BROWSER_ACTION_CHANGED) *request = EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
      return EFI_SUCCESS;
    };
    Choose(kMode, 1);
    EXPECT_EQ(Current(*Control(kMode), 0, 1), 1u);
    ASSERT_FALSE(Stored().empty());
    EXPECT_EQ(Stored()[0], stored);
    Unload();
  }
}

TEST_F(FormCallbacks, ALinkGetsNoChangedAndFormOpenWritesNothingBack) {
  Build();
  // Storage is set to 1 so that a 0 written back from the form-open answer below would be seen.
  SetCurrent(*Control(kMode), 0, 1, 1);
  ASSERT_EQ(CallFormCallback(*Control(kLink), kLink, nullptr, EngineAction::Changing), EFI_SUCCESS);
  EXPECT_EQ(Actions(), (Actions_{EFI_BROWSER_ACTION_CHANGING}));
  EXPECT_EQ(calls_[0].Type, 12);  // REF

  calls_.clear();
  respond_ = [](const CallbackCall &, EFI_IFR_TYPE_VALUE *value, EFI_BROWSER_ACTION_REQUEST *) {
    value->Bytes[0] = 0;
    return EFI_SUCCESS;
  };
  CallAllFormCallbacks(EngineAction::FormOpen);
  ASSERT_FALSE(calls_.empty());
  for (const CallbackCall &call : calls_) {
    EXPECT_EQ(call.Action, EFI_BROWSER_ACTION_FORM_OPEN);
    EXPECT_EQ(call.Type, 9);  // undefined
  }
  EXPECT_EQ(Current(*Control(kMode), 0, 1), 1u);
  EXPECT_FALSE(gCallingAllCallbacks);
}

TEST_F(FormCallbacks, AStringCallbackSeesTheTextAndTheReturnedTextIsStored) {
  Build();
  const std::u16string typed = u"abc";
  // Each character takes two bytes from offset 4 on: a at 4, b at 6, c at 8. Bytes 10 and 11 stay
  // 0 and end the text.
  for (size_t i = 0; i < typed.size(); ++i) SetCurrent(*Control(kName), static_cast<UINT16>(4 + 2 * i), 2, typed[i]);
  EFI_STRING_ID returned = 0;
  respond_ = [&](const CallbackCall &call, EFI_IFR_TYPE_VALUE *value, EFI_BROWSER_ACTION_REQUEST *) {
    if (call.Action == EFI_BROWSER_ACTION_CHANGING) {
      returned = 0;
      // A string question's value is a string id, not the text, so the driver answers with the id
      // of a new string in the formset's own package list.
      gHiiString->NewString(gHiiString, gFormSetList[0].HiiHandle, &returned, "en-US", nullptr, u"wxyz", nullptr);
      std::memcpy(value->Bytes, &returned, sizeof(returned));
    }
    return EFI_SUCCESS;
  };
  ASSERT_EQ(CallFormCallback(*Control(kName), kName, nullptr, EngineAction::Changing), EFI_SUCCESS);
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[0].Type, kTypeString);
  EXPECT_EQ(calls_[0].Text, u"abc");
  std::u16string stored;
  // wxyz fills the four characters of the question, bytes 4 to 11, and leaves no room for a
  // terminator, so exactly four are read.
  for (UINT16 i = 0; i < 4; ++i) stored.push_back(static_cast<char16_t>(Current(*Control(kName), 4 + 2 * i, 2)));
  EXPECT_EQ(stored, u"wxyz");
  // The engine's own temporary string holds no text afterwards.
  UINT16 sent = 0;
  // The id is taken from the bytes the driver was sent. Looking it up must give no text, or what
  // the user typed would stay readable in the string database.
  std::memcpy(&sent, calls_[0].Value.data(), sizeof(sent));
  EXPECT_EQ(TextOf(sent), u"");
}

// A driver that takes the typed text as it is answers with the string it
// was given: the text still goes into storage, although storage showed
// the old text during CHANGING, and CHANGED finds it there.
TEST_F(FormCallbacks, ATextTheDriverAcceptsUnchangedIsStoredBeforeChanged) {
  Build();
  auto text = [&] {
    std::u16string stored;
    for (UINT16 i = 0; i < 4; ++i) {
      const auto c = static_cast<char16_t>(Current(*Control(kName), 4 + 2 * i, 2));
      if (c == 0) break;
      stored.push_back(c);
    }
    return stored;
  };
  const std::u16string old = u"old", typed = u"abc";
  for (size_t i = 0; i < old.size(); ++i) SetCurrent(*Control(kName), static_cast<UINT16>(4 + 2 * i), 2, old[i]);
  // Saved between the two writes: the old text is in the cache by now, the typed one not yet.
  SaveControlOldValue(Control(kName));
  for (size_t i = 0; i < typed.size(); ++i) SetCurrent(*Control(kName), static_cast<UINT16>(4 + 2 * i), 2, typed[i]);
  std::vector<std::u16string> storageDuringCall;
  respond_ = [&](const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) {
    storageDuringCall.push_back(text());
    return EFI_SUCCESS;
  };
  ASSERT_EQ(CallFormCallback(*Control(kName), kName, nullptr, EngineAction::Changing), EFI_SUCCESS);
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[0].Text, u"abc");
  EXPECT_EQ(storageDuringCall, (std::vector<std::u16string>{u"old", u"abc"}));
  EXPECT_EQ(text(), u"abc");
}

TEST_F(FormCallbacks, ATypedPasswordIsReadableInNoLanguageOnceTheCallbackReturns) {
  // Added before the form is loaded, so the formset has two languages. The temporary string has to
  // be readable in both during the callback and emptied in both afterwards; clearing one language
  // alone would leave the password in the other.
  strings_.AddLanguage("fr-FR", u"Francais");
  LoadPasswordForm(kSecret, 4, 0, 4);
  std::u16string seenInFrench;
  respond_ = [&](const CallbackCall &call, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) {
    UINT16 id = 0;
    std::memcpy(&id, call.Value.data(), sizeof(id));
    if (call.Action == EFI_BROWSER_ACTION_CHANGING) seenInFrench = TextOf(id, u"fr-FR");
    return EFI_SUCCESS;
  };
  const char16_t typed[4] = {u'p', u'w', u'1', u'2'};
  SaveControlNewValue(*Control(kSecret), typed);
  ASSERT_EQ(CallFormCallback(*Control(kSecret), kSecret, nullptr, EngineAction::Changing), EFI_SUCCESS);
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[0].Text, u"pw12");
  EXPECT_EQ(seenInFrench, u"pw12");
  UINT16 sent = 0;
  std::memcpy(&sent, calls_[0].Value.data(), sizeof(sent));
  EXPECT_EQ(TextOf(sent, u"en-US"), u"");
  EXPECT_EQ(TextOf(sent, u"fr-FR"), u"");
}

TEST_F(FormCallbacks, AnOrderedListIsSizedByItsQuestion) {
  forms::FormSet formSet = NewFormSet();
  forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
  form.OrderedList({.Prompt = strings_.Add(u"Order"),
                    .Id = kOrder,
                    .VarStore = 1,
                    .VarOffset = 0,
                    .Flags = forms::question_flags::kCallback},
                   3, NumericSize::U8, {{strings_.Add(u"A"), 1}, {strings_.Add(u"B"), 2}, {strings_.Add(u"C"), 3}});
  // The list is 3, 1, 2; the 0x55 behind it belongs to no question and shows a read or write that
  // goes past three bytes.
  Store({3, 1, 2, 0x55, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Load(formSet);
  respond_ = [](const CallbackCall &, EFI_IFR_TYPE_VALUE *value, EFI_BROWSER_ACTION_REQUEST *) {
    value->Bytes[0] = 2;
    value->Bytes[1] = 1;
    value->Bytes[2] = 3;
    value->Bytes[3] = 9;  // past the list: never stored
    return EFI_SUCCESS;
  };
  // The global item count disagrees with the question's three; a size taken from it would hand the
  // driver the 0x55 and store the 9.
  gOrderedListItemCount = 40;  // more than the question holds
  ASSERT_EQ(CallFormCallback(*Control(kOrder), kOrder, nullptr, EngineAction::Retrieve), EFI_SUCCESS);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].Type, kTypeBuffer);
  EXPECT_EQ(calls_[0].Value[0], 3);
  EXPECT_EQ(calls_[0].Value[2], 2);
  EXPECT_EQ(calls_[0].Value[3], 0);
  // Four bytes read as one little-endian number: 02 01 03 are the driver's answer and 55 is the
  // untouched neighbour.
  EXPECT_EQ(Current(*Control(kOrder), 0, 4), 0x55030102u);
}

TEST_F(FormCallbacks, AnEncodedPasswordIsEncodedOnceAndRetrieveLeavesIt) {
  LoadPasswordForm(kSecret, 4, 0, 4);
  // Kept in the engine's password variable, whose text is stored encoded.
  ControlInfo &secret = *Control(kSecret);
  // The control is moved to another variable by hand after the load; the checks still read its
  // text from offset 4.
  secret.VariableIndex = kEnginePasswordVariable;
  auto cached = [&] {
    std::u16string text;
    for (UINT16 i = 0; i < 4; ++i) text.push_back(static_cast<char16_t>(Current(secret, 4 + 2 * i, 2)));
    return text;
  };

  char16_t typed[4] = {u'p', u'w', u'1', u'2'};
  SaveControlNewValue(secret, typed);
  ASSERT_EQ(CallFormCallback(secret, kSecret, nullptr, EngineAction::Changing), EFI_SUCCESS);
  CHAR16 plain[4] = {u'p', u'w', u'1', u'2'};
  // The expected text comes from the engine's own encoder, run on a separate copy. The size is in
  // bytes, 4 * 2 = 8, and no terminator is passed.
  CHAR16 *encoded = CopyAndEncodePassword(plain, sizeof(plain));
  ASSERT_NE(encoded, nullptr);
  const std::u16string expected(encoded, encoded + 4);
  // The encoder may hand back its argument, here an array on the stack that must not go to
  // FreePool.
  if (encoded != plain) FreePool(encoded);
  // If encoding left the text as it is, the comparisons around this line could not tell once from
  // never.
  EXPECT_NE(expected, u"pw12");
  EXPECT_EQ(cached(), expected);

  // Retrieve finds text that is already encoded and must leave it as it is; encoding on this path
  // too would do it a second time.
  ASSERT_EQ(CallFormCallback(secret, kSecret, nullptr, EngineAction::Retrieve), EFI_SUCCESS);
  EXPECT_EQ(cached(), expected);
}

TEST_F(FormCallbacks, RetrieveForAllQuestionsPassesOverQuestion3812) {
  constexpr UINT16 kPassedOver = 0x3812;
  forms::FormSet formSet = NewFormSet();
  forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
  for (UINT16 id : {kPassedOver, kMode})
    form.OneOf({.Prompt = strings_.Add(u"Q"),
                .Id = id,
                .VarStore = 1,
                .VarOffset = static_cast<UINT16>(id & 1),
                .Flags = forms::question_flags::kCallback},
               NumericSize::U8, {{strings_.Add(u"Off"), 0}, {strings_.Add(u"On"), 1}});
  Store(std::vector<UINT8>(16, 0));
  Load(formSet);

  CallAllFormCallbacks(EngineAction::Retrieve);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].Question, kMode);
  calls_.clear();
  // On close the same form brings both questions, so the exception belongs to Retrieve and 0x3812
  // is otherwise an ordinary callback question.
  CallAllFormCallbacks(EngineAction::FormClose);
  EXPECT_EQ(calls_.size(), 2u);
}

// The end of a setup session tells every callback question that its form
// closes while the values are still cached, then lets go of the tables; a
// second clean-up finds nothing left and calls no one.
TEST_F(FormCallbacks, CleanupClosesTheFormsBeforeItFreesTheirValuesAndTables) {
  Build();
  std::vector<bool> cachedDuringCall;
  respond_ = [&](const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) {
    // Asked from within each call, since after the clean-up the cache is gone and the order could
    // no longer be seen.
    cachedDuringCall.push_back(gVariableCache.Exists());
    return EFI_SUCCESS;
  };
  // The clean-up returns the status it is given, so a failed start can end by returning the result
  // of this call.
  ASSERT_EQ(SetupEngineStartCleanup(EFI_ABORTED), EFI_ABORTED);
  std::vector<UINT16> closed;
  for (const CallbackCall &call : calls_) {
    EXPECT_EQ(call.Action, EFI_BROWSER_ACTION_FORM_CLOSE);
    closed.push_back(call.Question);
  }
  // kLevel is missing because it has no callback flag; the rest come in the order they stand in
  // the form.
  EXPECT_EQ(closed, (std::vector<UINT16>{kMode, kName, kLink}));
  EXPECT_EQ(cachedDuringCall, std::vector<bool>(closed.size(), true));
  EXPECT_FALSE(gVariableCache.Exists());
  EXPECT_EQ(gPageList, nullptr);
  EXPECT_EQ(gFormSetList, nullptr);

  calls_.clear();
  EXPECT_EQ(SetupEngineStartCleanup(EFI_SUCCESS), EFI_SUCCESS);
  EXPECT_TRUE(calls_.empty());
}

}  // namespace
