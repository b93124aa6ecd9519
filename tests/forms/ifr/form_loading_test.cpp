// Loading of other drivers' formsets into the page, control and variable
// tables from packages assembled byte by byte after the UEFI IFR layouts:
// questions with their defaults and storage, a question without storage
// that gets a private value, and a malformed package skipped while the
// other formsets still load.
#include <cstring>
#include <vector>

#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

using Bytes = std::vector<UINT8>;

// Low byte first, as IFR stores its numbers: 0x1001 becomes 01 10.
void Put16(Bytes &b, UINT16 v) { b.insert(b.end(), {UINT8(v), UINT8(v >> 8)}); }
// Copies the GUID as it lies in memory, so on a little-endian machine Data1 0x1C3B2A11 goes out as
// 11 2A 3B 1C, the order packages use.
void PutGuid(Bytes &b, const EFI_GUID &g) {
  const auto *p = reinterpret_cast<const UINT8 *>(&g);
  b.insert(b.end(), p, p + sizeof g);
}
// The second byte packs the length, header included, into its low seven bits and the scope flag
// into bit 7, so a body may hold at most 125 bytes. The ONE_OF body below has 15 bytes, which
// gives 17 with the header and 0x91 once the scope bit is set.
Bytes Op(IfrOp op, bool scope, const Bytes &body) {
  Bytes b{static_cast<UINT8>(op), static_cast<UINT8>((body.size() + 2) | (scope ? 0x80 : 0))};
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
Bytes End() { return Op(IfrOp::End, false, {}); }
// Lays down the 11 bytes that ONE_OF, CHECKBOX and NUMERIC have in common. The caller appends the
// fields of its own question type before Op puts the header in front, because the length must
// count both.
Bytes Question(UINT16 prompt, UINT16 id, UINT16 varStore, UINT16 offset, UINT8 flags) {
  Bytes b;
  Put16(b, prompt);
  Put16(b, 0);  // help
  Put16(b, id);
  Put16(b, varStore);
  Put16(b, offset);
  b.push_back(flags);
  return b;
}

constexpr EFI_GUID kFormSetGuid = {0x1C3B2A11, 0x2222, 0x4333, {0x84, 0x44, 0x55, 0x55, 0x66, 0x66, 0x77, 0x77}};
constexpr EFI_GUID kStoreGuid = {0x9A8B7C6D, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};

// A platform-setup formset: one form with a ONE_OF (default option 2) and a
// CHECKBOX (manufacturing default through DefaultId 1) in buffer store 1,
// and a NUMERIC without storage.
Bytes GoodFormSet() {
  // The pieces are built one by one and joined at the end, since Op needs a finished body to work
  // out its length. Opcodes nested in a scope are not part of that length: they simply follow, up
  // to the matching END.
  Bytes f;
  Bytes head;
  PutGuid(head, kFormSetGuid);
  Put16(head, 0x10);  // title
  Put16(head, 0x11);  // help
  head.push_back(1);  // one class GUID
  PutGuid(head, kHiiPlatformSetupFormSetGuid);
  Bytes formSet = Op(IfrOp::FormSet, true, head);
  Bytes store;
  PutGuid(store, kStoreGuid);
  Put16(store, 1);  // varstore id
  Put16(store, 4);  // size
  // The name is single-byte text closed by a zero, while the loaded variable record holds it as
  // wide characters, which is why the test compares with u"Board".
  for (char c : std::string("Board")) store.push_back(static_cast<UINT8>(c));
  store.push_back(0);
  Bytes body = Op(IfrOp::VarStore, false, store);
  Bytes form;
  Put16(form, 0x100);
  Put16(form, 0x12);
  Bytes forms = Op(IfrOp::Form, true, form);
  // ONE_OF: size 1, options 1 and 2 (2 default).
  Bytes oneOf = Question(0x20, 0x1001, 1, 0, 0);
  oneOf.insert(oneOf.end(), {0x00, 0, 3, 1});  // flags size 8, min 0, max 3, step 1
  Bytes oneOfOp = Op(IfrOp::OneOf, true, oneOf);
  // Only option 2 carries the default flag. It is not the first option and not zero, so a loader
  // that ignored the flag would not arrive at 2 by chance.
  for (UINT8 value : {1, 2}) {
    Bytes option;
    Put16(option, 0x30 + value);
    option.push_back(value == 2 ? ifr_option_flags::kDefault : 0);
    option.push_back(static_cast<UINT8>(IfrType::Uint8));
    option.push_back(value);
    Bytes o = Op(IfrOp::OneOfOption, false, option);
    oneOfOp.insert(oneOfOp.end(), o.begin(), o.end());
  }
  // Closes the ONE_OF scope; the same two bytes serve for every other scope in this formset.
  Bytes e = End();
  oneOfOp.insert(oneOfOp.end(), e.begin(), e.end());
  // CHECKBOX at offset 1: standard default flag clear, DEFAULT id 1 = 1.
  Bytes check = Question(0x21, 0x1002, 1, 1, 0);
  check.push_back(0);
  Bytes checkOp = Op(IfrOp::CheckBox, true, check);
  Bytes def;
  Put16(def, kIfrDefaultIdManufacturing);
  def.push_back(static_cast<UINT8>(IfrType::Boolean));
  def.push_back(1);
  Bytes d = Op(IfrOp::Default, false, def);
  checkOp.insert(checkOp.end(), d.begin(), d.end());
  checkOp.insert(checkOp.end(), e.begin(), e.end());
  // NUMERIC without storage (VarStoreId 0), size 2.
  Bytes numeric = Question(0x22, 0x1003, 0, 0, 0);
  // Flags 0x01 select 16-bit fields, so minimum 0, maximum 16 and step 1 take two bytes each. With
  // the common part and the header the opcode is 20 bytes long, a length the malformed-package
  // test counts on.
  numeric.insert(numeric.end(), {0x01, 0, 0, 0x10, 0, 1, 0});
  Bytes numericOp = Op(IfrOp::Numeric, false, numeric);

  // The order is the nesting: the store stands in the formset ahead of the form, and the last two
  // ENDs close the form and then the formset. The NUMERIC opens no scope and so has no END of its
  // own.
  for (const Bytes *part : {&formSet, &body, &forms, &oneOfOp, &checkOp, &numericOp, &e, &e})
    f.insert(f.end(), part->begin(), part->end());
  return f;
}

// Wraps the opcodes in a list of three parts: a 20-byte list header (GUID and total length), one
// forms package and a 4-byte end package. The tag replaces the last GUID byte, so lists with
// different tags differ in their GUID although the formset inside has the same one.
Bytes PackageList(const Bytes &opcodes, UINT8 tag) {
  Bytes list;
  EFI_GUID listGuid = kFormSetGuid;
  listGuid.Data4[7] = tag;
  PutGuid(list, listGuid);
  const UINT32 formsLength = static_cast<UINT32>(opcodes.size() + 4);
  const UINT32 total = static_cast<UINT32>(20 + formsLength + 4);
  for (int i = 0; i < 4; ++i) list.push_back(static_cast<UINT8>(total >> (8 * i)));
  // A package header is a 24-bit length, its own four bytes included, followed by one type byte.
  list.insert(list.end(),
              {UINT8(formsLength), UINT8(formsLength >> 8), UINT8(formsLength >> 16), EFI_HII_PACKAGE_FORMS});
  list.insert(list.end(), opcodes.begin(), opcodes.end());
  list.insert(list.end(), {4, 0, 0, EFI_HII_PACKAGE_END});
  return list;
}

class FormLoading : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  }
  void TearDown() override {
    FreeHiiFormData();
    UtilMachineTest::TearDown();
  }
  // Searches page by page and returns the first match, or null when no page has the question.
  // Question ids are not unique across formsets, so a test with several lists must also check the
  // handle of the control it gets.
  const ControlInfo *ControlWithQuestion(UINT16 questionId) {
    for (UINT32 p = 0; p < GetPageCount(); ++p) {
      UINT32 count = 0;
      if (GetPageControlCount(p, &count) != EFI_SUCCESS) continue;
      for (UINT32 c = 0; c < count; ++c) {
        ControlInfo *control = nullptr;
        if (GetPageControl(p, c, &control) == EFI_SUCCESS && control != nullptr && control->QuestionId == questionId)
          return control;
      }
    }
    return nullptr;
  }
};

