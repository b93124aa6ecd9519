// The option lists written for the priority questions of a driver's form:
// the visible options with the question's own position as the default and
// "Disabled" last, string ids kept across rebuilds, the devices of the
// current legacy group, and the languages in the engine's strings.
#include "engine/core/boot/priority_options.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/language_table.h"
#include "engine/core/order_markers.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/questions/question_options.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using forms::NumericSize;

constexpr UINT16 kPosition = 0x200;  // a one-of over a u16 of "BootOrder"
constexpr UINT8 kDefaultFlag = 0x10;
// Header 2, string id 2, flags 1, type 1 and value 2 bytes. The helpers below rely on this layout,
// with the string id at offset 2 and the flags at 4.
constexpr UINTN kOptionLength = 8;  // a ONE_OF_OPTION with a u16 value

// The defaulted comparison lets a whole list of offers be checked with one EXPECT_EQ, order
// included.
struct Offered {
  std::u16string Text;
  UINT64 Value;
  UINT8 Flags;
  bool operator==(const Offered &) const = default;
};

// Loads a form with a single question and keeps its ControlInfo in control_. A test points the
// engine's globals at its own lists, runs a builder on control_, and reads the result back with
// Offers or TextIn.
class PriorityOptions : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Boot"));
    const EFI_STRING_ID prompt = strings_.Add(u"Boot Option #%d");
    const EFI_STRING_ID help = strings_.Add(u"Sets the boot order");
    strings_.AddLanguage("fr-FR", u"Fran\u00e7ais");
    strings_.Translate(prompt, "fr-FR", u"Option de d\u00e9marrage n\u00b0%d");
    strings_.Translate(help, "fr-FR", u"R\u00e8gle l'ordre de d\u00e9marrage");
    // The single "Template" option is there to be replaced: no expected list below contains it.
    form.OneOf({.Prompt = prompt, .Help = help, .Id = kPosition, .VarStore = 1, .VarOffset = 0}, NumericSize::U16,
               {{strings_.Add(u"Template"), 0}});
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
    control_ = *Control(kPosition);
  }
  // The globals point at vectors local to the test body, which are gone by now, so they are
  // cleared before anything else runs. The option strings are kept across builds and would
  // otherwise carry over into the next test.
  void TearDown() override {
    gBootOptions = nullptr;
    gBootOptionCount = 0;
    gCurrentLegacyGroup = nullptr;
    gLanguages = nullptr;
    gLanguageCount = 0;
    FreePriorityOptionStrings();
    FormEngineTest::TearDown();
  }
  // Stores the address of the caller's elements, so the list has to outlive the builds and must
  // not grow meanwhile. The marker is set by hand because no boot option list is built here.
  void Options(std::vector<BootOption> &list) {
    gBootOptions = list.data();
    gBootOptionCount = list.size();
    gDisabledBootMarker = 0xFFFF;
  }
  // The option only points at the name, which is why callers pass literals. The default attribute
  // 1 means active; 1 | 8 makes a hidden option.
  static BootOption Option(UINT16 number, const char16_t *name, UINT32 attributes = 1) {
    BootOption option;
    option.Number = number;
    option.Name = const_cast<CHAR16 *>(reinterpret_cast<const CHAR16 *>(name));
    option.Attributes = attributes;
    return option;
  }
  // The engine's text of id in language, read without fallback.
  std::u16string TextIn(EFI_STRING_ID id, const char16_t *language) {
    // GetString takes the language as 8-bit characters, so the code is narrowed first. At most 15
    // characters are copied, which leaves the terminating zero in place.
    CHAR8 code[16] = {};
    for (size_t i = 0; language[i] != 0 && i + 1 < sizeof(code); ++i) code[i] = static_cast<CHAR8>(language[i]);
    CHAR16 text[128] = {};
    UINTN size = sizeof(text);
    if (gHiiString->GetString(gHiiString, code, gEngineHiiHandle, id, text, &size, nullptr) != EFI_SUCCESS)
      return u"<none>";
    return std::u16string(text);
  }
  std::u16string Text(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    // The returned string is a pool copy owned by the caller, so it is freed once its text is held
    // in the u16string.
    CHAR16 *text = GetHiiStringCopy(handle, id, u"en-US");
    if (text == nullptr) return u"<none>";
    std::u16string copy(text);
    FreePool(text);
    return copy;
  }
  // What the question offers now, with each option's flags.
  std::vector<Offered> Offers(EFI_HII_HANDLE handle) {
    // Ids and values come from the engine's own reader, the flags straight from the opcodes, so
    // both views of the rebuilt question have to agree on order and count.
    UINT16 *ids = nullptr;
    UINT64 *values = nullptr;
    UINT16 count = 0;
    EXPECT_EQ(GetQuestionOptions(control_, nullptr, &ids, &values, &count, nullptr, nullptr), EFI_SUCCESS);
    // The second byte of an IFR opcode holds its length in the low seven bits and the scope flag
    // in the top one. A byte of 0x94 would mean 0x14 bytes with an open scope, and the first
    // option follows right after them.
    const UINT8 *first = control_.Question() + (control_.Question()[1] & 0x7F);
    std::vector<Offered> offers;
    for (UINT16 i = 0; i < count; ++i)
      offers.push_back({Text(handle, ids[i]), values[i], first[i * kOptionLength + 4]});
    // Both arrays are pool memory handed over to the caller.
    FreePool(ids);
    FreePool(values);
    return offers;
  }
  // Counts options from 0 and expects one that exists. The id is put together from two bytes, low
  // byte first, as opcodes are packed and need not be aligned.
  EFI_STRING_ID TextIdOf(UINTN option) {
    const UINT8 *first = control_.Question() + (control_.Question()[1] & 0x7F);
    return static_cast<EFI_STRING_ID>(first[option * kOptionLength + 2] | first[option * kOptionLength + 3] << 8);
  }

  ControlInfo control_{};
};

