// Formsets that a driver republishes, withdraws or adds while the setup
// runs: the notifications are queued, replayed only outside callbacks, and
// the tables follow them while the values the caches hold stay intact.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/cached_values.h"
#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/callback_context.h"
#include "engine/forms/formsets/defaults_buffer.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/formsets/package_list_lookup.h"
#include "engine/forms/formsets/package_notifications.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/varstores/refresh_events.h"
#include "platform/pool.h"
#include "tests/engine_util/util_machine_test.h"
#include "tools/forms/form_builder.h"
#include "tools/forms/string_table.h"

namespace {

// kKnobsGuid and kOtherGuid differ in their last byte alone, so a comparison that stops early
// would take one formset for the other.
constexpr EFI_GUID kKnobsGuid = {0x5E1D0A31, 0x7B2C, 0x4D8E, {0x91, 0x0F, 0x3A, 0x6C, 0x24, 0x58, 0x7D, 0x11}};
constexpr EFI_GUID kOtherGuid = {0x5E1D0A31, 0x7B2C, 0x4D8E, {0x91, 0x0F, 0x3A, 0x6C, 0x24, 0x58, 0x7D, 0x22}};
constexpr EFI_GUID kStoreGuid = {0xC4A8E1F2, 0x0D3B, 0x4A57, {0x8E, 0x62, 0x19, 0xB0, 0x7C, 0x43, 0x5A, 0x90}};
constexpr EFI_GUID kRefreshGroup = {0x2F6B9C04, 0x8A17, 0x4E3D, {0xB5, 0x20, 0x6D, 0x91, 0xC8, 0x0E, 0x47, 0xA3}};
// The ids are distinct across both formsets because Shown() searches all pages by question id
// alone and returns the first hit.
constexpr UINT16 kFanMode = 0x2001;
constexpr UINT16 kFanBoost = 0x2002;
constexpr UINT16 kLink = 0x2003;
constexpr UINT16 kOtherQuestion = 0x3001;
constexpr UINT16 kOtherLink = 0x3002;
constexpr UINT16 kFanCurve = 0x2004;

// Two forms over one UEFI variable store: form 1 links to form 2, whose
// checkbox is refreshed by an event group. prompt varies between versions,
// and a later version may give form 2 a second question.
forms::Bytes KnobsList(EFI_STRING_ID prompt, bool withCurve = false) {
  forms::FormSet formSet({.Guid = kKnobsGuid, .Title = 2, .Help = 3, .Class = 1});
  // The four bytes match what SetUp() stores: fan mode at offset 0, boost at 1, and the optional
  // curve at 2.
  formSet.VarStoreEfi(1, kStoreGuid, "Knobs", 7, 4);
  forms::Form &first = formSet.AddForm(1, 4);
  first.OneOf({.Prompt = prompt, .Help = 11, .Id = kFanMode, .VarStore = 1, .VarOffset = 0}, forms::NumericSize::U8,
              {{20, 0, forms::option_flags::kDefault}, {21, 1, 0}, {22, 3, 0}});
  first.Ref({.Prompt = 12, .Help = 13, .Id = kLink}, 2);
  forms::Form &second = formSet.AddForm(2, 5);
  second.CheckBox({.Prompt = 14, .Help = 15, .Id = kFanBoost, .VarStore = 1, .VarOffset = 1}, 0,
                  {.RefreshGroup = kRefreshGroup});
  // The curve raises form 2 from one control to two, while form 1 keeps its count.
  if (withCurve)
    second.Numeric({.Prompt = 16, .Help = 17, .Id = kFanCurve, .VarStore = 1, .VarOffset = 2}, forms::NumericSize::U8,
                   0, 9, 1);
  return forms::PackageList(kKnobsGuid, {formSet.Package()});
}

forms::Bytes OtherList(bool linkToKnobs = false) {
  forms::FormSet formSet({.Guid = kOtherGuid, .Title = 2, .Help = 3, .Class = 1});
  formSet.VarStoreEfi(1, kOtherGuid, "Other", 7, 2);
  forms::Form &form = formSet.AddForm(1, 4);
  form.Numeric({.Prompt = 10, .Help = 11, .Id = kOtherQuestion, .VarStore = 1, .VarOffset = 0}, forms::NumericSize::U16,
               0, 100, 1);
  // This link names form 2 of the other formset by GUID, so its target lies in a package list that
  // can change without this one being republished.
  if (linkToKnobs) form.RefFormSet({.Prompt = 12, .Help = 13, .Id = kOtherLink}, kKnobsGuid, 2);
  return forms::PackageList(kOtherGuid, {formSet.Package()});
}

// A null Control means the question is not shown, and Page is then meaningless. The tests keep
// Page or copied fields across a replay but look Control up again, since the records may have been
// replaced.
struct Found {
  ControlInfo *Control = nullptr;
  UINT32 Page = 0;
};

// Publishes, updates and removes package lists through the HII database itself, so the
// notifications arrive as they would from a driver. The queue is then worked off by an explicit
// RunPackageReplayStep(), which lets a test look at the tables before and after the replay.
// Shown() gives the view through the page functions, AllListedControls() the raw lists beneath
// them.
class DynamicFormSets : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    // Fan mode is stored as 3 although its default option is 0, so a value read from storage can
    // be told from a default.
    const UINT8 knobs[4] = {3, 1, 0, 0};
    ASSERT_EQ(gRT->SetVariable(const_cast<CHAR16 *>(u"Knobs"), const_cast<EFI_GUID *>(&kStoreGuid), 7, sizeof knobs,
                               const_cast<UINT8 *>(knobs)),
              EFI_SUCCESS);
    // The cache is built before any formset is loaded; loading then adds the stores that the
    // formsets declare.
    ASSERT_EQ(BuildVariableCache(gVariableCache), EFI_SUCCESS);
  }
  void TearDown() override {
    // The queue, the form tables and the caches are globals that outlive the fixture, so they are
    // emptied here, before the base class takes its machine down. A notification left in the queue
    // would carry its handle into the next test.
    DiscardPendingPackageNotifications();
    FreeHiiFormData();
    for (VariableCache *cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) FreeVariableCache(*cache);
    FreeNvramSnapshot();
    UtilMachineTest::TearDown();
  }

  EFI_HII_HANDLE Publish(const forms::Bytes &list) {
    EFI_HII_HANDLE handle = nullptr;
    EXPECT_EQ(gHiiDatabase->NewPackageList(
                  gHiiDatabase, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data()), nullptr, &handle),
              EFI_SUCCESS);
    return handle;
  }
  void Update(EFI_HII_HANDLE handle, const forms::Bytes &list) {
    ASSERT_EQ(gHiiDatabase->UpdatePackageList(gHiiDatabase, handle,
                                              reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data())),
              EFI_SUCCESS);
  }

  // The shown control of a question: on a page of a loaded formset.
  static Found Shown(UINT16 questionId) {
    for (UINT32 p = 0; p < GetPageCount(); ++p) {
      UINT32 count = 0;
      if (GetPageControlCount(p, &count) != EFI_SUCCESS) continue;
      for (UINT32 c = 0; c < count; ++c) {
        ControlInfo *control = nullptr;
        // The status is checked for the single control too, because a withdrawn page still answers
        // the count but refuses its controls.
        if (GetPageControl(p, c, &control) == EFI_SUCCESS && control != nullptr && control->QuestionId == questionId)
          return {control, p};
      }
    }
    return {};
  }
  // Every control record any page (withdrawn ones included) still lists.
  static std::vector<const ControlInfo *> AllListedControls() {
    std::vector<const ControlInfo *> all;
    for (UINT32 p = 0; p < GetPageCount(); ++p) {
      PageInfo *page = nullptr;
      if (GetPageInfo(p, &page) != EFI_SUCCESS) continue;
      // The offsets are read from the page record itself, since GetPageControl() refuses withdrawn
      // pages and would hide the records this check is after.
      for (UINT32 c = 0; c < page->ControlCount; ++c)
        if (const ControlInfo *control = GetControlAtOffset(page->ControlOffsets()[c])) all.push_back(control);
    }
    return all;
  }
  static UINT8 CachedByte(UINT32 variable, UINT32 offset) {
    // If the read fails, the caller sees 0xEE rather than a plausible 0, besides the failed
    // expectation.
    UINT8 value = 0xEE;
    EXPECT_EQ(ReadWriteCachedValue(false, gVariableCache, variable, offset, 1, &value), EFI_SUCCESS);
    return value;
  }
  // Tells whether an opcode pointer lies within the bytes the formset's entry holds now, the end
  // excluded. After a replay this shows that a control points into the new package and not into
  // the replaced one. A handle without an entry gives an empty span and therefore false.
  static bool InPackageOf(const void *opcode, EFI_HII_HANDLE handle) {
    const FormSetEntry *entry = FindFormSetEntry(handle);
    const std::span<const UINT8> package = entry != nullptr ? entry->PackageBytes() : std::span<const UINT8>{};
    const auto *at = static_cast<const UINT8 *>(opcode);
    return !package.empty() && at >= package.data() && at < package.data() + package.size();
  }
  UINT64 StoredDynamicPageCount() {
    const std::vector<UINT8> bytes =
        Stored(u"DynamicPageCount", {0xB63BF800, 0xF267, 0x4F55, {0x92, 0x17, 0xE9, 0x7F, 0xB3, 0xB6, 0x98, 0x46}});
    // All ones stand for a variable that is missing or has another size, so neither can pass for a
    // real count.
    UINT64 value = ~0ull;
    if (bytes.size() == sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
    return value;
  }
};

