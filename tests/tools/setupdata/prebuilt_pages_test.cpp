// The board's pages that the build prebuilds into the setup data, held
// against what the engine's IFR parser makes of the same forms package at
// run time: the same pages and, control by control, the same records once
// handles, opcode addresses and variable numbers are put in a common form.
// The two are written apart (the build's in Python, the engine's in C++),
// so a fault in either shows as a difference. Loaded with the setup data,
// the board's special rows are the templates and entries of their lists.
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/cached_values.h"
#include "engine/core/ensure_setup_variables.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "engine/forms/ifr/ifr_parser.h"
#include "engine/forms/ifr/working_tables.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/special/template_copies.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "reference_board/setup_forms/setup_forms.h"
#include "reference_board/setup_forms/setup_layout.h"
#include "resources/setup_variables.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

using Bytes = std::vector<UINT8>;

constexpr UINTN kSectionGuidSize = 16;
constexpr UINTN kPageTableField = 44;
constexpr UINTN kControlTableField = 48;
constexpr UINTN kVariableTableField = 52;
constexpr UINT16 kBoardFormSetRecord = 1;
constexpr UINT16 kRootForm = 10001;

// Where a control's value lives: nowhere, a named store, or a private value.
struct Storage {
  int Kind = 0;  // 0 none, 1 named, 2 private
  EFI_GUID Guid{};
  std::u16string Name;
  UINT32 QuestionId = 0;
  UINT16 Size = 0;
  bool operator==(const Storage &o) const {
    return Kind == o.Kind && Guid == o.Guid && Name == o.Name && QuestionId == o.QuestionId && Size == o.Size;
  }
};

Storage StorageOf(const VariableInfo *v) {
  Storage s;
  if (v == nullptr) return s;
  if ((v->Flags & variable_flags::kPrivateValue) != 0) {
    s.Kind = 2;
    s.QuestionId = v->VarStoreId;
    s.Size = v->Size;
    return s;
  }
  s.Kind = 1;
  s.Guid = v->VendorGuid;
  s.Name = std::u16string(v->Name, std::char_traits<char16_t>::length(v->Name));
  return s;
}

// A control record in a form both sides share: handle 0, opcodes as
// offsets (the condition's from the question), variable number 0.
struct Normal {
  Bytes Record;
  Storage Store;
  UINT16 QuestionId = 0;
};

class Blob {
 public:
  explicit Blob(Bytes section) : data_(std::move(section)) {
    data_.erase(data_.begin(), data_.begin() + kSectionGuidSize);
  }
  UINT32 U32(UINTN at) const {
    UINT32 v = 0;
    EXPECT_LE(at + 4, data_.size());
    if (at + 4 <= data_.size()) std::memcpy(&v, data_.data() + at, 4);
    return v;
  }
  UINT32 PageCount() const { return U32(U32(kPageTableField)); }
  const PageInfo *Page(UINT32 index) const {
    return reinterpret_cast<const PageInfo *>(data_.data() + U32(U32(kPageTableField) + 4 + 4 * index));
  }
  const UINT8 *Control(UINT32 offset) const { return data_.data() + U32(kControlTableField) + offset; }
  const VariableInfo *Variable(UINT32 index) const {
    const UINT32 table = U32(kVariableTableField);
    if (index >= U32(table)) return nullptr;
    return reinterpret_cast<const VariableInfo *>(data_.data() + table + U32(table + 4 + 4 * index));
  }
  UINTN Size() const { return data_.size(); }

 private:
  Bytes data_;
};

// In the blob, variable 0 is "Setup": a control there has storage when its
// question names a varstore.
Normal FromBlob(const Blob &blob, UINT32 offset, const UINT8 *package) {
  const auto *record = reinterpret_cast<const ControlInfo *>(blob.Control(offset));
  Normal n;
  n.Record.assign(blob.Control(offset),
                  blob.Control(offset) + ControlRecordSize(record->ValueWidthCopy, record->DefaultCount));
  n.QuestionId = record->QuestionId;
  SetupDataControlRecord raw{};
  std::memcpy(&raw, record, sizeof(raw));
  UINT16 varStore = 0;
  if (raw.QuestionOffset != 0 && record->QuestionId != 0)
    std::memcpy(&varStore, package + raw.QuestionOffset + ifr_offset::kVarStoreId, 2);
  const bool hasStorage = record->VariableIndex != 0 || varStore != 0;
  n.Store = hasStorage ? StorageOf(blob.Variable(record->VariableIndex)) : Storage{};
  std::memset(n.Record.data() + offsetof(ControlInfo, VariableIndex), 0, sizeof(UINT32));
  return n;
}