TEST_F(PriorityOptions, VisibleOptionsThenDisabledWithThePositionsOptionTheDefault) {
  std::vector<BootOption> list = {Option(1, u"Alpha"), Option(2, u"Hidden", 1 | 8), Option(3, u"Gamma")};
  Options(list);
  // Position 2 counts the hidden option too: 0 is Alpha, 1 Hidden, 2 Gamma. Gamma thus gets the
  // default flag, 0x01 | 0x10 = 0x11, though it is only the second one offered.
  BuildBootPriorityOptions(control_, 2);
  const std::vector<Offered> expected = {
      {u"Alpha", 1, 0x01}, {u"Gamma", 3, 0x01 | kDefaultFlag}, {u"Disabled", 0xFFFF, 0x01}};
  EXPECT_EQ(Offers(control_.Handle()), expected);
  EXPECT_EQ(Text(control_.Handle(), control_.Help), u"Sets the boot order");
}

TEST_F(PriorityOptions, ARenamedOptionKeepsItsStringUnlessValuesChanged) {
  std::vector<BootOption> list = {Option(1, u"Alpha"), Option(3, u"Gamma")};
  Options(list);
  // With this at 0 a rebuild writes the new name into the string it already has, so the id stays;
  // at 1 the rebuild makes a new string.
  gValuesChanged = 0;
  BuildBootPriorityOptions(control_, 0);
  const EFI_STRING_ID first = TextIdOf(1);
  // Only the name changes; number and place stay, so a different id could not come from another
  // option.
  list[1].Name = const_cast<CHAR16 *>(reinterpret_cast<const CHAR16 *>(u"Gamma USB"));
  BuildBootPriorityOptions(control_, 0);
  EXPECT_EQ(TextIdOf(1), first) << "the same string, set again";
  EXPECT_EQ(Text(control_.Handle(), first), u"Gamma USB");

  gValuesChanged = 1;
  BuildBootPriorityOptions(control_, 0);
  EXPECT_NE(TextIdOf(1), first) << "a new string while values were changed";
  EXPECT_EQ(Text(control_.Handle(), TextIdOf(1)), u"Gamma USB");
  // TearDown does not reset this global, so the test does it.
  gValuesChanged = 0;
}

TEST_F(PriorityOptions, ALegacyGroupListsItsDevicesAtItsOwnPlaceOfTheOrder) {
  struct Case {
    const char *Name;
    std::vector<UINT16> Devices;
  };
  for (const Case &c : {Case{"two devices", {4, 9}}, Case{"no device", {}}}) {
    SCOPED_TRACE(c.Name);
    // The previous build changed control_, so each case starts from the question as the form
    // engine holds it.
    control_ = *Control(kPosition);
    std::vector<LegacyDevice> devices(c.Devices.size());
    for (size_t i = 0; i < devices.size(); ++i) {
      // The index becomes the option's value, so the offers carry 4 and 9, not the places 0 and 1
      // in the array.
      devices[i].BbsIndex = c.Devices[i];
      devices[i].Name[0] = u'D';
      // Gives "D4" and "D9"; one character is enough only for indexes up to 9.
      devices[i].Name[1] = static_cast<CHAR16>(u'0' + c.Devices[i]);
    }
    BootOption group = Option(7, u"HDD");
    // The group's type takes 4 bytes and its length 2, so with the group at 20 the device entries
    // begin at 26. The question's own offset is 0 and adds nothing.
    group.GroupOffset = 20;
    group.DeviceCount = static_cast<UINT16>(devices.size());
    group.Devices = devices.data();
    gCurrentLegacyGroup = &group;
    // Position 1 makes the second device the default. In the case without devices nothing is
    // flagged, and "Disabled" is the sole offer.
    BuildLegacyGroupOptions(control_, 1);
    std::vector<Offered> expected;
    for (size_t i = 0; i < c.Devices.size(); ++i)
      expected.push_back({u"D" + std::u16string(1, char16_t(u'0' + c.Devices[i])), c.Devices[i],
                          static_cast<UINT8>(i == 1 ? 0x01 | kDefaultFlag : 0x01)});
    expected.push_back({u"Disabled", 0xFFFF, 0x01});
    EXPECT_EQ(Offers(control_.Handle()), expected);
    // The question's own offset, after the group's type and length.
    EXPECT_EQ(GetQuestionVarOffset(control_), 20 + 6);
  }
}