TEST_F(FormLoading, QuestionsGetTheirStorageTypesAndDefaults) {
  const EFI_HII_HANDLE handle = hii_packages::Register(BS(), PackageList(GoodFormSet(), 1));
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);

  const FormTableTotals totals = CountLoadedForms();
  EXPECT_EQ(totals.FormSets, 1u);
  EXPECT_EQ(totals.Pages, 1u);
  EXPECT_EQ(totals.Questions, 3u);

  const ControlInfo *oneOf = ControlWithQuestion(0x1001);
  ASSERT_NE(oneOf, nullptr);
  EXPECT_EQ(oneOf->Type(), control_type::kOneOf);
  EXPECT_EQ(oneOf->Prompt, 0x20);
  EXPECT_EQ(oneOf->ValueWidthCopy, 1);
  EXPECT_EQ(oneOf->StandardDefault()[0], 2);
  const VariableInfo *store = SetupVariableInfo(oneOf->VariableIndex);
  // The record must exist before its fields are read, hence ASSERT here and EXPECT for the fields.
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->VendorGuid == kStoreGuid);
  EXPECT_EQ(std::u16string(store->Name), u"Board");
  EXPECT_EQ(store->Size, 4);
  EXPECT_EQ(store->HiiHandle, reinterpret_cast<UINT64>(handle));

  // DefaultId 1 is the standard's manufacturing default store.
  const ControlInfo *check = ControlWithQuestion(0x1002);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->Type(), control_type::kCheckBox);
  // Both questions name store 1, so they must share one variable record instead of getting one
  // each.
  EXPECT_EQ(check->VariableIndex, oneOf->VariableIndex);
  ASSERT_EQ(check->ValueWidthCopy, 1);
  EXPECT_EQ(check->ManufacturingDefault()[0], 1);
  EXPECT_EQ(check->StandardDefault()[0], 0);
  ASSERT_EQ(check->DefaultCount, 1);
  UINT16 id = 0;
  // An entry begins with its two-byte default id; memcpy reads it without relying on the alignment
  // of the entry.
  std::memcpy(&id, check->DefaultEntry(0), 2);
  EXPECT_EQ(id, kIfrDefaultIdManufacturing);

  // No storage: a private value of its own, never "Setup" (variable 0).
  const ControlInfo *numeric = ControlWithQuestion(0x1003);
  ASSERT_NE(numeric, nullptr);
  EXPECT_NE(numeric->VariableIndex, 0u);
  const VariableInfo *own = SetupVariableInfo(numeric->VariableIndex);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own->Flags & variable_flags::kPrivateValue, 0u);
  EXPECT_NE(own->Flags & variable_flags::kNeverWritten, 0u);
  // The width comes from the NUMERIC's own size flags, as there is no store to take it from.
  EXPECT_EQ(own->Size, 2);
}