TEST_F(DynamicFormSets, CallbackRepublishesItsFormSetAndTheTablesFollowOnceItReturns) {
  const EFI_HII_HANDLE knobs = Publish(KnobsList(10));
  Publish(OtherList());
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
  const Found mode = Shown(kFanMode);
  const Found boost = Shown(kFanBoost);
  ASSERT_NE(mode.Control, nullptr);
  ASSERT_NE(boost.Control, nullptr);
  // Copied out before the update, because the control record may be replaced by the replay.
  const UINT32 variable = mode.Control->VariableIndex;
  EXPECT_EQ(CachedByte(variable, 0), 3);  // the stored value
  const UINT8 edited = 1;
  // Cache and storage now disagree, 1 against 3. If the replay read the store again, the edit
  // would be lost and the later check would find 3.
  ASSERT_EQ(ReadWriteCachedValue(true, gVariableCache, variable, 0, 1, const_cast<UINT8 *>(&edited)), EFI_SUCCESS);
  const FormTableTotals before = CountLoadedForms();
  // The one event belongs to the checkbox of form 2, the only question with a refresh group.
  EXPECT_EQ(RefreshIdEventCount(), 1u);

  {
    // While this object lives the engine counts as being inside a form callback, so the replay
    // step must leave both the queue and the tables alone. The inner block ends the callback
    // before the next step runs.
    InFormCallbackScope callback;
    Update(knobs, KnobsList(0x30));
    RunPackageReplayStep();  // never inside a callback
    EXPECT_EQ(Shown(kFanMode).Control->Prompt, 10);
  }
  // The change is still pending after the refused step; the next step, outside the callback, takes
  // it up and clears the mark.
  EXPECT_EQ(gPackagesChanged, 1);
  RunPackageReplayStep();
  EXPECT_EQ(gPackagesChanged, 0);

  const Found newMode = Shown(kFanMode);
  const Found newBoost = Shown(kFanBoost);
  ASSERT_NE(newMode.Control, nullptr);
  ASSERT_NE(newBoost.Control, nullptr);
  EXPECT_EQ(newMode.Control->Prompt, 0x30);
  // The new prompt alone could come from a patched record; this checks that the opcode pointer
  // moved to the new package as well.
  EXPECT_TRUE(InPackageOf(newMode.Control->QuestionOpcode, knobs));
  // The same forms come back into the same page slots, over the same store with its edit.
  EXPECT_EQ(newMode.Page, mode.Page);
  EXPECT_EQ(newBoost.Page, boost.Page);
  EXPECT_EQ(newMode.Control->VariableIndex, variable);
  EXPECT_EQ(CachedByte(variable, 0), edited);
  // Boost was not edited, so it still has the 1 from storage.
  EXPECT_EQ(CachedByte(variable, 1), 1);
  const FormTableTotals after = CountLoadedForms();
  EXPECT_EQ(after.Pages, before.Pages);
  EXPECT_EQ(after.Questions, before.Questions);
  // The page table holds one page besides those of the formsets. A replay that appended new pages
  // instead of reusing the slots would make the table longer.
  EXPECT_EQ(GetPageCount(), 1u + before.Pages);  // no page slot left behind
  EXPECT_EQ(RefreshIdEventCount(), 1u);          // the old one closed
  // The stored count goes by formset and not by form: Knobs with two forms and Other with one give
  // 2.
  EXPECT_EQ(StoredDynamicPageCount(), 2u);
  // The link still opens the second form.
  const Found link = Shown(kLink);
  ASSERT_NE(link.Control, nullptr);
  EXPECT_EQ(link.Control->DestinationPage, newBoost.Page);
}

