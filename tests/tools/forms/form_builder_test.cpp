// Expected bytes are written by hand from the opcode layouts of the UEFI
// specification's IFR chapter, field by field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/firmware/hii.h"
#include "tools/forms/form_builder.h"
#include "tools/forms/string_table.h"

namespace {

using forms::Bytes;
using forms::Expr;
using forms::Form;
using forms::FormSet;
using forms::NumericSize;
using testing::ElementsAreArray;

// Builds small form sets and string tables and compares the bytes they produce with bytes worked
// out by hand. SmallFormSet supplies the common start, a form set with one 16-byte varstore. The
// first test compares a whole package; the later form tests look only for the opcodes they are
// about, wherever these lie in the package. Descriptions with a fault must throw instead of giving
// a package. String packages are read back with the simulated firmware's parser, so those checks
// are about ids and texts, not encoding.
constexpr EFI_GUID kFormSetGuid = {0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00}};
// The bytes all differ, so a swapped one shows. In a package the first three fields are
// little-endian and the last eight bytes keep their order: A3 A2 A1 A0, B1 B0, C1 C0, D0 to D7.
constexpr EFI_GUID kStoreGuid = {0xA0A1A2A3, 0xB0B1, 0xC0C1, {0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7}};

// Finds needle in haystack; the opcodes under test sit inside a formset.
bool Contains(const Bytes &haystack, const Bytes &needle) {
  // Finds the bytes at any position, without regard to where an opcode starts, so a needle should
  // span whole opcodes. An empty needle would match every package.
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// The varstore has id 1 and 16 bytes, so questions can use offsets 0 to 15. It holds no form yet;
// each test adds its own.
FormSet SmallFormSet() {
  FormSet formSet({.Guid = kFormSetGuid, .Title = 2, .Help = 3, .Class = 1});
  formSet.VarStoreEfi(1, kStoreGuid, "Cfg", 7, 16);
  return formSet;
}

TEST(FormBuilder, FormSetOpensWithHeaderClassGuidAndClassOpcode) {
  FormSet formSet = SmallFormSet();
  formSet.AddForm(1, 4);
  const Bytes package = formSet.Package();

  // An opcode's second byte holds its length in the low seven bits and the scope in the top one,
  // so 0x86 is 6 bytes with a scope. VARSTORE_EFI takes 2 + 2 + 16 + 4 + 2 and 4 for "Cfg" with
  // its zero, which is 30. One more letter would make that 31 and the package 105.
  const Bytes expected = {
      // Package header: length 4 + 39 + 21 + 30 + 6 + 2 + 2 = 104, type 2.
      104, 0, 0, 0x02,
      // FORM_SET, 23 + 16 bytes with the scope bit; GUID, title 2, help 3, one class GUID.
      0x0E, 0x80 | 39, 0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00,
      2, 0, 3, 0, 1, 0x71, 0x99, 0x03, 0x93, 0x45, 0x85, 0x04, 0x4B, 0xB4, 0x5E, 0x32, 0xEB, 0x83, 0x26, 0x04, 0x0E,
      // GUID opcode of 21 bytes: the class extension GUID, extended opcode 3, class 1.
      0x5F, 21, 0x35, 0x17, 0x0B, 0x0F, 0xA0, 0x87, 0x93, 0x41, 0xB2, 0x66, 0x53, 0x8C, 0x38, 0xAF, 0x48, 0xCE, 3, 1, 0,
      // VARSTORE_EFI: id 1, GUID, attributes 7, size 16, "Cfg".
      0x26, 30, 1, 0, 0xA3, 0xA2, 0xA1, 0xA0, 0xB1, 0xB0, 0xC1, 0xC0, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 7,
      0, 0, 0, 16, 0, 'C', 'f', 'g', 0,
      // FORM 1 titled 4, its END, the formset's END.
      0x01, 0x86, 1, 0, 4, 0, 0x29, 0x02, 0x29, 0x02};
  EXPECT_THAT(package, ElementsAreArray(expected));
}

TEST(FormBuilder, QuestionsCarryTheirHeaderOptionsAndDefaults) {
  FormSet formSet = SmallFormSet();
  Form &form = formSet.AddForm(1, 4);
  // No range is passed, yet the bytes below expect min 0 and max 1, the lowest and highest option
  // values.
  form.OneOf({.Prompt = 10, .Help = 11, .Id = 0x1001, .VarStore = 1, .VarOffset = 2, .Flags = 0x04}, NumericSize::U8,
             {{20, 0, forms::option_flags::kDefault}, {21, 1, forms::option_flags::kDefaultMfg}});
  // The default is written as an opcode of its own inside the question, so the question needs a
  // scope and an END. 2000 is 0x07D0 and appears as D0 07; 800 is 0x0320 and appears as 20 03.
  form.Numeric({.Prompt = 12, .Help = 13, .Id = 0x1002, .VarStore = 1, .VarOffset = 4}, NumericSize::U16, 100, 2000, 50,
               0, {.StandardDefault = 800});
  form.CheckBox({.Prompt = 14, .Help = 15, .Id = 0x1003, .VarStore = 1, .VarOffset = 6},
                forms::checkbox_flags::kDefault);
  const Bytes package = formSet.Package();

  // ONE_OF (scope): header fields, flags 0 (one byte), min 0 max 1 step 0;
  // then two ONE_OF_OPTIONs of type UINT8 and the END.
  EXPECT_TRUE(Contains(package, {0x05, 0x80 | 17, 10, 0, 11,   0,    0x01, 0x10, 1, 0,  2, 0,    0x04, 0x00, 0,    1, 0,
                                 0x09, 7,         20, 0, 0x10, 0x00, 0,    0x09, 7, 21, 0, 0x20, 0x00, 1,    0x29, 2}));
  // NUMERIC u16 with a scope for its DEFAULT: standard store, type UINT16, 800.
  EXPECT_TRUE(Contains(package, {0x07, 0x80 | 20, 12,   0,  13, 0,    0x02, 0x10, 1, 0,    4,    0,    0,    0x01, 100,
                                 0,    0xD0,      0x07, 50, 0,  0x5B, 7,    0,    0, 0x01, 0x20, 0x03, 0x29, 2}));
  // CHECKBOX without scope, default flag set.
  EXPECT_TRUE(Contains(package, {0x06, 14, 14, 0, 15, 0, 0x03, 0x10, 1, 0, 6, 0, 0, 0x01}));

  // Ends the test on a wrong count, before the lines below index into the list.
  ASSERT_EQ(formSet.Questions().size(), 3u);
  // The defaults are the values of the flagged options, 0 and 1, not their prompts 20 and 21.
  EXPECT_EQ(formSet.Questions()[0].StandardDefault, 0u);
  EXPECT_EQ(formSet.Questions()[0].ManufacturingDefault, 1u);
  EXPECT_EQ(formSet.Questions()[1].Width, 2u);
  // The checkbox was given the standard default only, so its manufacturing default stays 0.
  EXPECT_EQ(formSet.Questions()[2].ManufacturingDefault, 0u);
}

TEST(FormBuilder, ConditionsWrapTheirBodyAndChecksSitInTheQuestion) {
  FormSet formSet = SmallFormSet();
  Form &form = formSet.AddForm(1, 4);
  // The REF below needs form 2 as its target. form is still used after this call, so adding a form
  // must leave earlier references valid.
  formSet.AddForm(2, 5);
  // The operators build an expression instead of computing one. Operands come before their
  // operator: the id comparison, the question, NOT (0x17), then OR (0x16). No question here has
  // the id 0x1001 or 0x1003, so the test also relies on conditions accepting such ids.
  form.SuppressIf(Expr::IdEquals(0x1001, 1) || !Expr::Question(0x1003),
                  [&] { form.Ref({.Prompt = 30, .Help = 31, .Id = 0x2000}, 2); });
  // Eight characters of two bytes fill the 16-byte varstore exactly. The check sits in the
  // question's scope, so two ENDs follow each other: one closes NO_SUBMIT_IF, the other the
  // STRING.
  form.String({.Prompt = 32, .Help = 33, .Id = 0x2001, .VarStore = 1, .VarOffset = 0}, 1, 8, 0,
              {.NoSubmitIf = {{34, Expr::Question(0x2001) == Expr::Constant(0x1234)}}});
  const Bytes package = formSet.Package();

  EXPECT_TRUE(Contains(package, {// SUPPRESS_IF, its expression in postfix order, then the REF and the END.
                                 0x0A, 0x82, 0x12, 6,  0x01, 0x10, 1,    0, 0x40, 4, 0x03, 0x10, 0x17, 2, 0x16, 2, 0x0F,
                                 15,   30,   0,    31, 0,    0x00, 0x20, 0, 0,    0, 0,    0,    2,    0, 0x29, 2}));
  EXPECT_TRUE(
      Contains(package, {// STRING with min 1, max 8, flags 0, and a scope holding NO_SUBMIT_IF.
                         0x1C, 0x80 | 16, 32, 0,    33, 0,    0x01, 0x20, 1, 0,    0,    0,    0, 1,    8, 0,    0x10,
                         0x84, 34,        0,  0x40, 4,  0x01, 0x20, 0x43, 4, 0x34, 0x12, 0x2F, 2, 0x29, 2, 0x29, 2}));
}

TEST(FormBuilder, LinksToOtherFormSetsAndDevicesHaveTheirLongForms) {
  FormSet formSet = SmallFormSet();
  Form &form = formSet.AddForm(1, 4);
  // Form 7 belongs to another form set, so it is accepted although this one has only form 1.
  form.RefFormSet({.Prompt = 40, .Id = 0x3000}, kStoreGuid, 7, 9);
  form.RefDevice({.Prompt = 41, .Id = 0x3001}, kStoreGuid, 7, 0, 42);
  const Bytes package = formSet.Package();
  const Bytes guid = {0xA3, 0xA2, 0xA1, 0xA0, 0xB1, 0xB0, 0xC1, 0xC0, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7};
  // 17 bytes here and the 16 of the GUID give the length of 33. The device form adds a two-byte
  // string id after the GUID, 42 here, which makes 35.
  Bytes ref3 = {0x0F, 33, 40, 0, 0, 0, 0x00, 0x30, 0, 0, 0, 0, 0, 7, 0, 9, 0};
  ref3.insert(ref3.end(), guid.begin(), guid.end());
  Bytes ref4 = {0x0F, 35, 41, 0, 0, 0, 0x01, 0x30, 0, 0, 0, 0, 0, 7, 0, 0, 0};
  ref4.insert(ref4.end(), guid.begin(), guid.end());
  ref4.insert(ref4.end(), {42, 0});
  EXPECT_TRUE(Contains(package, ref3));
  EXPECT_TRUE(Contains(package, ref4));
}

TEST(FormBuilder, RefusesDescriptionsWithFaults) {
  struct Case {
    const char *Fault;
    std::function<void(FormSet &, Form &)> Describe;
  };
  // Each case has a single fault, so the exception can have no other cause. In the storage case,
  // two bytes at offset 15 end at 17, past the 16 of the varstore.
  const Case cases[] = {
      {"question id used twice",
       [](FormSet &, Form &f) {
         // The offsets differ, 0 and 1, so only the id clashes.
         f.CheckBox({.Id = 5, .VarStore = 1});
         f.CheckBox({.Id = 5, .VarStore = 1, .VarOffset = 1});
       }},
      {"storage past its varstore",
       [](FormSet &, Form &f) { f.Numeric({.Id = 6, .VarStore = 1, .VarOffset = 15}, NumericSize::U16, 0, 9, 1); }},
      {"undeclared varstore", [](FormSet &, Form &f) { f.CheckBox({.Id = 7, .VarStore = 9}); }},
      {"default outside the range",
       [](FormSet &, Form &f) {
         // The one-byte value fits the varstore; only the default of 10 lies outside 1 to 9.
         f.Numeric({.Id = 8, .VarStore = 1}, NumericSize::U8, 1, 9, 1, 0, {.StandardDefault = 10});
       }},
      {"link to a missing form",
       [](FormSet &s, Form &f) {
         f.Ref({.Id = 9}, 77);
         // The case passes whether the throw comes from Ref or from this call.
         s.Package();
       }},
      {"form id used twice", [](FormSet &s, Form &) { s.AddForm(1, 4); }},
  };
  for (const Case &c : cases) {
    // A fresh form set for each case, so ids from one cannot clash with the next. Form 1 is
    // already in it, which is why adding form 1 again is a fault.
    FormSet formSet = SmallFormSet();
    Form &form = formSet.AddForm(1, 4);
    EXPECT_THROW(c.Describe(formSet, form), std::invalid_argument) << c.Fault;
  }
}

TEST(StringTable, PackagesKeepPinnedIdsAcrossGapsPerLanguage) {
  forms::StringTable strings;
  strings.AddLanguage("de-DE", u"Deutsch");
  strings.Pin(300, u"Fan Control");
  strings.Pin(3, u"Boot");
  // Gets id 2, although 300 and 3 were pinned before: 1 holds the language's name and 2 is free.
  const EFI_STRING_ID automatic = strings.Add(u"Help text");
  strings.Translate(3, "de-DE", u"Start");
  EXPECT_EQ(automatic, 2);
  // The checks below still find four strings and the first text at 300, so the refused call must
  // leave the table as it was.
  EXPECT_THROW(strings.Pin(300, u"again"), std::invalid_argument);

  const Bytes english = strings.Package("en-US");
  const auto parsedEnglish = sim::ParseStringPackage(english);
  ASSERT_TRUE(parsedEnglish);
  EXPECT_EQ(parsedEnglish->Language, "en-US");
  EXPECT_EQ(parsedEnglish->LanguageName, 1);
  // The language name at 1, the added text at 2 and the pinned ones at 3 and 300. The ids in the
  // gap do not appear as strings.
  EXPECT_EQ(parsedEnglish->Strings.size(), 4u);
  EXPECT_EQ(parsedEnglish->Strings.at(300), u"Fan Control");
  EXPECT_EQ(parsedEnglish->Strings.at(2), u"Help text");
  EXPECT_FALSE(parsedEnglish->Strings.count(299));

  const auto parsedGerman = sim::ParseStringPackage(strings.Package("de-DE"));
  ASSERT_TRUE(parsedGerman);
  EXPECT_EQ(parsedGerman->Strings.at(1), u"Deutsch");
  EXPECT_EQ(parsedGerman->Strings.at(3), u"Start");
  EXPECT_EQ(parsedGerman->Strings.at(300), u"Fan Control");  // untranslated: the first language's
}

TEST(StringTable, PackageListEndsWithTheEndPackage) {
  forms::StringTable strings;
  FormSet formSet = SmallFormSet();
  formSet.AddForm(1, 4);
  const Bytes list = forms::PackageList(kFormSetGuid, {formSet.Package(), strings.Package("en-US")});
  // The length follows the 16-byte GUID, lowest byte first, and counts the whole list with its
  // header and end package.
  const UINT32 length = list[16] | list[17] << 8 | list[18] << 16 | list[19] << 24;
  EXPECT_EQ(length, list.size());
  EXPECT_THAT(Bytes(list.end() - 4, list.end()), ElementsAreArray({4, 0, 0, 0xDF}));
}

}  // namespace