TEST_F(FormLoading, MalformedPackagesAreSkippedAndTheRestLoad) {
  struct Case {
    const char *what;
    Bytes opcodes;
  };
  Bytes zeroLength = GoodFormSet();
  // The NUMERIC (20 bytes, before the two ENDs) claims length 0.
  zeroLength[zeroLength.size() - 4 - 20 + 1] = 0x00;
  Bytes cut = GoodFormSet();
  // Ten bytes less removes both ENDs and the last 6 bytes of the NUMERIC, leaving 14 of the 20 it
  // claims. PackageList computes its lengths afterwards, so the list itself stays consistent and
  // only the opcode is wrong.
  cut.resize(cut.size() - 10);  // the last question runs past the package
  // Three bytes of body cannot even hold the formset's GUID.
  Bytes shortFormSet = Op(IfrOp::FormSet, true, {1, 2, 3});
  const Case cases[] = {
      {"an opcode of length 0", zeroLength}, {"a cut package", cut}, {"a short FORM_SET", shortFormSet}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    hii_packages::Register(BS(), PackageList(c.opcodes, 2));
    // The good list is registered after the bad one and has the same question ids, so the handle
    // check below tells which of the two a control came from.
    const EFI_HII_HANDLE good = hii_packages::Register(BS(), PackageList(GoodFormSet(), 3));
    ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
    const ControlInfo *oneOf = ControlWithQuestion(0x1001);
    ASSERT_NE(oneOf, nullptr);
    EXPECT_EQ(oneOf->HiiHandle, reinterpret_cast<UINT64>(good));
    EXPECT_EQ(CountLoadedForms().Pages, 1u);
    // Each round expects exactly one page, so the loaded tables and the good list must go before
    // the next one starts.
    FreeHiiFormData();
    gHiiDatabase->RemovePackageList(gHiiDatabase, good);
  }
}

}  // namespace
