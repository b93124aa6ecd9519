// Another driver's forms shown through SendForm: the setup runs at
// application level on the caller's formsets alone and opens the top page
// of the one it names; the caller gets its own level back; a call while
// the setup or the text-mode application runs is refused with a box; calls
// without forms are refused.
#include <string>

#include "engine/core/graphical_setup.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/forms/form_browser.h"
#include "engine/forms/formsets/package_notifications.h"
#include "engine/forms/text_pages/application_object.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup_main/setup_content.h"
#include "ui/runtime/timing/deferred_call.h"

namespace {

constexpr EFI_GUID kAlphaGuid = {0x0B7E5C21, 0x94D3, 0x4F6A, {0x8C, 0x2E, 0x51, 0x7D, 0x30, 0xA9, 0x6B, 0x01}};
constexpr EFI_GUID kBetaGuid = {0x0B7E5C21, 0x94D3, 0x4F6A, {0x8C, 0x2E, 0x51, 0x7D, 0x30, 0xA9, 0x6B, 0x02}};
// The two form ids differ, so the form of the start page alone tells which formset was opened.
constexpr EFI_FORM_ID kAlphaForm = 1;
constexpr EFI_FORM_ID kBetaForm = 7;

class QuitCall : public CDeferredCall {
 public:
  void Run() override { GetEventLoop()->Quit = true; }
};

// The setup's pages as far as a browser call needs them: on entry, the
// test looks at what the setup was given, then the run ends.
class ProbeContent : public CSetupContent {
 public:
  std::function<void()> OnEnter;
  // The probe runs first, while the setup is still up. The end is posted as a deferred call, so
  // the loop is told to quit when that call is run and not from inside the entry itself.
  void EnterSetupPages() override {
    if (OnEnter) OnEnter();
    quit_ = new QuitCall();
    quit_->Post();
  }
  // Comes after EnterSetupPages, which created the call; it is held until here and given up
  // through Release, not deleted.
  void OnSetupEnded() override {
    quit_->Release();
    quit_ = nullptr;
  }

 private:
  QuitCall *quit_ = nullptr;
};

// The boxes shown through the post manager.
struct BoxRecorder {
  POST_MANAGER_PROTOCOL Protocol{};
  std::vector<std::pair<std::u16string, std::u16string>> Shown;
};
// Global because the protocol calls a plain function, which gets no pointer to the test.
BoxRecorder gBoxes;

// Copies both texts into the record and answers at once with choice 0, so no test waits for a key
// here.
EFI_STATUS EFIAPI RecordBox(CHAR16 *title, CHAR16 *message, UINT8, UINT8 *choice) {
  gBoxes.Shown.emplace_back(title, message);
  *choice = 0;
  return EFI_SUCCESS;
}

class SendFormTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    Machine().AttachTextInput();
    Machine().AttachGraphicsOutput();
    Machine().AttachCorePointer();
    // The reset has to come before the function pointer is set, as it clears Protocol too; it also
    // drops boxes recorded by an earlier test.
    gBoxes = {};
    gBoxes.Protocol.DisplayMessageBox = RecordBox;
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(
        BS()->InstallProtocolInterface(&handle, &gPostManagerProtocolGuid, EFI_NATIVE_INTERFACE, &gBoxes.Protocol),
        EFI_SUCCESS);
    UseEngineVariables();