TEST_F(PriorityOptions, TheLanguageQuestionListsTheLanguagesInTheEnginesStrings) {
  std::vector<LanguageEntry> languages(2);
  languages[0].DisplayName = const_cast<CHAR16 *>(reinterpret_cast<const CHAR16 *>(u"English"));
  languages[1].DisplayName = const_cast<CHAR16 *>(reinterpret_cast<const CHAR16 *>(u"Français"));
  gLanguages = languages.data();
  gLanguageCount = languages.size();
  FillLanguageQuestionOptions(control_);
  // The control has moved to the engine's strings, so its prompt, help and option ids are valid
  // with that handle and are read through it below.
  EXPECT_EQ(control_.Handle(), gEngineHiiHandle);
  // The values are indexes into gLanguages, and no option gets the default flag.
  const std::vector<Offered> expected = {{u"English", 0, 0x01}, {u"Français", 1, 0x01}};
  EXPECT_EQ(Offers(gEngineHiiHandle), expected);
  EXPECT_EQ(Text(gEngineHiiHandle, control_.Prompt), u"Boot Option #%d");
  EXPECT_EQ(Text(gEngineHiiHandle, control_.Help), u"Sets the boot order");
}

// The question's prompt and help move into the engine's strings in every
// language the formset has, not only in the one in force when setup opened.
TEST_F(PriorityOptions, TheLanguageQuestionKeepsItsTextInEachLanguage) {
  // The engine's strings need both languages before the options are filled, so that the French
  // texts have a place to go.
  gEngineHiiHandle = hii_packages::Register(
      BS(), hii_packages::SmallList({{"en-US", {{5, u"Enabled"}}}, {"fr-FR", {{5, u"Activ\u00e9"}}}}, 0x7D));
  std::vector<LanguageEntry> languages(1);
  languages[0].DisplayName = const_cast<CHAR16 *>(reinterpret_cast<const CHAR16 *>(u"English"));
  gLanguages = languages.data();
  gLanguageCount = languages.size();
  FillLanguageQuestionOptions(control_);
  // Read with TextIn, since a fallback to another language would hide a missing translation.
  EXPECT_EQ(TextIn(control_.Prompt, u"en-US"), u"Boot Option #%d");
  EXPECT_EQ(TextIn(control_.Help, u"en-US"), u"Sets the boot order");
  EXPECT_EQ(TextIn(control_.Prompt, u"fr-FR"), u"Option de d\u00e9marrage n\u00b0%d");
  EXPECT_EQ(TextIn(control_.Help, u"fr-FR"), u"R\u00e8gle l'ordre de d\u00e9marrage");
}

// The board's language question is one byte wide: it offers every
// language all the same.
class OneByteLanguageQuestion : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    // NumericSize::U8 is what sets this form apart from the one above: the question starts out
    // with one-byte values.
    form.OneOf({.Prompt = strings_.Add(u"Language"), .Id = kPosition, .VarStore = 1, .VarOffset = 0}, NumericSize::U8,
               {{strings_.Add(u"English"), 0}});
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
    control_ = *Control(kPosition);
  }
  // The language list belongs to the test body, so the pointer to it must not stay behind.
  void TearDown() override {
    gLanguages = nullptr;
    gLanguageCount = 0;
    FormEngineTest::TearDown();
  }
  ControlInfo control_{};
};

TEST_F(OneByteLanguageQuestion, OffersEveryLanguage) {
  std::vector<LanguageEntry> languages(3);
  const char16_t *names[] = {u"English", u"Fran\u00e7ais", u"Deutsch"};
  for (size_t i = 0; i < languages.size(); ++i)
    // NOLINTNEXTLINE(clang-analyzer-core.uninitialized.Assign): three names for three entries
    languages[i].DisplayName = const_cast<CHAR16 *>(reinterpret_cast<const CHAR16 *>(names[i]));
  gLanguages = languages.data();
  gLanguageCount = languages.size();
  FillLanguageQuestionOptions(control_);
  UINT16 *ids = nullptr;
  UINT64 *values = nullptr;
  UINT16 count = 0;
  // An ASSERT, because the lines below read through both pointers and must not run when the call
  // failed.
  ASSERT_EQ(GetQuestionOptions(control_, nullptr, &ids, &values, &count, nullptr, nullptr), EFI_SUCCESS);
  // Copied before the pool memory is freed, so that the comparison does not read released memory.
  std::vector<UINT64> offered(values, values + count);
  FreePool(ids);
  FreePool(values);
  EXPECT_EQ(offered, (std::vector<UINT64>{0, 1, 2}));
}

}  // namespace
