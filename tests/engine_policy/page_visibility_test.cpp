// The page adjustments after setup has loaded its pages: which pages of the
// platform's formsets lose their parent link and which leave the top level,
// matched by formset, form and handle over the loaded page table.
#include <map>
#include <utility>

#include "engine/core/hook_table.h"
#include "platform/memory.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

// The platform's formsets whose pages are adjusted.
constexpr EFI_GUID kSecurity = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_GUID kDiagnostics = {0x941BC855, 0xBF7E, 0x4FCB, {0x88, 0x2F, 0x7A, 0xEA, 0xD1, 0x5C, 0x9D, 0x47}};
// A driver's formset that reuses the same form numbers.
constexpr EFI_GUID kOther = {0x0D3C2B1A, 0x5E4F, 0x4A6B, {0x8C, 0x7D, 0x9E, 0x0F, 0x10, 0x21, 0x32, 0x43}};

constexpr UINT16 kStartParent = 7;

class PageVisibility : public FormEngineTest {
 protected:
  // Registers a formset of the given forms in HII, beside the one Load adds.
  void Register(const EFI_GUID &guid, std::initializer_list<UINT16> forms) {
    forms::FormSet formSet = NewFormSet(guid);
    for (UINT16 id : forms) formSet.AddForm(id, strings_.Add(u"Form"));
    ASSERT_NE(Publish(formSet, driver_), nullptr);
  }

  // Every loaded page by (formset, form), after giving each a parent and
  // the dynamic-top flag so that both changes can be seen.
  std::map<std::pair<int, UINT16>, PageInfo *> Pages() {
    std::map<std::pair<int, UINT16>, PageInfo *> pages;
    for (UINT32 index = 0; index < GetPageCount(); ++index) {
      PageInfo *page = nullptr;
      if (GetPageInfo(index, &page) != EFI_SUCCESS || !page->HasHandle()) continue;
      const EFI_GUID &guid = GetFormSetRecord(page->FormSetIndex)->FormSetGuid;
      const int formSet = CompareGuid(guid, kSecurity) ? 0 : CompareGuid(guid, kDiagnostics) ? 1 : 2;
      pages[{formSet, page->FormId}] = page;
    }
    return pages;
  }
};

TEST_F(PageVisibility, PlatformPagesAreDetachedOrHiddenByFormSetAndForm) {
  Register(kSecurity, {10001, 10002, 10005, 10013, 10017});
  Register(kDiagnostics, {10002, 3});
  forms::FormSet other = NewFormSet(kOther);
  for (UINT16 id : {10001, 10002}) other.AddForm(id, strings_.Add(u"Form"));
  Load(other);

  auto pages = Pages();
  ASSERT_EQ(pages.size(), 9u);
  for (auto &[key, page] : pages) {
    page->ParentPage = kStartParent;
    page->Flags = page_flags::kDynamicTop | page_flags::kModal;
  }
  HookAdjustLoadedPages();

  struct Expected {
    int formSet;
    UINT16 form;
    UINT16 parent;
    UINT32 flags;
  };
  constexpr UINT32 kUntouched = page_flags::kDynamicTop | page_flags::kModal;
  constexpr UINT32 kHidden = page_flags::kNotTopLevel | page_flags::kModal;
  const Expected cases[] = {
      {0, 10001, kStartParent, kHidden},
      {0, 10002, 0, kUntouched},
      {0, 10005, kStartParent, kUntouched},
      {0, 10013, kStartParent, kHidden},
      {0, 10017, 0, kUntouched},
      {1, 10002, kStartParent, kUntouched},
      {1, 3, kStartParent, kUntouched},
      {2, 10001, kStartParent, kUntouched},
      {2, 10002, kStartParent, kUntouched},
  };
  for (const Expected &c : cases) {
    SCOPED_TRACE(testing::Message() << "formset " << c.formSet << " form " << c.form);
    const PageInfo *page = pages.at({c.formSet, c.form});
    EXPECT_EQ(page->ParentPage, c.parent);
    EXPECT_EQ(page->Flags, c.flags);
  }
}

}  // namespace