    alpha_ = Register(kAlphaGuid, kAlphaForm, u"Alpha");
    beta_ = Register(kBetaGuid, kBetaForm, u"Beta");
    stringsOnly_ = hii_packages::Register(BS(), hii_packages::SmallList({{"en-US", {{1, u"No forms"}}}}));
    ASSERT_NE(stringsOnly_, nullptr);
    SetSetupContent(&content_);
  }
  void TearDown() override {
    // content_ is a member of the fixture, so the pointer is withdrawn before the fixture goes
    // away.
    SetSetupContent(nullptr);
    FormEngineTest::TearDown();
  }

  // A formset of one form, registered but not loaded.
  EFI_HII_HANDLE Register(const EFI_GUID &guid, EFI_FORM_ID formId, const char16_t *title) {
    // The formset is only published: loading is left to SendForm, and the counts of loaded
    // formsets in the tests rely on that.
    forms::FormSet formSet({.Guid = guid, .Title = strings_.Add(title), .Help = strings_.Add(u"Help")});
    forms::Form &form = formSet.AddForm(formId, strings_.Add(title));
    form.Subtitle(strings_.Add(u"Settings"));
    return Publish(formSet, driver_);
  }

  static EFI_STATUS Send(EFI_HII_HANDLE *handles, UINTN count, const EFI_GUID *formSet) {
    // The form id is 0 and the last two parameters are null, so the start page follows from the
    // formset alone.
    return gFormBrowser2.SendForm(&gFormBrowser2, handles, count, formSet, 0, nullptr, nullptr);
  }

  // What the setup saw when its pages were entered.
  struct Entry {
    bool Entered = false;
    EFI_TPL Tpl = 0;
    UINT32 FormSets = 0;
    bool StartFound = false;
    EFI_FORM_ID StartForm = 0;
    EFI_HII_HANDLE StartHandle = nullptr;
  };
  // Takes a copy of the state while the setup runs, because it is gone once SendForm returns. If
  // no start page is found, StartForm stays 0 and StartHandle null, which match neither formset.
  Entry RecordEntry() {
    Entry entry;
    entry.Entered = true;
    entry.Tpl = Machine().CurrentTpl();
    entry.FormSets = CountLoadedForms().FormSets;
    UINT32 start = 0;
    entry.StartFound = FindSendFormStartPage(&start);
    PageInfo *page = nullptr;
    if (entry.StartFound && GetPageInfo(start, &page) == EFI_SUCCESS) {
      entry.StartForm = page->FormId;
      entry.StartHandle = page->Handle();
    }
    return entry;
  }

  ProbeContent content_;
  EFI_HII_HANDLE alpha_ = nullptr;
  EFI_HII_HANDLE beta_ = nullptr;
  EFI_HII_HANDLE stringsOnly_ = nullptr;
};

TEST_F(SendFormTest, TheNamedFormSetsTopPageOpensAtApplicationLevelAndTheCallerGetsItsLevelBack) {
  struct Case {
    const char *what;
    const EFI_GUID *named;
    EFI_FORM_ID startForm;
  };
  const Case cases[] = {{"the second formset named", &kBetaGuid, kBetaForm},
                        {"no formset named: the first", nullptr, kAlphaForm}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Entry seen;
    content_.OnEnter = [&] { seen = RecordEntry(); };
    // The handle without forms comes first, so with no formset named "the first" means the first
    // with forms, alpha_, and not handles[0].
    EFI_HII_HANDLE handles[] = {stringsOnly_, alpha_, beta_};
    // A driver may call from a raised level. RaiseTPL returns the level before the raise, and that
    // one is put back only after the check that SendForm restored TPL_CALLBACK.
    const EFI_TPL caller = BS()->RaiseTPL(TPL_CALLBACK);
    const EFI_STATUS status = Send(handles, 3, c.named);
    EXPECT_EQ(Machine().CurrentTpl(), TPL_CALLBACK) << "the caller's level";
    BS()->RestoreTPL(caller);

    EXPECT_EQ(status, EFI_SUCCESS);
    ASSERT_TRUE(seen.Entered);
    EXPECT_EQ(seen.Tpl, TPL_APPLICATION);
    EXPECT_EQ(seen.FormSets, 2u) << "the handle without forms is left out";
    ASSERT_TRUE(seen.StartFound);
    EXPECT_EQ(seen.StartForm, c.startForm);
    EXPECT_EQ(seen.StartHandle, c.startForm == kBetaForm ? beta_ : alpha_);
    // Afterwards the browser holds nothing of the caller's.
    EXPECT_EQ(CountLoadedForms().FormSets, 0u);
    EXPECT_FALSE(FindSendFormStartPage(&seen.FormSets));
    EXPECT_EQ(gSendFormHandles, nullptr);
    EXPECT_EQ(gInGraphicalSetup, 0);
  }
  EXPECT_TRUE(gBoxes.Shown.empty());
  EXPECT_EQ(Machine().Violations(), std::vector<std::string>{});
}