TEST_F(DynamicFormSets, AFormBackWithAnotherControlCountIsANewPageThatOtherFormSetsLinksFollow) {
  const EFI_HII_HANDLE knobs = Publish(KnobsList(10));
  Publish(OtherList(true));
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
  const Found boost = Shown(kFanBoost);
  ASSERT_NE(boost.Control, nullptr);
  ASSERT_NE(Shown(kOtherLink).Control, nullptr);
  // The link across formsets was resolved at load time to the page that form 2 of Knobs has now.
  ASSERT_EQ(Shown(kOtherLink).Control->DestinationPage, boost.Page);

  // The prompt stays 10, so the added curve question is the sole difference between the two
  // versions.
  Update(knobs, KnobsList(10, true));
  RunPackageReplayStep();

  const Found newBoost = Shown(kFanBoost);
  ASSERT_NE(newBoost.Control, nullptr);
  ASSERT_NE(Shown(kFanCurve).Control, nullptr);
  EXPECT_NE(newBoost.Page, boost.Page) << "two controls do not fit the old slot";
  // The other formset was not republished, so its link has to be redirected as part of replaying
  // Knobs. Left alone, it would still lead to the old page.
  EXPECT_EQ(Shown(kOtherLink).Control->DestinationPage, newBoost.Page);
  // The link of the republished formset itself leads there too.
  EXPECT_EQ(Shown(kLink).Control->DestinationPage, newBoost.Page);
}

