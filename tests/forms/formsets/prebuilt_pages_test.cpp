// The board's pages prebuilt into the setup data, bound at load time to the
// board's formset as it is registered: pages take its handle, controls
// point at their question opcodes in its package, the root page links to
// its first page and tabs, and a formset changed since the build is parsed
// from its IFR instead.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/ifr_reader.h"
#include "platform/pool.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr UINT16 kRootForm = 10001;
constexpr UINT16 kTabForms[] = {10002, 10003, 10008, 10009, 10012, 10014, 10016, 10017};
constexpr UINT16 kNeverLinkedForm = 10004;

class PrebuiltPages : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    const std::vector<UINT8> section = hii_packages::ReadFile(FOYER_SETUP_DATA_BIN);
    ASSERT_GT(section.size(), sizeof(EFI_GUID));
    gSetupDataSectionSize = section.size();
    gSetupDataSection = static_cast<UINT8 *>(AllocateCopyPool(section.size(), section.data()));
    gSetupDataBlob = gSetupDataSection + sizeof(EFI_GUID);
    ASSERT_EQ(ParseSetupDataHeader(), EFI_SUCCESS);
    board_ = hii_packages::ReadFile(FOYER_BOARD_FORMS_HPK);
    ASSERT_FALSE(board_.empty());
  }
  void TearDown() override {
    FreeHiiFormData();
    ReleaseSetupDataBlob();
    for (VariableCache *cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) FreeVariableCache(*cache);
    FreeNvramSnapshot();
    UtilMachineTest::TearDown();
  }
  static UINT32 PageOfForm(UINT16 formId) {
    for (UINT32 p = 1; p < GetPageCount(); ++p) {
      PageInfo *page = nullptr;
      if (GetPageInfo(p, &page) == EFI_SUCCESS && page->FormId == formId) return p;
    }
    return 0;
  }
  // The root page's links that open a page: their destinations.
  static std::vector<UINT16> RootLinkDestinations(EFI_HII_HANDLE handle) {
    std::vector<UINT16> destinations;
    PageInfo *root = nullptr;
    EXPECT_EQ(GetPageInfo(0, &root), EFI_SUCCESS);
    for (UINT32 c = 0; root != nullptr && c < root->ControlCount; ++c) {
      const ControlInfo *control = GetControlAtOffset(root->ControlOffsets()[c]);
      if (control != nullptr && control->Handle() == handle && control->QuestionOpcode != nullptr) {
        EXPECT_EQ(*control->Question(), static_cast<UINT8>(IfrOp::Ref));
        destinations.push_back(control->DestinationPage);
      }
    }
    return destinations;
  }

  std::vector<UINT8> board_;
};

TEST_F(PrebuiltPages, BoardPagesAreBoundToTheRegisteredFormSet) {
  const EFI_HII_HANDLE handle = hii_packages::Register(BS(), board_);
  ASSERT_NE(handle, nullptr);
  const UINT32 blobPages = SetupDataPageCount();
  ASSERT_GT(blobPages, 1u);
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
  EXPECT_EQ(gDynamicPageCount, 0u);  // nothing of the board parsed

  const FormSetEntry *entry = FindFormSetEntry(handle);
  ASSERT_NE(entry, nullptr);
  const std::span<const UINT8> package = entry->PackageBytes();
  UINT32 questions = 0;
  for (UINT32 p = 1; p < blobPages; ++p) {
    PageInfo *page = nullptr;
    ASSERT_EQ(GetPageInfo(p, &page), EFI_SUCCESS);
    SCOPED_TRACE(page->FormId);
    EXPECT_EQ(page->Handle(), handle);
    EXPECT_EQ(page->PageIndex, p);
    for (UINT32 c = 0; c < page->ControlCount; ++c) {
      const ControlInfo *control = GetControlAtOffset(page->ControlOffsets()[c]);
      if (control == nullptr || control->QuestionOpcode == nullptr) continue;
      EXPECT_EQ(control->Handle(), handle);
      ASSERT_GE(control->Question(), package.data());
      ASSERT_LT(control->Question(), package.data() + package.size());
      const IfrOpcode op(package, static_cast<UINTN>(control->Question() - package.data()));
      ASSERT_TRUE(op.IsStatement()) << static_cast<int>(op.Op());
      if (op.IsQuestion()) {
        ++questions;
        EXPECT_EQ(op.U16(ifr_offset::kQuestionId), control->QuestionId);
      }
      if (control->ConditionOpcode != nullptr)
        EXPECT_TRUE(IfrOpcode(package, static_cast<UINTN>(control->Condition() - package.data())).IsCondition());
    }
  }
  EXPECT_GT(questions, 50u);

  // The root page opens the board's first page and each of its tabs; never the unlinked page.
  const std::vector<UINT16> links = RootLinkDestinations(handle);
  ASSERT_NE(PageOfForm(kRootForm), 0u);
  EXPECT_NE(std::find(links.begin(), links.end(), PageOfForm(kRootForm)), links.end());
  for (UINT16 form : kTabForms) {
    SCOPED_TRACE(form);
    ASSERT_NE(PageOfForm(form), 0u);
    EXPECT_NE(std::find(links.begin(), links.end(), PageOfForm(form)), links.end());
  }
  if (PageOfForm(kNeverLinkedForm) != 0)
    EXPECT_EQ(std::find(links.begin(), links.end(), PageOfForm(kNeverLinkedForm)), links.end());
}

TEST_F(PrebuiltPages, FormSetChangedSinceTheBuildIsParsedFromItsIfrInstead) {
  // One more END at the end of the forms package: the same forms, another length.
  std::vector<UINT8> changed = board_;
  UINTN at = sizeof(EFI_HII_PACKAGE_LIST_HEADER);
  while (at + 4 <= changed.size() && changed[at + 3] != EFI_HII_PACKAGE_FORMS) {
    UINT32 length = 0;
    std::memcpy(&length, &changed[at], 4);
    at += length & 0xFFFFFF;
  }
  ASSERT_LT(at + 4, changed.size());
  UINT32 header = 0;
  std::memcpy(&header, &changed[at], 4);
  const UINTN end = at + (header & 0xFFFFFF);
  changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(end), {static_cast<UINT8>(IfrOp::End), 2});
  header += 2;
  std::memcpy(&changed[at], &header, 4);
  UINT32 total = 0;
  std::memcpy(&total, &changed[16], 4);
  total += 2;
  std::memcpy(&changed[16], &total, 4);

  const EFI_HII_HANDLE handle = hii_packages::Register(BS(), changed);
  ASSERT_NE(handle, nullptr);
  const UINT32 blobPages = SetupDataPageCount();
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
  EXPECT_EQ(gDynamicPageCount, 1u);
  for (UINT32 p = 1; p < blobPages; ++p) {
    PageInfo *page = nullptr;
    ASSERT_EQ(GetPageInfo(p, &page), EFI_SUCCESS);
    EXPECT_FALSE(page->HasHandle()) << page->FormId;
  }
  // The parsed pages follow, with the board's handle.
  EXPECT_GE(CountLoadedForms(handle).Pages, blobPages - 1);
  EXPECT_GT(CountLoadedForms(handle).Questions, 50u);
  // Its first page keeps its own place: the setup data covers the formset.
  for (UINT32 p = blobPages; p < GetPageCount(); ++p) {
    PageInfo *page = nullptr;
    ASSERT_EQ(GetPageInfo(p, &page), EFI_SUCCESS);
    if (page->Handle() == handle) EXPECT_EQ(page->Flags & page_flags::kDynamicTop, 0u) << page->FormId;
  }
}

}  // namespace