TEST_F(SendFormTest, ACallWhileTheSetupRunsIsRefusedWithABox) {
  EFI_STATUS nested = EFI_ABORTED;
  // Starts at 1 so that the check for 0 fails if the nested call was never made.
  size_t keysLeft = 1;
  content_.OnEnter = [&] {
    // While the setup runs, the post manager's boxes are the setup's own
    // dialogs: the refusal waits for its Ok.
    Machine().TypeKey(0, u'\r');
    EFI_HII_HANDLE handles[] = {alpha_};
    // The key has to be queued before this call, which returns only when the box is closed. The
    // outer call goes on undisturbed and still succeeds.
    nested = Send(handles, 1, nullptr);
    keysLeft = Machine().PendingKeys();
  };
  EFI_HII_HANDLE handles[] = {beta_};
  EXPECT_EQ(Send(handles, 1, &kBetaGuid), EFI_SUCCESS);
  EXPECT_EQ(nested, EFI_UNSUPPORTED);
  EXPECT_EQ(keysLeft, 0u) << "the refusal's box took the Enter that closed it";
  EXPECT_TRUE(gBoxes.Shown.empty()) << "shown by the setup, not by the text screen";
}

TEST_F(SendFormTest, ACallWhileTheTextModeApplicationRunsIsRefusedWithABox) {
  ApplicationObject *application = nullptr;
  // Creating the object is enough to count as the application running. The setup is not up here,
  // so the box goes through the post manager and RecordBox sees it.
  ASSERT_EQ(ApplicationObject::Create(&application), EFI_SUCCESS);
  bool entered = false;
  content_.OnEnter = [&] { entered = true; };
  EFI_HII_HANDLE handles[] = {beta_};
  EXPECT_EQ(Send(handles, 1, &kBetaGuid), EFI_UNSUPPORTED);
  EXPECT_FALSE(entered);
  ASSERT_EQ(gBoxes.Shown.size(), 1u);
  EXPECT_EQ(gBoxes.Shown[0].first, kSendFormRefusedTitle);
  EXPECT_EQ(gBoxes.Shown[0].second, kSendFormRefusedText);
  // While the object exists SendForm refuses, so it must not outlive this test.
  DestroyApplication();
}

TEST_F(SendFormTest, CallsWithoutFormsAreRefusedAndQueuedNotificationsDropped) {
  struct Case {
    const char *what;
    bool handles;
    UINTN count;
    EFI_STATUS expected;
  };
  // The first two rows break the parameters; the third is a well-formed call whose single handle
  // has only strings, hence EFI_NOT_FOUND.
  const Case cases[] = {{"no handles", false, 1, EFI_INVALID_PARAMETER},
                        {"a count of none", true, 0, EFI_INVALID_PARAMETER},
                        {"no handle with forms", true, 1, EFI_NOT_FOUND}};
  bool entered = false;
  content_.OnEnter = [&] { entered = true; };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each row, so each kind of refusal has to clear the flag by itself.
    gPackagesChanged = 1;
    EFI_HII_HANDLE handles[] = {stringsOnly_};
    EXPECT_EQ(Send(c.handles ? handles : nullptr, c.count, nullptr), c.expected);
    EXPECT_EQ(gPackagesChanged, 0);
    EXPECT_EQ(gPendingPackageNotifications.Count, 0u);
  }
  EXPECT_FALSE(entered);
  EXPECT_TRUE(gBoxes.Shown.empty());
}

}  // namespace