TEST_F(DynamicFormSets, WithdrawnFormSetLeavesNoPageNoLinkAndNoPointerIntoItsPackage) {
  const EFI_HII_HANDLE knobs = Publish(KnobsList(10));
  Publish(OtherList());
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
  // Both indices are taken now because the controls of Knobs cannot be looked up after the
  // removal, while its variable record and cached bytes stay reachable by index.
  const UINT32 variable = Shown(kFanMode).Control->VariableIndex;
  const UINT32 other = Shown(kOtherQuestion).Control->VariableIndex;
  const FormTableTotals before = CountLoadedForms();

  ASSERT_EQ(gHiiDatabase->RemovePackageList(gHiiDatabase, knobs), EFI_SUCCESS);
  RunPackageReplayStep();

  EXPECT_EQ(Shown(kFanMode).Control, nullptr);
  EXPECT_EQ(Shown(kFanBoost).Control, nullptr);
  ASSERT_NE(Shown(kOtherQuestion).Control, nullptr);
  EXPECT_EQ(CountLoadedForms().FormSets, before.FormSets - 1);
  // Knobs has two forms, so two pages go.
  EXPECT_EQ(CountLoadedForms().Pages, before.Pages - 2);
  for (const ControlInfo *control : AllListedControls()) {
    // What a page still lists belongs to a loaded formset, or to none at all.
    EXPECT_TRUE(control->HiiHandle != reinterpret_cast<UINT64>(knobs)) << control->QuestionId;
    // A withdrawn control may stay in its page's list with handle 0. Its opcode pointers must then
    // be null, since they pointed into the package that was removed.
    if (control->HiiHandle == 0) {
      EXPECT_EQ(control->QuestionOpcode, nullptr);
      EXPECT_EQ(control->ConditionOpcode, nullptr);
    }
  }
  for (UINT32 p = 0; p < GetPageCount(); ++p) {
    PageInfo *page = nullptr;
    ASSERT_EQ(GetPageInfo(p, &page), EFI_SUCCESS);
    // A withdrawn page keeps its slot, so the indices of later pages do not shift. Asking for its
    // control count still succeeds, while asking for a control gives EFI_NOT_FOUND.
    if (page->HiiHandle == kWithdrawnPageHandle) {
      UINT32 count = 0;
      ControlInfo *control = nullptr;
      EXPECT_EQ(GetPageControl(p, 0, &control), EFI_NOT_FOUND);
      EXPECT_EQ(GetPageControlCount(p, &count), EFI_SUCCESS);
    }
  }
  EXPECT_EQ(RefreshIdEventCount(), 0u);
  EXPECT_EQ(StoredDynamicPageCount(), 1u);
  // The values outlive the formset: the cache still has the stored 3, and just the variable's tie
  // to the handle is cleared. The variable of the other formset keeps its handle.
  EXPECT_EQ(CachedByte(variable, 0), 3);
  EXPECT_EQ(SetupVariableInfo(variable)->HiiHandle, 0u);
  EXPECT_NE(SetupVariableInfo(other)->HiiHandle, 0u);

  // A second removal of the same formset, and of the withdrawn marker, change nothing.
  EXPECT_EQ(RemoveDynamicFormSet(knobs), EFI_SUCCESS);
  EXPECT_EQ(RemoveDynamicFormSet(reinterpret_cast<EFI_HII_HANDLE>(kWithdrawnPageHandle)), EFI_SUCCESS);
  EXPECT_EQ(StoredDynamicPageCount(), 1u);
}

