// The tuning wizard's first opening in a setup run: the summaries wait
// behind the spin for its thirty ticks and then stay, a later opening
// shows them at once, and each language's summary reads in its own words
// whichever language the wizard opened in.
#include <gtest/gtest.h>

#include <string>

#include "board/tuning_wizard/tuning_wizard_ids.h"
#include "board/tuning_wizard/tuning_wizard_page.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/engine_util/util_machine_test.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/animated_picture.h"

namespace {

constexpr UINT32 kStored = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

class TuningIntroTest : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_FALSE(EFI_ERROR(LocateHiiProtocols()));
    gEngineHiiHandle = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_ENGINE_HPK));
    ASSERT_NE(gEngineHiiHandle, nullptr);
    const char language[] = "de-DE";
    // sizeof counts the terminating zero, so six bytes are stored for the five letters of "de-DE".
    // The variable is set before the page is built and opened.
    gRT->SetVariable(const_cast<CHAR16 *>(u"PlatformLang"), &gEfiGlobalVariableGuid, kStored, sizeof(language),
                     const_cast<char *>(language));
    CRootController *controller = GetRootController();
    controller->AddRef();  // the page layer's reference
    layer_->SetController(controller);
    controller->RootView = nullptr;
    BuildTuningWizardPage();
    ASSERT_NE(gTuningWizardPage, nullptr);
  }
  void TearDown() override {
    // The widgets hang from the tree's nodes, so they are released while the nodes still exist.
    // The global is cleared last, so the next test does not start with a freed tree.
    ReleaseNodeWidgets(gTuningWizardPage);
    FreeNodeTree(gTuningWizardPage);
    gTuningWizardPage = nullptr;
    ResetShownPages();
    GetRootController()->SetView(nullptr);
  }
  // The helpers below dereference the result without a check, so they may be given just those keys
  // that the built page contains.
  SetupNode *Node(INT32 key) { return FindNodeById(gTuningWizardPage, key); }
  CAnimatedPicture *Spin() { return static_cast<CAnimatedPicture *>(Node(tuning_node::kIntroPicture)->Widget); }
  bool Shown(INT32 key) { return Node(key)->Item->State != ItemState::Hidden; }
  bool SummariesShown() { return Shown(tuning_node::kCpuSummary) && Shown(tuning_node::kDramSummary); }
  // This is not the negation of SummariesShown: with one summary shown and the other hidden both
  // return false, so a half-finished switch fails whichever of the two a test expects.
  bool SummariesHidden() { return !Shown(tuning_node::kCpuSummary) && !Shown(tuning_node::kDramSummary); }
  std::u16string Summary(const char16_t *language) {
    // The pointer frees the pool copy on return. A missing string becomes an empty one, which
    // fails the prefix checks instead of crashing the test.
    PoolPtr<CHAR16> text(
        GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::TuningCpuSummary), language));
    return text ? std::u16string(text.get()) : std::u16string();
  }

  // Members are initialised in the order they are declared, so root_ has to stay above layer_,
  // whose constructor receives its address.
  CView root_{nullptr};
  CView *layer_ = new CView(&root_);
};

TEST_F(TuningIntroTest, TheSummariesWaitThirtyTicksOfTheSpinAtTheFirstOpeningOnly) {
  TuningWizardButtonHandler(nullptr, nullptr);
  CAnimatedPicture *spin = Spin();
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(spin->IsRunning());
  EXPECT_EQ(spin->CurrentImageId(), 2323u);
  EXPECT_TRUE(Shown(tuning_node::kIntroPicture));
  EXPECT_TRUE(SummariesHidden());
  // The loop runs for ticks 1 to 29, which leaves the spin one short of its end. The single
  // NextFrame after the checks is the thirtieth, so ending a tick early or late is caught.
  for (int tick = 1; tick < 30; ++tick) spin->NextFrame();
  EXPECT_TRUE(spin->IsRunning());
  EXPECT_TRUE(SummariesHidden());
  spin->NextFrame();
  EXPECT_FALSE(spin->IsRunning());
  // With the callback gone, a later frame has nothing to call and can't end the intro a second
  // time.
  EXPECT_EQ(spin->tickCallback, nullptr);
  EXPECT_FALSE(Shown(tuning_node::kIntroPicture));
  EXPECT_TRUE(SummariesShown());

  // A second opening: no spin.
  LeaveTuningWizard();
  // The page is not rebuilt between the openings, so spin still points to the same widget and its
  // state can be compared.
  TuningWizardButtonHandler(nullptr, nullptr);
  EXPECT_FALSE(spin->IsRunning());
  EXPECT_FALSE(Shown(tuning_node::kIntroPicture));
  EXPECT_TRUE(SummariesShown());
}

TEST_F(TuningIntroTest, EachLanguagesSummaryUsesItsOwnWordsWhicheverLanguageOpened) {
  // SetUp stored German as the platform language, so the English text read below is the one that
  // would show German words if the opening language leaked into it.
  TuningWizardButtonHandler(nullptr, nullptr);
  const std::u16string german = Summary(u"de-DE");
  const std::u16string english = Summary(u"en-US");
  // Searching backwards from position 0 can match just at the start, so this is a prefix test; the
  // figure after the label is left open.
  EXPECT_EQ(german.rfind(u"CPU\n    Takt: ", 0), 0u) << std::string(german.begin(), german.end());
  EXPECT_EQ(english.rfind(u"CPU\n    Freq: ", 0), 0u) << std::string(english.begin(), english.end());
  // The ratio follows a frequency whose length is not fixed, so it is searched for anywhere in the
  // text.
  EXPECT_NE(english.find(u"\n    Ratio: "), std::u16string::npos);
}

}  // namespace