Normal FromParser(const ControlInfo *control, const UINT8 *package) {
  Normal n;
  const auto *bytes = reinterpret_cast<const UINT8 *>(control);
  n.Record.assign(bytes, bytes + ControlRecordSize(control->ValueWidthCopy, control->DefaultCount));
  n.QuestionId = control->QuestionId;
  n.Store =
      control->VariableIndex != kNoVariable ? StorageOf(gWorkingTables.Variable(control->VariableIndex)) : Storage{};
  SetupDataControlRecord normal{};
  std::memcpy(&normal, bytes, sizeof(normal));
  std::memset(normal.Head, 0, sizeof(UINT64));  // handle
  std::memset(normal.Head + offsetof(ControlInfo, VariableIndex), 0, sizeof(UINT32));
  const UINT8 *question = control->Question();
  const UINT8 *condition = control->Condition();
  normal.QuestionOffset = question != nullptr ? static_cast<UINT64>(question - package) : 0;
  const UINT8 *base = question != nullptr ? question : package;
  normal.ConditionOffset = condition != nullptr ? static_cast<UINT64>(condition - base) : 0;
  std::memcpy(n.Record.data(), &normal, sizeof(normal));
  return n;
}

class PrebuiltRecords : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    handle_ = hii_packages::Register(BS(), hii_packages::ReadFile(FOYER_BOARD_FORMS_HPK));
    ASSERT_NE(handle_, nullptr);
    UINT64 listSize = 0;
    entry_.Package = GetFormPackageFromHiiHandle(handle_, &listSize);
    ASSERT_NE(entry_.Package, nullptr);
    entry_.HiiHandle = handle_;
    entry_.PackageListSize = listSize;
    // Entry 0 is the root page, as when the loader parses a formset.
    gWorkingTables.Free();
    ASSERT_TRUE(AppendPageInfo(PageInfo{}, nullptr));
    ASSERT_EQ(ParseFormSet(entry_), EFI_SUCCESS);
  }
  void TearDown() override {
    FreeMergedTables();
    gWorkingTables.Free();
    FreePool(entry_.Package);
    UtilMachineTest::TearDown();
  }

  EFI_HII_HANDLE handle_ = nullptr;
  FormSetEntry entry_;
  Blob blob_{hii_packages::ReadFile(FOYER_SETUP_DATA_BIN)};
};

TEST_F(PrebuiltRecords, MatchTheParsersPagesForTheBoardsForms) {
  const UINT32 pages = gWorkingTables.PageCount();
  ASSERT_GT(pages, 10u);
  ASSERT_EQ(blob_.PageCount(), pages) << "the root page and one page per form";
  for (UINT32 p = 1; p < pages; ++p) {
    const PageInfo &parsed = *gWorkingTables.Page(p);
    const PageInfo &built = *blob_.Page(p);
    SCOPED_TRACE("form " + std::to_string(parsed.FormId));
    EXPECT_EQ(built.HiiHandle, 0u);
    EXPECT_EQ(built.FormId, parsed.FormId);
    EXPECT_EQ(built.PageIndex, p);
    EXPECT_EQ(built.FormSetIndex, kBoardFormSetRecord);
    EXPECT_EQ(built.ControlCount, parsed.ControlCount);
    // The parser puts a formset's top pages under the setup's page for
    // other formsets; the board's own keep their place, the first page
    // offered at the top and the unlinked ones not.
    const UINT32 placement = page_flags::kNotTopLevel | page_flags::kDynamicTop;
    EXPECT_EQ(built.Flags & ~placement, parsed.Flags & ~placement);
    if (parsed.ParentPage != 0 || (parsed.Flags & page_flags::kDynamicTop) == 0) {
      EXPECT_EQ(built.ParentPage, parsed.ParentPage);
      EXPECT_EQ(built.Title, parsed.Title);
      EXPECT_EQ(built.Flags & page_flags::kNotTopLevel, 0u);
    } else {
      EXPECT_EQ(built.ParentPage, 0);
      EXPECT_EQ(built.Flags & page_flags::kNotTopLevel, built.FormId == kRootForm ? 0u : page_flags::kNotTopLevel);
    }
    if (built.ControlCount != parsed.ControlCount) continue;
    for (UINT32 c = 0; c < parsed.ControlCount; ++c) {
      // Parsed records sit in gControlData before any merge.
      const UINT32 offset = parsed.ControlOffsets()[c];
      ASSERT_GT(offset, 0u);
      ASSERT_LE(offset + sizeof(ControlInfo), gControlDataSize);
      const auto *control = reinterpret_cast<const ControlInfo *>(gControlData + offset);
      ASSERT_NE(built.ControlOffsets()[c], 0u) << "control " << c;
      const Normal ours = FromBlob(blob_, built.ControlOffsets()[c], entry_.Package);
      const Normal theirs = FromParser(control, entry_.Package);
      SCOPED_TRACE("control " + std::to_string(c) + ", question " + std::to_string(theirs.QuestionId));
      EXPECT_EQ(ours.Record, theirs.Record);
      EXPECT_TRUE(ours.Store == theirs.Store);
    }
  }
}