TEST_F(DynamicFormSets, QueuedNotificationsOfAFormSetNotYetLoadedCollapse) {
  Publish(OtherList());
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
  // Other is loaded first, so the later totals show just what Knobs adds.
  const FormTableTotals before = CountLoadedForms();

  // Comes and goes between two turns: nothing of it loads.
  const EFI_HII_HANDLE brief = Publish(KnobsList(10));
  // The arrival is still queued when the removal follows, so the step meets a handle that the
  // database no longer knows.
  ASSERT_EQ(gHiiDatabase->RemovePackageList(gHiiDatabase, brief), EFI_SUCCESS);
  RunPackageReplayStep();
  EXPECT_EQ(gPendingPackageNotifications.Count, 0u);
  EXPECT_EQ(CountLoadedForms().FormSets, before.FormSets);
  EXPECT_EQ(Shown(kFanMode).Control, nullptr);
  EXPECT_EQ(StoredDynamicPageCount(), 1u);

  // Arrives and changes between two turns: the changed package loads, once.
  const EFI_HII_HANDLE changed = Publish(KnobsList(10));
  Update(changed, KnobsList(0x31));
  RunPackageReplayStep();
  const Found mode = Shown(kFanMode);
  ASSERT_NE(mode.Control, nullptr);
  EXPECT_EQ(mode.Control->Prompt, 0x31);
  EXPECT_TRUE(InPackageOf(mode.Control->QuestionOpcode, changed));
  // Arrival and change are two notifications for one handle. Replaying each as a load of its own
  // would add two formsets instead of one.
  EXPECT_EQ(CountLoadedForms().FormSets, before.FormSets + 1);
  EXPECT_EQ(CountLoadedForms().Pages, before.Pages + 2);
  EXPECT_EQ(StoredDynamicPageCount(), 2u);
  EXPECT_EQ(CachedByte(mode.Control->VariableIndex, 0), 3);  // a new store is read from storage
}

TEST_F(DynamicFormSets, NameValueStoreGivesEachQuestionItsOwnNamedVariable) {
  // Questions with and without a scope of their own name their value.
  forms::StringTable strings;
  // In a name/value store VarOffset carries the string id of the value's name and not a byte
  // offset, so the ids returned here go straight into the questions below.
  const EFI_STRING_ID mtu = strings.Add(u"mtu");
  const EFI_STRING_ID gateway = strings.Add(u"gateway");
  const EFI_STRING_ID retries = strings.Add(u"retries");
  forms::FormSet formSet({.Guid = kOtherGuid, .Title = 2, .Help = 3});
  formSet.NameValue(1, kStoreGuid);
  forms::Form &form = formSet.AddForm(1, 4);
  form.Numeric({.Prompt = 10, .Help = 11, .Id = 0x51, .VarStore = 1, .VarOffset = mtu}, forms::NumericSize::U16, 0,
               9000, 1);
  form.String({.Prompt = 12, .Help = 13, .Id = 0x52, .VarStore = 1, .VarOffset = gateway}, 1, 15);
  form.Numeric({.Prompt = 14, .Help = 15, .Id = 0x53, .VarStore = 1, .VarOffset = retries}, forms::NumericSize::U8, 0,
               9, 1, 0, {.StandardDefault = 3});
  // The string package travels in the same list as the forms, because the ids of the names are
  // resolved there.
  Publish(forms::PackageList(kOtherGuid, {formSet.Package(), strings.Package("en-US")}));
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);

  // Sizes follow from the questions: two bytes for U16, one for U8, and 15 characters of two
  // bytes, 30 in all, for the string, with no room added for a terminator.
  const struct {
    UINT16 Question;
    std::u16string Name;
    UINT16 Size;
  } expected[] = {{0x51, u"mtu", 2}, {0x52, u"gateway", 30}, {0x53, u"retries", 1}};
  std::vector<UINT32> seen;
  for (const auto &e : expected) {
    SCOPED_TRACE(e.Question);
    const Found found = Shown(e.Question);
    ASSERT_NE(found.Control, nullptr);
    const VariableInfo *info = SetupVariableInfo(found.Control->VariableIndex);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->Flags & variable_flags::kNameValue, 0u);
    EXPECT_TRUE(info->VendorGuid == kStoreGuid);
    EXPECT_EQ(std::u16string(info->Name), e.Name);
    EXPECT_EQ(info->Size, e.Size);
    // Compared with all earlier indices, so two questions sharing one variable would be caught
    // whichever pair it is.
    for (UINT32 other : seen) EXPECT_NE(other, found.Control->VariableIndex);
    seen.push_back(found.Control->VariableIndex);
  }
}

TEST_F(DynamicFormSets, BrowserCallLoadsItsHandlesAndOffersTheFormSetItNames) {
  const EFI_HII_HANDLE knobs = Publish(KnobsList(10));
  const EFI_HII_HANDLE other = Publish(OtherList());
  // The order matters: the case with a count of 1 passes just the first handle, which is Knobs.
  const EFI_HII_HANDLE given[] = {knobs, other};
  struct Case {
    const char *What;
    UINTN Count;
    const EFI_GUID *Names;
    bool KnobsOffered;
  } cases[] = {
      {"only the handle it was given", 1, nullptr, true},
      {"the formset it names", 2, &kOtherGuid, false},
      {"every formset when it names none", 2, nullptr, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    // The loader takes the browser call's arguments from these globals, so they have to be set
    // before the load. The flag is cleared straight afterwards.
    gInSendForm = true;
    gSendFormHandles = given;
    gSendFormHandleCount = c.Count;
    gSendFormFormSetGuid = c.Names;
    ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
    gInSendForm = false;
    // Naming a formset does not limit what is loaded. In the second case both formsets are loaded,
    // but the page of Knobs is flagged as not top level, since the call names the other one.
    EXPECT_EQ(CountLoadedForms().FormSets, c.Count);
    const Found mode = Shown(kFanMode);
    ASSERT_NE(mode.Control, nullptr);
    PageInfo *top = nullptr;
    ASSERT_EQ(GetPageInfo(mode.Page, &top), EFI_SUCCESS);
    EXPECT_EQ(top->Flags & page_flags::kDynamicTop, 0u);
    EXPECT_EQ((top->Flags & page_flags::kNotTopLevel) == 0, c.KnobsOffered);
    EXPECT_EQ(top->ParentPage, 0);
    // The tables are emptied in each round, so the next case counts its own formsets alone.
    FreeHiiFormData();
  }
  // The handle pointer refers to a local array and is cleared before that array goes away.
  gSendFormHandles = nullptr;
  gSendFormFormSetGuid = nullptr;
  // Outside a browser call every formset loads and sits under the setup's page.
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
  EXPECT_EQ(CountLoadedForms().FormSets, 2u);
  PageInfo *top = nullptr;
  ASSERT_EQ(GetPageInfo(Shown(kFanMode).Page, &top), EFI_SUCCESS);
  EXPECT_NE(top->Flags & page_flags::kDynamicTop, 0u);
}

TEST_F(DynamicFormSets, BoardPageListsAreWalkedInOrderAndTheEndIsAllOnes) {
  // A list without any package still gets a handle; the search goes by the GUID of the list.
  const EFI_HII_HANDLE first = Publish(forms::PackageList(kBoardPagePackageListGuid, {}));
  Publish(OtherList());
  // n is both the place to resume from and the result. The first call turns 0 into 1; the second
  // finds no further list with this GUID, passes over Other and leaves n at 1.
  UINT16 n = 0;
  EXPECT_EQ(GetNthHiiHandleByPackageGuid(nullptr, &n), first);
  EXPECT_EQ(n, 1);
  // The end is not a null handle, so a loop has to compare with kNoHiiHandle.
  EXPECT_EQ(GetNthHiiHandleByPackageGuid(nullptr, &n), kNoHiiHandle);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(reinterpret_cast<UINTN>(kNoHiiHandle), ~UINTN{0});
}

// The board's setup data under the formsets: its variables keep the low
// indices that the engine's own variables have.
class OverSetupData : public DynamicFormSets {
 protected:
  void SetUp() override {
    std::ifstream in(FOYER_SETUP_DATA_BIN, std::ios::binary);
    const std::vector<UINT8> section{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as empty and stops the setup here. The check also
    // guarantees that at least one byte follows the GUID.
    ASSERT_GT(section.size(), sizeof(EFI_GUID));
    DynamicFormSets::SetUp();
    gSetupDataSectionSize = section.size();
    // The vector ends with this function, so the globals get a copy of their own.
    gSetupDataSection = static_cast<UINT8 *>(AllocateCopyPool(section.size(), section.data()));
    // The section begins with a GUID, and the parsed data starts right behind it.
    gSetupDataBlob = gSetupDataSection + sizeof(EFI_GUID);
    ASSERT_EQ(ParseSetupDataHeader(), EFI_SUCCESS);
  }
  void TearDown() override {
    // The form tables go first, while the setup data is still there. The base class calls the same
    // function again, so it has to cope with tables that are already empty.
    FreeHiiFormData();
    ReleaseSetupDataBlob();
    DynamicFormSets::TearDown();
  }
};

TEST_F(OverSetupData, DefaultsBufferTakesTheChosenDefaultsOverStorageExceptUefiVariables) {
  // One buffer store (config access) and one UEFI variable store.
  constexpr EFI_GUID kBufferGuid = {0x1E2D3C4B, 0x5A69, 0x4788, {0x97, 0xA6, 0xB5, 0xC4, 0xD3, 0xE2, 0xF1, 0x00}};
  forms::FormSet formSet({.Guid = kOtherGuid, .Title = 2, .Help = 3});
  formSet.VarStore(1, kBufferGuid, "Buffer", 4);
  formSet.VarStoreEfi(2, kStoreGuid, "Knobs", 7, 4);
  forms::Form &form = formSet.AddForm(1, 4);
  form.Numeric({.Prompt = 10, .Help = 11, .Id = 0x61, .VarStore = 1, .VarOffset = 2}, forms::NumericSize::U8, 0, 9, 1,
               0, {.StandardDefault = 4, .ManufacturingDefault = 7});
  // The defaults 4, 7, 5 and 8 all differ from each other and from the stored 3, so a value tells
  // where it came from.
  form.Numeric({.Prompt = 12, .Help = 13, .Id = 0x62, .VarStore = 2, .VarOffset = 0}, forms::NumericSize::U8, 0, 9, 1,
               0, {.StandardDefault = 5, .ManufacturingDefault = 8});
  Publish(forms::PackageList(kOtherGuid, {formSet.Package()}));
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
  const UINT32 buffer = Shown(0x61).Control->VariableIndex;
  const UINT32 knobs = Shown(0x62).Control->VariableIndex;

  // Flags of 0 select the standard defaults, hence 4; the manufacturing flag selects 7.
  for (const auto &[flags, expected] : {std::pair<UINT32, UINT8>{0, 4}, {defaults_flags::kManufacturing, 7}}) {
    SCOPED_TRACE(flags);
    VariableCache defaults;
    ASSERT_EQ(BuildDefaultsBuffer(defaults, flags), EFI_SUCCESS);
    UINT8 value = 0;
    ASSERT_EQ(ReadWriteCachedValue(false, defaults, buffer, 2, 1, &value), EFI_SUCCESS);
    EXPECT_EQ(value, expected);
    // The UEFI variable keeps what storage holds.
    ASSERT_EQ(ReadWriteCachedValue(false, defaults, knobs, 0, 1, &value), EFI_SUCCESS);
    // Expected in both rounds: neither the default 5 nor the 8 may replace the stored value.
    EXPECT_EQ(value, 3);
    FreeVariableCache(defaults);
  }
}

// A formset of another driver whose questions live in "Setup", variable 0
// of the setup data, which storage holds with bytes no default has.
class OverStoredSetup : public OverSetupData {
 protected:
  void SetUp() override {
    OverSetupData::SetUp();
    const VariableInfo *setup = SetupVariableInfo(setup_index::kSetup);
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(std::u16string(setup->Name), u"Setup");
    // The GUID is taken from the setup data, because a formset's store has to carry the same name
    // and GUID to be recognised as this variable.
    setupGuid_ = setup->VendorGuid;
    stored_.assign(setup->Size, 0xEE);
    ASSERT_EQ(gRT->SetVariable(const_cast<CHAR16 *>(u"Setup"), &setupGuid_, 7, stored_.size(), stored_.data()),
              EFI_SUCCESS);
    // The cache from the base setup was built before "Setup" was stored, so it is built again to
    // pick up the 0xEE bytes.
    FreeVariableCache(gVariableCache);
    ASSERT_EQ(BuildVariableCache(gVariableCache), EFI_SUCCESS);
  }
  EFI_GUID setupGuid_{};
  std::vector<UINT8> stored_;
};

TEST_F(OverStoredSetup, SetupQuestionsAreStoredAndTakeTheirDefaultsWhileOthersHaveNoneOrTheirOwn) {
  constexpr UINT16 kInSetup = 0x71;
  constexpr UINT16 kUnstored = 0x72;
  constexpr UINT16 kAtOffset = 9;
  forms::FormSet formSet({.Guid = kOtherGuid, .Title = 2, .Help = 3});
  // Name, GUID and size repeat those of the existing variable, so the question must resolve to
  // that index and not to a new one.
  formSet.VarStoreEfi(1, setupGuid_, "Setup", 7, static_cast<uint16_t>(stored_.size()));
  forms::Form &form = formSet.AddForm(1, 4);
  form.Subtitle(20);
  form.Numeric({.Prompt = 10, .Help = 11, .Id = kInSetup, .VarStore = 1, .VarOffset = kAtOffset},
               forms::NumericSize::U8, 0, 9, 1, 0, {.StandardDefault = 4, .ManufacturingDefault = 7});
  // No store is given for this question. Its default of 300 does not fit in one byte, so the check
  // at the end covers the full two-byte width.
  form.Numeric({.Prompt = 12, .Help = 13, .Id = kUnstored}, forms::NumericSize::U16, 0, 900, 1, 0,
               {.StandardDefault = 300, .ManufacturingDefault = 500});
  const EFI_HII_HANDLE handle = Publish(forms::PackageList(kOtherGuid, {formSet.Package()}));
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);

  const Found inSetup = Shown(kInSetup);
  ASSERT_NE(inSetup.Control, nullptr);
  EXPECT_EQ(inSetup.Control->VariableIndex, setup_index::kSetup);
  // The totals are limited to this handle, and the subtitle does not count as a question.
  const FormTableTotals totals = CountLoadedForms(handle);
  EXPECT_EQ(totals.Questions, 2u);
  EXPECT_EQ(totals.Stored, 1u) << "the Setup question is stored, the other one is not";
  EXPECT_EQ(totals.WithValues, 1u);
  EXPECT_EQ(CachedByte(setup_index::kSetup, kAtOffset), 0xEE) << "storage's value stays current";
  // The same offset holds three values in three caches: 0xEE as the current value, 4 as the
  // standard and 7 as the manufacturing default.
  for (const auto &[cache, expected] :
       {std::pair<VariableCache *, UINT8>{&gStdDefaultsCache, 4}, {&gMfgDefaultsCache, 7}}) {
    UINT8 value = 0;
    ASSERT_EQ(ReadWriteCachedValue(false, *cache, setup_index::kSetup, kAtOffset, 1, &value), EFI_SUCCESS);
    EXPECT_EQ(value, expected);
  }

  // The subtitle has no variable; the question without storage a private
  // value of its own, whose defaults never reach "Setup".
  PageInfo *page = nullptr;
  ASSERT_EQ(GetPageInfo(inSetup.Page, &page), EFI_SUCCESS);
  // The subtitle was added to the form first, so it is entry 0 of the page's list.
  const ControlInfo *subtitle = GetControlAtOffset(page->ControlOffsets()[0]);
  ASSERT_NE(subtitle, nullptr);
  ASSERT_EQ(subtitle->Type(), control_type::kSubtitle);
  EXPECT_EQ(subtitle->VariableIndex, kNoVariable);
  // A write through it reaches no variable and changes nothing.
  gValuesChanged = 0;
  const UINT8 written = 0x5A;
  // Writing without a variable must fail and leave the change counter at 0. If the missing index
  // were taken for variable 0, byte 0 of "Setup" would turn from 0xEE into 0x5A.
  EXPECT_NE(SetVariableValue(subtitle->VariableIndex, 0, 1, &written), EFI_SUCCESS);
  EXPECT_EQ(gValuesChanged, 0);
  EXPECT_EQ(CachedByte(setup_index::kSetup, 0), 0xEE);
  const Found unstored = Shown(kUnstored);
  ASSERT_NE(unstored.Control, nullptr);
  const VariableInfo *own = SetupVariableInfo(unstored.Control->VariableIndex);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(unstored.Control->VariableIndex, setup_index::kSetup);
  // The question gets a variable of its own, flagged as private, so its defaults have a place to
  // live outside "Setup".
  EXPECT_NE(own->Flags & variable_flags::kPrivateValue, 0u);
  UINT16 value = 0;
  ASSERT_EQ(ReadWriteCachedValue(false, gStdDefaultsCache, unstored.Control->VariableIndex, 0, 2, &value), EFI_SUCCESS);
  EXPECT_EQ(value, 300);
}

}  // namespace