TEST_F(PrebuiltRecords, RootPageLinksTheBoardsFirstPage) {
  const PageInfo &root = *blob_.Page(0);
  ASSERT_EQ(root.ControlCount, 2u);
  EXPECT_EQ(root.ControlOffsets()[0], 0u);
  const auto *link = reinterpret_cast<const ControlInfo *>(blob_.Control(root.ControlOffsets()[1]));
  EXPECT_EQ(link->Type(), control_type::kBoardLink);
  EXPECT_EQ(blob_.Page(link->DestinationPage)->FormId, kRootForm);
  // The first page below the root binds to the first REF of the loader's
  // package of root links: after its 4-byte header and 23-byte FORM_SET.
  SetupDataControlRecord raw{};
  std::memcpy(&raw, link, sizeof(raw));
  EXPECT_EQ(raw.QuestionOffset, 27u);
}

}  // namespace

namespace {

// The board's setup driver running and its formset loaded with the built
// setup data in force, as on setup entry: the caches were built at driver
// entry, before the board's stores had a driver.
class BoardFormsLoaded : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    const Bytes section = hii_packages::ReadFile(FOYER_SETUP_DATA_BIN);
    gSetupDataSectionSize = section.size();
    gSetupDataSection = static_cast<UINT8 *>(AllocateCopyPool(section.size(), section.data()));
    gSetupDataBlob = gSetupDataSection + kSectionGuidSize;
    ASSERT_EQ(ParseSetupDataHeader(), EFI_SUCCESS);
    for (size_t i = 0; i < fans_.size(); ++i) fans_[i] = static_cast<UINT8>(0x40 + i);
    Machine().GetStore()->Set(board::setup_forms::kFansName, board::setup_forms::kSetupGuid, kStored, fans_);
    Machine().GetStore()->Set(board::setup_forms::kSetupName, board::setup_forms::kSetupGuid, kStored, setup_);
    ASSERT_EQ(BuildCaches(), EFI_SUCCESS);
    ASSERT_EQ(Machine().StartImage(nullptr, SetupFormsEntry), EFI_SUCCESS);
    UINTN size = sizeof(handle_);
    ASSERT_EQ(gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, &size, &handle_),
              EFI_SUCCESS);
    ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
  }
  void TearDown() override {
    FreeHiiFormData();
    FreeVariableCache(gVariableCache);
    FreeVariableCache(gStdDefaultsCache);
    FreeVariableCache(gMfgDefaultsCache);
    FreeNvramSnapshot();
    ReleaseSetupDataBlob();
    UtilMachineTest::TearDown();
  }
  virtual EFI_STATUS BuildCaches() { return InitVariableCache(gVariableCache, nullptr); }
  std::u16string PromptOf(const ControlInfo &control) {
    PoolPtr<CHAR16> text(GetHiiStringCopy(handle_, control.Prompt, nullptr));
    return text ? std::u16string(text.get()) : std::u16string();
  }

  static constexpr UINT32 kStored =
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
  EFI_HII_HANDLE handle_ = nullptr;
  Bytes fans_ = Bytes(board::setup_forms::kFansSize);
  // No default of the board's has these bytes.
  Bytes setup_ = Bytes(board::setup_forms::kSetupSize, 0xEE);
};

TEST_F(BoardFormsLoaded, TheBoardsStoresHoldTheirValuesOnceTheirDriverIsKnown) {
  const UINT32 index = static_cast<UINT32>(SetupVariableIndex::BoardFans);
  const VariableInfo *info = SetupVariableInfo(index);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->HiiHandle, reinterpret_cast<UINT64>(handle_));
  const VariableCacheEntry *entry = gVariableCache.Entry(index);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->Buffer, nullptr);
  EXPECT_EQ(Bytes(entry->Buffer, entry->Buffer + entry->Size), fans_);
}

// The same with the defaults caches made as the driver makes them.
class BoardFormsWithDefaults : public BoardFormsLoaded {
 protected:
  EFI_STATUS BuildCaches() override { return EnsureSetupVariables(); }
};

// Blob rows write 0 for "Setup" and for no storage alike; once loaded,
// the board's "Setup" questions are stored in variable 0, with values and
// control defaults, and its statements and links have no variable.
TEST_F(BoardFormsWithDefaults, SetupQuestionsAreStoredWithValuesAndDefaultsAndStatementsHaveNone) {
  namespace board_forms = board::setup_forms;
  UINT32 setupQuestions = 0;
  UINT32 statements = 0;
  const ControlInfo *svm = nullptr;
  for (UINT32 p = 0; p < GetPageCount(); ++p) {
    UINT32 count = 0;
    if (GetPageControlCount(p, &count) != EFI_SUCCESS) continue;
    for (UINT32 c = 0; c < count; ++c) {
      ControlInfo *control = nullptr;
      if (GetPageControl(p, c, &control) != EFI_SUCCESS || control == nullptr || control->Handle() != handle_ ||
          control->Question() == nullptr)
        continue;
      const UINT8 *op = control->Question();
      const auto kind = static_cast<IfrOp>(op[0]);
      UINT16 varStore = 0;
      UINT16 offset = 0;
      std::memcpy(&varStore, op + ifr_offset::kVarStoreId, sizeof(varStore));
      std::memcpy(&offset, op + ifr_offset::kVarStoreInfo, sizeof(offset));
      SCOPED_TRACE("question " + std::to_string(control->QuestionId));
      if (kind == IfrOp::Subtitle || kind == IfrOp::Text || kind == IfrOp::Ref) {
        ++statements;
        EXPECT_EQ(control->VariableIndex, kNoVariable);
      } else if ((kind == IfrOp::OneOf || kind == IfrOp::CheckBox || kind == IfrOp::Numeric) &&
                 varStore == board_forms::store::kSetup) {
        ++setupQuestions;
        EXPECT_EQ(control->VariableIndex, static_cast<UINT32>(SetupVariableIndex::Setup));
        if (kind == IfrOp::OneOf && offset == board_forms::setup::kSvm) svm = control;
      }
    }
  }
  EXPECT_GT(statements, 10u);
  ASSERT_GT(setupQuestions, 20u);
  const FormTableTotals totals = CountLoadedForms(handle_);
  EXPECT_GE(totals.Stored, setupQuestions);
  EXPECT_GE(totals.WithValues, setupQuestions);

  // SVM Mode: enabled by default, disabled for manufacturing, 0xEE stored.
  ASSERT_NE(svm, nullptr);
  constexpr UINT32 kSetup = static_cast<UINT32>(SetupVariableIndex::Setup);
  for (const auto &[cache, expected] :
       {std::pair<VariableCache *, UINT8>{&gVariableCache, 0xEE}, {&gStdDefaultsCache, 1}, {&gMfgDefaultsCache, 0}}) {
    UINT8 value = 0x55;
    ASSERT_EQ(ReadWriteCachedValue(false, *cache, kSetup, board_forms::setup::kSvm, 1, &value), EFI_SUCCESS);
    EXPECT_EQ(value, expected);
  }
}

TEST_F(BoardFormsLoaded, SpecialRowsStandForTheirLists) {
  // prompt -> (kind, compare value)
  std::map<std::u16string, std::pair<SpecialKind, UINT16>> found;
  for (UINT32 p = 0; p < GetPageCount(); ++p) {
    UINT32 count = 0;
    if (GetPageControlCount(p, &count) != EFI_SUCCESS) continue;
    for (UINT32 c = 0; c < count; ++c) {
      ControlInfo *control = nullptr;
      if (GetPageControl(p, c, &control) != EFI_SUCCESS || control == nullptr || control->HiiHandle == 0) continue;
      std::optional<SpecialVariable> record;
      const UINT16 value = GetConditionCompareValue(*control, &record);
      if (record) found[PromptOf(*control)] = {record->Kind, value};
    }
  }
  const std::map<std::u16string, std::pair<SpecialKind, UINT16>> expected = {
      {u"Boot Option #%d", {SpecialKind::BootEntries, kTemplateCompareValue}},
      {u"Legacy Device #%d", {SpecialKind::LegacyGroups, kTemplateCompareValue}},
      {u"Driver Option #%d", {SpecialKind::DriverOrder, kTemplateCompareValue}},
      {u"Boot Override", {SpecialKind::BootEntries, kTemplateCompareValue}},
      {u"Language", {SpecialKind::Languages, kTemplateCompareValue}},
      {u"Driver Configuration", {SpecialKind::DynamicPageLinks, kTemplateCompareValue}},
      {u"Driver Health Driver", {SpecialKind::DriverHealthDrivers, kTemplateCompareValue}},
      {u"Driver Health Device", {SpecialKind::DriverHealthControllers, kTemplateCompareValue}},
      {u"Save Changes and Exit", {SpecialKind::MenuEntries, 1}},
      {u"Discard Changes and Exit", {SpecialKind::MenuEntries, 2}},
      {u"Save Changes", {SpecialKind::MenuEntries, 3}},
      {u"Discard Changes", {SpecialKind::MenuEntries, 4}},
      {u"Save as User Defaults", {SpecialKind::MenuEntries, 6}},
      {u"Restore User Defaults", {SpecialKind::MenuEntries, 7}},
      {u"Lumo Flash 3", {SpecialKind::MenuEntries, 0x27}},
      {u"SSD Secure Erase", {SpecialKind::MenuEntries, 0x28}},
  };
  EXPECT_EQ(found, expected);
}

}  // namespace
