/*
 * Builds the board's whole setup formset in memory: the string texts, the variable stores and
 * every page with its questions, links and conditions. DescribeBoardForms runs one Describer,
 * whose Describe first pins the strings that need fixed ids, then declares the stores, then calls
 * one method after another to add the pages. The page methods share a text cache and a running
 * question counter, so the order of calls decides which string and question ids are given out.
 * Questions refer to stores by id and byte offset, and conditions refer to questions by id, so an
 * id has to be known before a condition can test it. Lists known only while setup runs are
 * described as hidden selector questions plus rows that test them.
 */
#include "reference_board/setup_forms/board_forms.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "reference_board/setup_forms/setup_layout.h"

namespace board::setup_forms {
namespace {

using forms::Expr;
using forms::Form;
using forms::NumericSize;
using forms::Option;
using forms::Question;
namespace qf = forms::question_flags;
namespace of = forms::option_flags;

// Prompts that other parts of the firmware find by their string id: the
// default favourites and the rows that show a live hardware readout.
namespace pinned {
constexpr EFI_STRING_ID kCpuFanControl = 36;
constexpr EFI_STRING_ID kCpuFanMode = 38;
constexpr EFI_STRING_ID kSvm = 194;
constexpr EFI_STRING_ID kSetupEntryMode = 478;
constexpr EFI_STRING_ID kChassisFan1Control = 846;
constexpr EFI_STRING_ID kChassisFan1Mode = 1403;
constexpr EFI_STRING_ID kPumpFanControl = 1659;
constexpr EFI_STRING_ID kPageTransitions = 2858;
}  // namespace pinned

// Goes through std::to_string and widens the digits one by one, which is enough because they are
// plain ASCII: 12 becomes u"12".
std::u16string Decimal(UINT64 value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Id serves twice, so it must be unique among the readout rows and stay below 0x1000, where NextId
// starts counting. The highest one used here is 1236, or 0x4D4.
struct ReadoutRow {
  EFI_STRING_ID Id;  // prompt and question id
  const char16_t *Prompt;
  const char16_t *Help;
};

// The order of the rows is the storage layout: DramTiming gives each row one byte from
// overclock::kTimings on, so tRP, the fourth row, lies at kTimings + 3. Inserting or moving a row
// makes the later bytes mean another timing; add new rows at the end.
constexpr ReadoutRow kTimingRows[] = {
    {1046, u"CAS# Latency (tCL)",
     u"Cycles between a read command and the first data. Auto follows the module's profile."},
    {1048, u"RAS# to CAS# Read Delay (tRCDRD)", u"Cycles between opening a row and reading from it."},
    {1050, u"RAS# to CAS# Write Delay (tRCDWR)", u"Cycles between opening a row and writing to it."},
    {1052, u"Row Precharge Time (tRP)", u"Cycles needed to close a row before another one opens."},
    {1054, u"RAS# Active Time (tRAS)", u"Least number of cycles a row stays open."},
    {1133, u"Row to Row Delay, Short (tRRDS)", u"Cycles between opening rows in different bank groups."},
    {1139, u"Row to Row Delay, Long (tRRDL)", u"Cycles between opening rows in the same bank group."},
    {1230, u"Row Cycle Time (tRC)", u"Cycles from opening a row to opening another one in the same bank."},
    {1232, u"Write Recovery Time (tWR)", u"Cycles after a write before the row may close."},
    {1236, u"Four Activate Window (tFAW)", u"Window in which at most four rows may open."},
};

// Position, not Id, decides the byte here too: DRAM Voltage is the third row and lies at
// overclock::kVoltages + 2, although its id is the largest.
constexpr ReadoutRow kVoltageRows[] = {
    {860, u"CPU Core Voltage", u"Voltage of the processor cores. Auto lets the processor ask for what it needs."},
    {872, u"CPU SoC Voltage", u"Voltage of the memory controller and the fabric inside the processor."},
    {1010, u"DRAM Voltage", u"Voltage of the memory modules. Profiles above 3200 MT/s usually need more than 1.20 V."},
    {880, u"DRAM Activation Voltage (VPP)", u"Word-line voltage of the memory modules."},
    {904, u"Chipset 1.05V Voltage", u"Core voltage of the chipset."},
    {910, u"CPU PHY Voltage (VDDP)", u"Voltage of the processor's memory interface."},
};

// The texts of one row of kMenuActionRows, joined to it by Code. The row brings the string ids,
// this entry the words.
struct MenuActionText {
  UINT16 Code;
  const char16_t *Prompt;
  const char16_t *Help;
};

// The order is free, because Describe looks up each row by Code. The order on the page comes from
// kMenuActionRows.
constexpr MenuActionText kMenuActionTexts[] = {
    {menu_action::kSaveAndExit, u"Save Changes and Exit", u"Save every change and restart the system."},
    {menu_action::kExitWithoutSaving, u"Discard Changes and Exit", u"Leave setup and keep the settings as they were."},
    {menu_action::kSaveValues, u"Save Changes", u"Save every change and stay in setup."},
    {menu_action::kLoadPreviousValues, u"Discard Changes", u"Undo the changes made since setup started."},
    {menu_action::kSaveUserDefaults, u"Save as User Defaults", u"Keep the current settings as your own defaults."},
    {menu_action::kRestoreUserDefaults, u"Restore User Defaults", u"Load the settings you kept as your defaults."},
    {menu_action::kFlashTool, u"Lumo Flash 3",
     u"Update the BIOS from a file on a storage device or over the Internet."},
    {menu_action::kSecureErase, u"SSD Secure Erase",
     u"Erase every cell of an SSD, which returns it to its factory state."},
};
// Equal counts, together with the lookup in Describe that throws on an unknown code, leave no row
// without its texts, provided no code occurs twice.
static_assert(std::size(kMenuActionTexts) == std::size(kMenuActionRows));

// One fan header. Name is the start of each prompt that has no fixed id; the row's index is the
// number of its record in the fan store.
struct FanRow {
  const char16_t *Name;
  EFI_STRING_ID ControlPrompt;  // 0: given out
  // 0 has the same meaning as for ControlPrompt; the two are independent, as the pump fan shows
  // with one fixed and one given out.
  EFI_STRING_ID ModePrompt;
};

// Monitor reads this table from the top and gives row n the record at n * fans::kRecordSize, so
// reordering the rows would attach saved settings to other fans.
constexpr FanRow kFanRows[] = {
    {u"CPU Fan 1", pinned::kCpuFanControl, pinned::kCpuFanMode},
    {u"Chassis Fan 1", pinned::kChassisFan1Control, pinned::kChassisFan1Mode},
    {u"Chassis Fan 2", 0, 0},
    {u"Chassis Fan 3", 0, 0},
    {u"Pump Fan", pinned::kPumpFanControl, 0},
};
// Ties the table to the number of fan records, so a fan added on one side alone stops the build.
static_assert(std::size(kFanRows) == fans::kCount);

// Entries of two bytes each that an order variable has room for in its store: 2 * 32 makes 64
// bytes.
constexpr UINT16 kMaxOrderEntries = 32;
// A CHECKBOX whose scope holds a GUID opcode of this GUID shows as a switch.
constexpr EFI_GUID kSwitchCheckBoxGuid = {0x7FDE1BF0, 0xD936, 0x4E50, {0xAE, 0xF6, 0x56, 0xA1, 0x6D, 0x46, 0x1C, 0xB6}};
// The language sizes are in bytes, as VarStoreEfi takes them for the two language variables.
constexpr UINT16 kLanguageCodesSize = 64;
constexpr UINT16 kLanguageSize = 8;

// Holds what the pages share while one formset is built: the string table, the text cache and the
// next free question id. An object is meant for a single Describe, since neither the cache nor the
// counter is ever reset.
class Describer {
 public:
  // Keeps a reference, not a copy, so the caller's table must outlive the object.
  explicit Describer(forms::StringTable &strings) : strings_(strings) {}

  forms::FormSet Describe();

 private:
  // Gives equal texts one string id: "Disabled" is added to the table once, however many questions
  // offer it. The map compares contents, not pointers, so a text built at run time matches a
  // literal. Pinned texts do not enter the cache; use their fixed id instead of passing the text
  // here.
  EFI_STRING_ID S(const char16_t *text) {
    const auto known = cache_.find(text);
    if (known != cache_.end()) return known->second;
    return cache_[text] = strings_.Add(text);
  }
  // Ids follow the order of calls, so a question inserted in the middle shifts the id of each
  // later one that is numbered here.
  EFI_QUESTION_ID NextId() { return nextQuestion_++; }
  // Each call uses up a question id. A question that a condition must test is therefore built once
  // and kept in a variable, as with ratio in OcTweaker; a second call would describe a different
  // question.
  Question Setting(EFI_STRING_ID prompt, const char16_t *help, EFI_VARSTORE_ID store, UINT16 offset, UINT8 flags = 0) {
    return {.Prompt = prompt, .Help = S(help), .Id = NextId(), .VarStore = store, .VarOffset = offset, .Flags = flags};
  }
  // Shorthand for the common case, a setting in the Setup store whose prompt has no fixed id.
  Question Setup(const char16_t *prompt, const char16_t *help, UINT16 offset, UINT8 flags = 0) {
    return Setting(S(prompt), help, store::kSetup, offset, flags);
  }
  // A two-way one-of, default first unless said otherwise.
  std::vector<Option> Switch(UINT64 standard, UINT64 manufacturing) {
    // The stored byte is 0 for Disabled and 1 for Enabled. Switch(1, 0) marks Enabled as the
    // standard default and Disabled as the manufacturing one.
    return {{S(u"Disabled"), 0, Defaults(0, standard, manufacturing)},
            {S(u"Enabled"), 1, Defaults(1, standard, manufacturing)}};
  }
  // Works out the default flags of one option. With standard 1 and manufacturing 0, value 1 gets
  // kDefault and value 0 gets kDefaultMfg; with both at 1, value 1 gets both flags and value 0
  // none.
  static UINT8 Defaults(UINT64 value, UINT64 standard, UINT64 manufacturing) {
    return (value == standard ? of::kDefault : 0) | (value == manufacturing ? of::kDefaultMfg : 0);
  }
  // The stored value of an option is its position in the list, counted from 0, so reordering texts
  // or inserting one changes what saved values mean. The two defaults are positions as well; one
  // past the end of the list would leave no option marked.
  std::vector<Option> Choices(std::initializer_list<const char16_t *> texts, UINT64 standard, UINT64 manufacturing) {
    std::vector<Option> options;
    UINT64 value = 0;
    for (const char16_t *text : texts) {
      // With defaults 0 and 1, the first text becomes the standard default and the second the
      // manufacturing default, as for the DRAM frequency.
      options.push_back({S(text), value, Defaults(value, standard, manufacturing)});
      ++value;
    }
    return options;
  }
  // A link is a question too and takes an id of its own, though it has no store. The target may be
  // a page that is added later, since it is named by form id alone.
  void Link(Form &form, EFI_FORM_ID target, const char16_t *prompt, const char16_t *help) {
    form.Ref({.Prompt = S(prompt), .Help = S(help), .Id = NextId()}, target);
  }
  // A question that is never shown and holds the first u16 of one of the
  // engine's variables, for special rows to test: its variable's GUID
  // names the list, its value counts the entries.
  EFI_QUESTION_ID Selector(Form &form, EFI_VARSTORE_ID store, const char16_t *prompt) {
    // Kept in a variable because the id is needed twice, in the numeric and as the result. Callers
    // pass that id on to the conditions of the rows that belong to the list.
    const Question q = Setting(S(prompt), u"Kept by the setup.", store, 0, forms::question_flags::kReadOnly);
    // Suppressing with a condition that is always true hides the question but leaves it in the
    // form, so other conditions can still refer to its id.
    form.SuppressIf(Expr::True(), [&] { form.Numeric(q, NumericSize::U16, 0, 0xFFFF, 1); });
    return q.Id;
  }
  // A one-of template: one copy per entry of the list, each storing into
  // its entry's u16 of the order; the options come from the running system.
  void OrderTemplate(Form &form, EFI_QUESTION_ID selector, EFI_VARSTORE_ID order, const char16_t *prompt,
                     const char16_t *help) {
    // The condition is what ties the row to its list: it names the selector, and kTemplateValue
    // marks it as the template. The one option given here, Disabled with value 0, carries no
    // default flag.
    form.SuppressIf(Expr::IdEquals(selector, kTemplateValue), [&] {
      form.OneOf(Setting(S(prompt), help, order, 0), NumericSize::U16, {{S(u"Disabled"), 0, 0}});
    });
  }
  // A link row that stands for entry value of a list (a template when value
  // is kTemplateValue); its text comes from the list while setup runs.
  void SpecialLink(Form &form, EFI_QUESTION_ID selector, UINT16 value, const char16_t *prompt, const char16_t *help) {
    // The target is the form the row stands on, so the row needs no page of its own. A row that
    // must open another page wraps Link itself, as DriverHealth does.
    form.SuppressIf(Expr::IdEquals(selector, value), [&] { Link(form, form.Id(), prompt, help); });
  }

  // Each of these methods adds its own page to set, and DriverHealth adds two. They are called
  // from Describe only, after the strings are pinned and the stores declared.
  void Root(forms::FormSet &set);
  void Favourites(forms::FormSet &set);
  void Main(forms::FormSet &set);
  void OcTweaker(forms::FormSet &set);
  void DramTiming(forms::FormSet &set);
  void Voltage(forms::FormSet &set);
  void Advanced(forms::FormSet &set);
  void DriverHealth(forms::FormSet &set);
  void SecureBootKeys(forms::FormSet &set);
  void Cpu(forms::FormSet &set);
  void Storage(forms::FormSet &set);
  void Onboard(forms::FormSet &set);
  void Acpi(forms::FormSet &set);
  void Usb(forms::FormSet &set);
  void Network(forms::FormSet &set);
  void Slots(forms::FormSet &set);
  void Tool(forms::FormSet &set);
  void Monitor(forms::FormSet &set);
  void Security(forms::FormSet &set);
  void Boot(forms::FormSet &set);
  void Engineering(forms::FormSet &set);

  // Owned by the caller; the finished formset holds ids from this table, not texts.
  forms::StringTable &strings_;
  // Filled by S alone.
  std::map<std::u16string, EFI_STRING_ID> cache_;
  // Starts above the fixed question ids of the readout rows, which end at 1236 (0x4D4), so the two
  // ranges do not meet.
  EFI_QUESTION_ID nextQuestion_ = 0x1000;
  // This id and the three below are 0 until their page method builds the question. Assign each one
  // before writing a condition that uses it, or the condition would test question 0.
  EFI_QUESTION_ID sataMode_ = 0;
  EFI_QUESTION_ID deepSleep_ = 0;
  EFI_QUESTION_ID rtcAlarm_ = 0;
  EFI_QUESTION_ID networkStack_ = 0;
};

// Builds the set in a fixed order: pinned strings, formset, stores, pages. Throws
// std::invalid_argument when a menu action text has no row, in which case no set is returned.
forms::FormSet Describer::Describe() {
  // Pinning comes before the first call of S, so the fixed ids are claimed before this class asks
  // the table for ids of its own choosing. Keep new pins in this block.
  strings_.Pin(pinned::kCpuFanControl, u"CPU Fan 1 Control");
  strings_.Pin(pinned::kCpuFanMode, u"CPU Fan 1 Mode");
  strings_.Pin(pinned::kSvm, u"SVM Mode");
  strings_.Pin(pinned::kSetupEntryMode, u"Setup Entry Mode");
  strings_.Pin(pinned::kChassisFan1Control, u"Chassis Fan 1 Control");
  strings_.Pin(pinned::kChassisFan1Mode, u"Chassis Fan 1 Mode");
  strings_.Pin(pinned::kPumpFanControl, u"Pump Fan Control");
  strings_.Pin(pinned::kPageTransitions, u"Disable Page Transitions");
  // Both ids get the same words. Through S the equal texts would share one id; pinned, the
  // processor and the memory row keep separate strings that can be changed one at a time.
  strings_.Pin(detected::kProcessorType, u"Detected at start-up");
  strings_.Pin(detected::kTotalMemory, u"Detected at start-up");
  for (const MenuActionText &text : kMenuActionTexts) {
    // Finds the row by its code, which is why the two tables may be ordered differently.
    const auto row = std::find_if(std::begin(kMenuActionRows), std::end(kMenuActionRows),
                                  [&](const MenuActionRow &r) { return r.Code == text.Code; });
    // Checked before row is used, because the end of the table must not be dereferenced.
    if (row == std::end(kMenuActionRows)) throw std::invalid_argument("a menu action text without its row");
    // The ids belong to the row, so Tool can use row.Prompt and row.Help directly without looking
    // up a text.
    strings_.Pin(row->Prompt, text.Prompt);
    strings_.Pin(row->Help, text.Help);
  }
  // Only the prompts have fixed ids; the help texts go through S when the timing and voltage pages
  // are built.
  for (const ReadoutRow &row : kTimingRows) strings_.Pin(row.Id, row.Prompt);
  for (const ReadoutRow &row : kVoltageRows) strings_.Pin(row.Id, row.Prompt);

  forms::FormSet set({.Guid = kFormSetGuid,
                      .Title = S(u"Setup"),
                      .Help = S(u"Settings of the board"),
                      .Class = kFormSetClass,
                      .SubClass = kFormSetSubClass});
  // Names the two sets of defaults that the option flags refer to: kDefault belongs to the
  // optimized set, kDefaultMfg to the fail-safe one. Wherever a question gives two different
  // defaults, the second is the fail-safe value.
  set.DefaultStoreName(forms::DefaultStore::Standard, S(u"Optimized Defaults"));
  set.DefaultStoreName(forms::DefaultStore::Manufacturing, S(u"Fail-Safe Defaults"));
  // Setup, Zephy and ZephyConfig share one GUID and differ by name alone, so both parts are needed
  // to find the right variable.
  set.VarStore(store::kSetup, kSetupGuid, "Setup", kSetupSize);
  set.VarStore(store::kFans, kSetupGuid, "Zephy", kFansSize);
  set.VarStore(store::kFanCurves, kSetupGuid, "ZephyConfig", kFanCurvesSize);
  set.VarStore(store::kOverclock, kOverclockGuid, "VARSTORE_OCMR_SETTINGS_NAME", kOverclockSize);
  // Without the non-volatile attribute a variable is gone after a reset, which suits counts and
  // lists that are found anew at each start. Without runtime access the operating system does not
  // see them.
  constexpr UINT32 kVolatile = EFI_VARIABLE_BOOTSERVICE_ACCESS;
  // Survives a reset and stays visible to the operating system. These are the attributes the UEFI
  // specification gives BootOrder, DriverOrder and PlatformLang, and SetVariable refuses to write
  // an existing variable with different ones.
  constexpr UINT32 kStored = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
  // Two bytes are just what Selector reads: one u16 at offset 0.
  set.VarStoreEfi(store::kBootOptionCount, kBootManagerGuid, "BootManager", kVolatile, 2);
  set.VarStoreEfi(store::kBootNowCount, kBootNowCountGuid, "BootNowCount", kVolatile, 2);
  // BootOrder is an array of u16 option numbers, hence two bytes per entry.
  set.VarStoreEfi(store::kBootOrder, kGlobalVariableGuid, "BootOrder", kStored, 2 * kMaxOrderEntries);
  set.VarStoreEfi(store::kLegacyGroupDevices, kLegacyOrderGuid, "LegacyGroupDevices", kVolatile, 2);
  set.VarStoreEfi(store::kLegacyDevOrder, kLegacyOrderGuid, "LegacyDevOrder", kStored, 2 * kMaxOrderEntries);
  // This variable has eight bytes, of which Selector reads the first two.
  set.VarStoreEfi(store::kDynamicPageCount, kDynamicPageCountGuid, "DynamicPageCount", kVolatile, 8);
  set.VarStoreEfi(store::kLanguageCodes, kGlobalVariableGuid, "PlatformLangCodes", kVolatile, kLanguageCodesSize);
  set.VarStoreEfi(store::kLanguage, kGlobalVariableGuid, "PlatformLang", kStored, kLanguageSize);
  set.VarStoreEfi(store::kMenuActions, kMenuActionsGuid, "MenuActions", kVolatile, 2);
  set.VarStoreEfi(store::kDriverOptionCount, kDriverManagerGuid, "DriverManager", kVolatile, 2);
  set.VarStoreEfi(store::kDriverOrder, kGlobalVariableGuid, "DriverOrder", kStored, 2 * kMaxOrderEntries);
  set.VarStoreEfi(store::kEngineSetup, kEngineSetupGuid, "QorQvtSetup", kStored, engine_setup::kSize);
  set.VarStoreEfi(store::kDriverHealthDriverCount, kDriverHealthDriverCountGuid, "DrvHealthDrvCnt", kVolatile, 8);
  set.VarStoreEfi(store::kDriverHealthControllerCount, kDriverHealthControllerCountGuid, "DrvHealthCtrlCnt", kVolatile,
                  8);
  // The key module publishes this variable as four u16 counts with boot-service access alone,
  // which is what kVolatile describes. Name, GUID, attributes and layout have to agree with that
  // module, or the key page finds no counts or the wrong ones.
  set.VarStoreEfi(store::kSecureKeyCount, kSecureKeyCountGuid, "SecureKeyCount", kVolatile, secure_key_count::kSize);

  // The order of these calls fixes the numbering of the questions. A page added at the end leaves
  // the existing question ids as they are; one added in between shifts those of the pages after
  // it.
  Root(set);
  Favourites(set);
  Main(set);
  OcTweaker(set);
  DramTiming(set);
  Voltage(set);
  Advanced(set);
  Cpu(set);
  Storage(set);
  Onboard(set);
  Acpi(set);
  Usb(set);
  Network(set);
  Slots(set);
  Tool(set);
  Monitor(set);
  Security(set);
  Boot(set);
  Engineering(set);
  DriverHealth(set);
  SecureBootKeys(set);
  return set;
}

// The entry page, which holds links and no settings. Its targets are form ids, so it can come
// first although none of the pages exists yet.
void Describer::Root(forms::FormSet &set) {
  Form &f = set.AddForm(form::kRoot, S(u"Setup"));
  Link(f, form::kPinlist, u"My Favorite", u"The settings you pinned, on one page.");
  Link(f, form::kMain, u"Main", u"Firmware, processor and memory of this system, and its date and time.");
  Link(f, form::kOcTweaker, u"OC Tweaker", u"Processor and memory clocks, timings and voltages.");
  Link(f, form::kAdvanced, u"Advanced", u"Processor, storage, onboard devices, power and USB.");
  Link(f, form::kTool, u"Tool", u"Firmware update and settings profiles.");
  Link(f, form::kHardwareMonitor, u"H/W Monitor", u"Temperatures, fan speeds and voltages, and the fan controls.");
  Link(f, form::kSecurity, u"Security", u"Passwords, the TPM and secure boot.");
  Link(f, form::kBoot, u"Boot", u"Boot order, fast boot and the boot screen.");
}

// Nothing but the page and its hint is described here; no question of another page is repeated on
// it.
void Describer::Favourites(forms::FormSet &set) {
  Form &f = set.AddForm(form::kPinlist, S(u"My Favorite"));
  f.Subtitle(S(u"Pin a setting with its star to show it here."));
}

// Shows what the system is made of, and holds the clock and the language choice.
void Describer::Main(forms::FormSet &set) {
  Form &f = set.AddForm(form::kMain, S(u"Main"));
  f.Subtitle(S(u"System Overview"));
  // The third argument is the text shown as the value, here a fixed string that has to be changed
  // by hand with the version.
  f.Text(S(u"Firmware Version"), S(u"Version of the board's firmware."), S(u"1.00"));
  // The value is a pinned string id rather than a text, so the row shows whatever that string
  // holds at the time.
  f.Text(S(u"Processor Type"), S(u"The processor found in the socket."), detected::kProcessorType);
  f.Text(S(u"Total Memory"), S(u"Memory found in all slots."), detected::kTotalMemory);
  // No store is named: the storage-time flag makes the browser read and set the real-time clock
  // itself.
  f.Date({.Prompt = S(u"System Date"), .Help = S(u"Month, day and year of the real-time clock."), .Id = NextId()},
         forms::date_time_flags::kStorageTime);
  // The refresh interval is in seconds, so the shown time is read again every second.
  f.Time(
      {.Prompt = S(u"System Time"), .Help = S(u"Hours, minutes and seconds of the real-time clock."), .Id = NextId()},
      forms::date_time_flags::kStorageTime, {.RefreshInterval = 1});
  // PlatformLangCodes holds text, so this selector's value is the first two characters of the list
  // and not a count: a list starting with "en" reads as 0x6E65.
  const EFI_QUESTION_ID languages = Selector(f, store::kLanguageCodes, u"Language Codes");
  f.SuppressIf(Expr::IdEquals(languages, kTemplateValue), [&] {
    f.OneOf(Setting(S(u"Language"), u"Language of the setup's texts.", store::kLanguage, 0), NumericSize::U8,
            {{S(u"English"), 0, 0}});
  });
}

// The performance mode lives in the Setup store, the other settings of this page in the
// overclocking store, so the same offset can occur in both without a clash.
void Describer::OcTweaker(forms::FormSet &set) {
  Form &f = set.AddForm(form::kOcTweaker, S(u"OC Tweaker"));
  // Normal, at position 1, is the default in both sets.
  f.OneOf(Setup(u"Performance Mode", u"One-click performance profile. Customized means settings were changed by hand.",
                setup::kPerformanceMode),
          NumericSize::U8, Choices({u"Power Saving", u"Normal", u"KELM Optimal", u"Customized"}, 1, 1));
  // Kept in a variable because the frequency below depends on this question's id.
  const Question ratio = Setting(S(u"CPU Frequency and Voltage Change"),
                                 u"Auto keeps the processor's own boost; Manual sets a fixed frequency.",
                                 store::kOverclock, overclock::kCpuRatioMode);
  f.OneOf(ratio, NumericSize::U8, Choices({u"Auto", u"Manual"}, 0, 0));
  // Value 0 is Auto, so the frequency shows up only after Manual is chosen.
  f.SuppressIf(Expr::IdEquals(ratio.Id, 0), [&] {
    // Stored in MHz as a u16. The default has to lie on a step of the range: 3600 is 800 + 112 *
    // 25.
    f.Numeric(Setting(S(u"CPU Frequency (MHz)"), u"Frequency of all cores, from 800 to 6000 MHz in steps of 25.",
                      store::kOverclock, overclock::kCpuFrequency),
              NumericSize::U16, 800, 6000, 25, forms::numeric_flags::kDisplayUnsignedDecimal,
              {.StandardDefault = 3600, .ManufacturingDefault = 3600});
  });
  // The stored byte is a position, not a data rate: 5 means DDR4-3200. The optimized default is
  // Auto, the fail-safe one DDR4-2133, the slowest rate offered.
  f.OneOf(Setting(S(u"DRAM Frequency"), u"Data rate of the memory. Auto uses the modules' standard rate.",
                  store::kOverclock, overclock::kDramFrequency),
          NumericSize::U8,
          Choices({u"Auto", u"DDR4-2133", u"DDR4-2400", u"DDR4-2666", u"DDR4-2933", u"DDR4-3200", u"DDR4-3600"}, 0, 1));
  f.OneOf(Setting(S(u"DRAM Profile"), u"Load the modules' overclocking profile.", store::kOverclock,
                  overclock::kDramProfile),
          NumericSize::U8, Choices({u"Auto", u"Profile 1"}, 0, 0));
  f.OneOf(Setting(S(u"Eco Mode"), u"Limit the processor's power to that of the next lower class.", store::kOverclock,
                  overclock::kEcoMode),
          NumericSize::U8, Switch(0, 0));
  Link(f, form::kDramTiming, u"DRAM Timing Configuration", u"Timings of the memory controller.");
  Link(f, form::kVoltage, u"Voltage Configuration", u"Voltages of processor, memory and chipset.");
}

// Gives the timing rows one shared list of choices. Prompt and question id both come from the
// table, so this page takes nothing from NextId.
void Describer::DramTiming(forms::FormSet &set) {
  Form &f = set.AddForm(form::kDramTiming, S(u"DRAM Timing Configuration"));
  f.Subtitle(S(u"Primary Timings"));
  // 0 can stand for Auto because the real cycle counts start at 8.
  std::vector<Option> cycles = {{S(u"Auto"), 0, of::kDefault | of::kDefaultMfg}};
  // Adds 17 options, 8, 10 and so on up to 40. Unlike with Choices, the stored value is the cycle
  // count itself, so 16 cycles is saved as 16.
  for (UINT64 value = 8; value <= 40; value += 2) cycles.push_back({S(Decimal(value).c_str()), value, 0});
  // Moves on by one byte per row, which matches the U8 size of the questions; a wider size would
  // make neighbouring rows overlap.
  UINT16 offset = overclock::kTimings;
  for (const ReadoutRow &row : kTimingRows)
    f.OneOf({.Prompt = row.Id, .Help = S(row.Help), .Id = row.Id, .VarStore = store::kOverclock, .VarOffset = offset++},
            NumericSize::U8, cycles);
}

// Works like DramTiming, with a list of voltage offsets in place of cycle counts.
void Describer::Voltage(forms::FormSet &set) {
  Form &f = set.AddForm(form::kVoltage, S(u"Voltage Configuration"));
  // The values are codes, not signed steps: 1 to 4 are +25 to +100 mV, while 5 and 6 are -25 and
  // -50 mV. Whatever applies the setting has to translate them.
  const std::vector<Option> steps = {{S(u"Auto"), 0, of::kDefault | of::kDefaultMfg},
                                     {S(u"+25 mV"), 1, 0},
                                     {S(u"+50 mV"), 2, 0},
                                     {S(u"+75 mV"), 3, 0},
                                     {S(u"+100 mV"), 4, 0},
                                     {S(u"-25 mV"), 5, 0},
                                     {S(u"-50 mV"), 6, 0}};
  // One byte per row in table order, counted separately from the timings.
  UINT16 offset = overclock::kVoltages;
  for (const ReadoutRow &row : kVoltageRows)
    f.OneOf({.Prompt = row.Id, .Help = S(row.Help), .Id = row.Id, .VarStore = store::kOverclock, .VarOffset = offset++},
            NumericSize::U8, steps);
}

// Mostly links to the device pages, plus settings of the setup itself. Driver Health is linked
// here although Describe adds that page near the end.
void Describer::Advanced(forms::FormSet &set) {
  Form &f = set.AddForm(form::kAdvanced, S(u"Advanced"));
  Link(f, form::kCpuConfiguration, u"CPU Configuration", u"Virtualisation, threads, boost and power states.");
  Link(f, form::kStorage, u"Storage Configuration", u"SATA and NVMe controllers.");
  Link(f, form::kOnboardDevices, u"Onboard Devices Configuration", u"Audio, network, wireless and PCI Express.");
  Link(f, form::kAcpi, u"ACPI Configuration", u"Sleep states, power loss and wake events.");
  Link(f, form::kUsb, u"USB Configuration", u"Legacy USB support and the ports.");
  Link(f, form::kNetwork, u"Network Configuration", u"The firmware's network stack and network boot.");
  Link(f, form::kSlots, u"Graphics Card Slots", u"Which card sits in which slot, and where to install it.");
  // One link for each formset of another driver, such as a network card's.
  const EFI_QUESTION_ID driverPages = Selector(f, store::kDynamicPageCount, u"Driver Page Count");
  // The row stands for as many links as there are driver pages, and its text is replaced while
  // setup runs.
  SpecialLink(f, driverPages, kTemplateValue, u"Driver Configuration", u"Settings of a device driver of this system.");
  // The stored value 1 means easy mode, which is the default in both sets.
  f.OneOf(Setting(pinned::kSetupEntryMode, u"Open the easy mode or the advanced mode when setup starts.", store::kSetup,
                  setup::kEasyModeAtEntry),
          NumericSize::U8, Choices({u"Advanced Mode", u"Easy Mode"}, 1, 1));
  // The sense is inverted: a ticked box turns the transitions off. Only the fail-safe defaults
  // tick it, so the optimized ones leave the sliding on.
  f.CheckBox(Setting(pinned::kPageTransitions, u"Show pages at once instead of sliding them in.", store::kSetup,
                     setup::kPageTransitionsOff),
             forms::checkbox_flags::kDefaultMfg);
  f.CheckBox(Setup(u"Setup Prompt on Error", u"Ask before entering setup when the platform reports a start-up error.",
                   setup::kSetupOnErrorPrompt),
             forms::checkbox_flags::kDefault | forms::checkbox_flags::kDefaultMfg);
  Link(f, form::kDriverHealth, u"Driver Health",
       u"The drivers that report their health, and the repair of their devices.");
}

// One row per driver that reports its health, leading to the devices it
// manages; one row per device, which acts on what its driver reports.
void Describer::DriverHealth(forms::FormSet &set) {
  // Two pages, one for the drivers and one for the devices of a driver, each with a selector of
  // its own because they list different things.
  Form &drivers = set.AddForm(form::kDriverHealth, S(u"Driver Health"));
  const EFI_QUESTION_ID driverCount = Selector(drivers, store::kDriverHealthDriverCount, u"Driver Health Driver Count");
  // Written out instead of calling SpecialLink, whose target is the page it stands on; this row
  // has to open the device page.
  drivers.SuppressIf(Expr::IdEquals(driverCount, kTemplateValue), [&] {
    Link(drivers, form::kDriverHealthDevices, u"Driver Health Driver", u"The devices this driver manages.");
  });
  Form &devices = set.AddForm(form::kDriverHealthDevices, S(u"Driver Health Devices"));
  const EFI_QUESTION_ID deviceCount =
      Selector(devices, store::kDriverHealthControllerCount, u"Driver Health Device Count");
  // Stays on the device page, since choosing a device acts on it and opens nothing.
  SpecialLink(devices, deviceCount, kTemplateValue, u"Driver Health Device",
              u"Repair, configure or reconnect the device as its driver asks.");
}

void Describer::Cpu(forms::FormSet &set) {
  Form &f = set.AddForm(form::kCpuConfiguration, S(u"CPU Configuration"));
  // On in the optimized defaults and off in the fail-safe ones. The prompt has a fixed string id,
  // so Setting is called directly instead of Setup.
  f.OneOf(Setting(pinned::kSvm, u"Hardware support for virtual machines.", store::kSetup, setup::kSvm), NumericSize::U8,
          Switch(1, 0));
  // Here 1 means off, the opposite of a question made with Switch. Code that reads these bytes has
  // to know each question's own list.
  f.OneOf(Setup(u"SMT Mode", u"Two threads per core. Some older games run faster with one.", setup::kSmt),
          NumericSize::U8, Choices({u"Auto", u"Disabled"}, 0, 0));
  f.OneOf(Setup(u"Core Performance Boost", u"Let cores run above the base clock while power and temperature allow.",
                setup::kCoreBoost),
          NumericSize::U8, Switch(1, 1));
  // With three choices the byte means 0 automatic, 1 enabled, 2 disabled, so it must not be tested
  // as a plain on/off value.
  f.OneOf(Setup(u"Global C-state Control", u"Deep idle states of the processor.", setup::kGlobalCState),
          NumericSize::U8, Choices({u"Auto", u"Enabled", u"Disabled"}, 0, 0));
  f.OneOf(Setup(u"Cool'n'Quiet", u"Lower clock and voltage when the processor is idle.", setup::kPowerStates),
          NumericSize::U8, Switch(1, 1));
  // 0 lies inside the range as a special value for all cores, and is the default in both sets.
  f.Numeric(Setup(u"Active Cores", u"Number of cores to use; 0 uses all of them.", setup::kActiveCores),
            NumericSize::U8, 0, 16, 1, forms::numeric_flags::kDisplayUnsignedDecimal,
            {.StandardDefault = 0, .ManufacturingDefault = 0});
  // The fail-safe limit is 10 degrees lower. Both defaults lie on a step: 60 + 7 * 5 is 95 and 60
  // + 5 * 5 is 85.
  f.Numeric(Setup(u"CPU Temperature Limit", u"Throttle the processor above this temperature, in degrees Celsius.",
                  setup::kCpuTemperatureLimit),
            NumericSize::U8, 60, 95, 5, forms::numeric_flags::kDisplayUnsignedDecimal,
            {.StandardDefault = 95, .ManufacturingDefault = 85});
}

// Much of this page depends on the SATA mode, so that question is built ahead of the groups that
// test it.
void Describer::Storage(forms::FormSet &set) {
  Form &f = set.AddForm(form::kStorage, S(u"Storage Configuration"));
  f.OneOf(Setup(u"SATA Controller", u"The chipset's SATA ports.", setup::kSataController), NumericSize::U8,
          Switch(1, 1));
  // The flag tells the browser that a change takes effect only after a restart.
  const Question mode = Setup(u"SATA Mode", u"AHCI for single drives; RAID to combine drives into arrays.",
                              setup::kSataMode, qf::kResetRequired);
  sataMode_ = mode.Id;
  f.OneOf(mode, NumericSize::U8, Choices({u"AHCI", u"RAID"}, 0, 0));
  // Note the negation: the group is hidden unless the mode is 0, so link power management and hot
  // plug appear under AHCI alone.
  f.SuppressIf(!Expr::IdEquals(sataMode_, 0), [&] {
    f.OneOf(Setup(u"Aggressive Link Power Management", u"Let idle SATA links sleep.", setup::kLinkPowerManagement),
            NumericSize::U8, Switch(1, 0));
    // Each port has its own byte. Port 0 is labelled "SATA1 Hot Plug" and lies at kSataHotPlug;
    // labels count from 1, offsets from 0.
    for (UINT16 port = 0; port < setup::kSataPortCount; ++port) {
      const std::u16string prompt = u"SATA" + Decimal(port + 1) + u" Hot Plug";
      f.OneOf(Setting(S(prompt.c_str()), u"Allow the drive on this port to be removed while the system runs.",
                      store::kSetup, static_cast<UINT16>(setup::kSataHotPlug + port)),
              NumericSize::U8, Switch(0, 0));
    }
  });
  // Greyed out rather than hidden, so under AHCI the user still sees the setting and its help,
  // which says that RAID mode is needed.
  f.GrayOutIf(Expr::IdEquals(sataMode_, 0), [&] {
    f.OneOf(Setup(u"NVMe RAID Mode", u"Let NVMe drives join RAID arrays. Needs SATA mode RAID.", setup::kNvmeRaid),
            NumericSize::U8, Switch(0, 0));
  });
}

void Describer::Onboard(forms::FormSet &set) {
  Form &f = set.AddForm(form::kOnboardDevices, S(u"Onboard Devices Configuration"));
  f.OneOf(Setup(u"Onboard HD Audio", u"The board's sound chip.", setup::kHdAudio), NumericSize::U8,
          Choices({u"Auto", u"Disabled"}, 0, 0));
  f.OneOf(Setup(u"Onboard LAN", u"The board's wired network port.", setup::kOnboardLan), NumericSize::U8, Switch(1, 1));
  f.OneOf(Setup(u"WiFi", u"The wireless network module in the M.2 Key E slot.", setup::kWireless), NumericSize::U8,
          Switch(1, 1));
  f.OneOf(Setup(u"Bluetooth", u"Bluetooth of the wireless module.", setup::kBluetooth), NumericSize::U8, Switch(1, 1));
  f.OneOf(Setup(u"PCIE Link Speed", u"Highest link speed of the first x16 slot.", setup::kPcieLinkSpeed),
          NumericSize::U8, Choices({u"Auto", u"Gen1", u"Gen2", u"Gen3", u"Gen4"}, 0, 0));
  // Kept in a variable, since the next question depends on its id.
  const Question above4G = Setup(u"Above 4G Decoding", u"Map device memory above 4 GB.", setup::kAbove4G);
  f.OneOf(above4G, NumericSize::U8, Switch(1, 0));
  // Resizable BAR can be changed only while decoding above 4 GB is on. The defaults agree with
  // this: the fail-safe set switches decoding off and picks Disabled, at position 1, for the BAR.
  f.GrayOutIf(Expr::IdEquals(above4G.Id, 0), [&] {
    f.OneOf(Setup(u"Re-Size BAR Support", u"Let the processor see all of the graphics card's memory at once.",
                  setup::kResizableBar),
            NumericSize::U8, Choices({u"Auto", u"Disabled"}, 0, 1));
  });
  f.OneOf(Setup(u"SR-IOV Support", u"Share one network or graphics device among virtual machines.", setup::kSrIov),
          NumericSize::U8, Switch(0, 0));
  f.OneOf(
      Setup(u"IOMMU", u"Address translation for devices, needed to hand devices to virtual machines.", setup::kIommu),
      NumericSize::U8, Choices({u"Auto", u"Enabled", u"Disabled"}, 0, 0));
  f.OneOf(Setup(u"Serial Port", u"The COM port header.", setup::kSerialPort), NumericSize::U8, Switch(1, 1));
  // On comes first, so a byte of 0 means the lights are on.
  f.OneOf(Setup(u"RGB LED", u"Lighting of the board and its headers.", setup::kRgbLights), NumericSize::U8,
          Choices({u"On", u"Off"}, 0, 0));
}

// Holds two kinds of dependency: a check on submitting that compares two questions, and fields
// that stay hidden until the alarm is enabled.
void Describer::Acpi(forms::FormSet &set) {
  Form &f = set.AddForm(form::kAcpi, S(u"ACPI Configuration"));
  const Question deep = Setup(u"Deep Sleep", u"Cut standby power in S5 to below 0.5 W.", setup::kDeepSleep);
  deepSleep_ = deep.Id;
  f.OneOf(deep, NumericSize::U8, Choices({u"Disabled", u"Enabled in S5", u"Enabled in S4 and S5"}, 0, 0));
  // Reads the id that the next question will get, because that question's own condition has to
  // name it. Nothing that takes an id may come between this line and the Setup call below, or the
  // condition would test another question.
  const EFI_QUESTION_ID wakeOnLan = nextQuestion_;
  // The check refuses to submit while both settings are on: Deep Sleep 1 with wake 1 is rejected
  // with the message, Deep Sleep 0 or wake 0 goes through.
  f.OneOf(Setup(u"PCIE Devices Power On", u"Wake the system from a network card or another PCI Express device.",
                setup::kWakeOnLan),
          NumericSize::U8, Switch(0, 0),
          {.NoSubmitIf = {{S(u"Waking from PCI Express devices does not work while Deep Sleep is on. Turn one of "
                             u"them off."),
                           !Expr::IdEquals(deepSleep_, 0) && Expr::IdEquals(wakeOnLan, 1)}}});
  f.OneOf(
      Setup(u"Restore on AC/Power Loss", u"What the system does when power returns after a loss.", setup::kAcPowerLoss),
      NumericSize::U8, Choices({u"Power Off", u"Power On", u"Last State"}, 0, 0));
  f.OneOf(Setup(u"ErP/EuP Ready", u"Lowest standby power. Wake events other than the power button stop working.",
                setup::kErpReady),
          NumericSize::U8, Switch(0, 0));
  f.OneOf(Setup(u"PS/2 Keyboard Power On", u"Wake the system with a key of a PS/2 keyboard.", setup::kKeyboardWake),
          NumericSize::U8, Switch(0, 0));
  // The default is By OS, value 2, in both sets.
  const Question alarm = Setup(u"RTC Alarm Power On", u"Start the system at a set time.", setup::kRtcAlarm);
  rtcAlarm_ = alarm.Id;
  f.OneOf(alarm, NumericSize::U8, Choices({u"Disabled", u"Enabled", u"By OS"}, 2, 2));
  // Only value 1 shows the alarm fields, so they are hidden by default and under By OS as well.
  f.SuppressIf(!Expr::IdEquals(rtcAlarm_, 1), [&] {
    // The range starts at 0 rather than 1 because 0 stands for every day.
    f.Numeric(Setup(u"Alarm Date (Days)", u"Day of the month; 0 starts the system every day.", setup::kAlarmDay),
              NumericSize::U8, 0, 31, 1, forms::numeric_flags::kDisplayUnsignedDecimal);
    f.Numeric(Setup(u"Alarm Hour", u"Hour of the start, 0 to 23.", setup::kAlarmHour), NumericSize::U8, 0, 23, 1,
              forms::numeric_flags::kDisplayUnsignedDecimal);
    f.Numeric(Setup(u"Alarm Minute", u"Minute of the start, 0 to 59.", setup::kAlarmMinute), NumericSize::U8, 0, 59, 1,
              forms::numeric_flags::kDisplayUnsignedDecimal);
  });
  f.OneOf(Setup(u"PCIE Wake from S5", u"Wake from soft-off through a PCI Express device.", setup::kPcieWake),
          NumericSize::U8, Switch(0, 0));
}

void Describer::Usb(forms::FormSet &set) {
  Form &f = set.AddForm(form::kUsb, S(u"USB Configuration"));
  // Enabled comes first and is stored as 0, so a byte of 0 means that support is on.
  f.OneOf(Setup(u"Legacy USB Support", u"USB keyboards and drives for operating systems without USB drivers.",
                setup::kLegacyUsb),
          NumericSize::U8, Choices({u"Enabled", u"Disabled", u"UEFI Setup Only"}, 0, 0));
  f.OneOf(Setup(u"XHCI Hand-off", u"Hand the USB controller to the operating system's driver.", setup::kXhciHandoff),
          NumericSize::U8, Switch(1, 1));
  // One byte per port and ticked in both sets of defaults, so loading defaults turns switched-off
  // ports on again. Port 0 is labelled "Rear USB Port 1".
  for (UINT16 port = 0; port < setup::kUsbPortCount; ++port) {
    const std::u16string prompt = u"Rear USB Port " + Decimal(port + 1);
    f.CheckBox(Setting(S(prompt.c_str()), u"Power and data of this port. Clear it to switch the port off.",
                       store::kSetup, static_cast<UINT16>(setup::kRearUsbPorts + port)),
               forms::checkbox_flags::kDefault | forms::checkbox_flags::kDefaultMfg);
  }
}

void Describer::Network(forms::FormSet &set) {
  Form &f = set.AddForm(form::kNetwork, S(u"Network Configuration"));
  // A change needs a restart, and the id is kept for the network boot settings below.
  const Question stack =
      Setup(u"Network Stack", u"The firmware's network drivers, for network boot and the internet update.",
            setup::kNetworkStack, qf::kResetRequired);
  networkStack_ = stack.Id;
  // Shown as a switch rather than a box.
  forms::Bytes switchGuid;
  // Puts the bytes of the GUID into the body of the opcode that the next line places inside the
  // check box's scope.
  forms::PutGuid(switchGuid, kSwitchCheckBoxGuid);
  // Flags of 0 leave the box unticked in both sets of defaults. The GUID opcode changes only how
  // the question is shown; its stored value is that of an ordinary check box.
  f.CheckBox(stack, 0, {.Opcodes = {forms::Opcode(forms::Op::Guid, switchGuid)}});
  // While the network stack is off, both protocols stay visible but cannot be changed. IPv4 is on
  // by default and IPv6 off, ready for when the stack is enabled.
  f.GrayOutIf(Expr::IdEquals(networkStack_, 0), [&] {
    f.OneOf(Setup(u"IPv4 PXE Support", u"Boot from the network over IPv4.", setup::kIpv4Pxe), NumericSize::U8,
            Switch(1, 1));
    f.OneOf(Setup(u"IPv6 PXE Support", u"Boot from the network over IPv6.", setup::kIpv6Pxe), NumericSize::U8,
            Switch(0, 0));
  });
}

// Only the page and its subtitle are described; no slot row or question is added here.
void Describer::Slots(forms::FormSet &set) {
  Form &f = set.AddForm(form::kSlots, S(u"Graphics Card Slots"));
  f.Subtitle(S(u"Cards found in the PCI Express slots"));
}

// Mixes three kinds of rows: actions handled by a callback, two settings that are stored, and
// links that stand for menu commands.
void Describer::Tool(forms::FormSet &set) {
  Form &f = set.AddForm(form::kTool, S(u"Tool"));
  // Store 0 means no storage: choosing the row calls the driver's callback, which can tell the
  // actions apart by question id.
  f.Action(Setting(S(u"Instant Flash"), u"Update the firmware from a file on a USB drive.", 0, 0, qf::kCallback));
  f.Action(Setting(S(u"Internet Flash"), u"Download and install the newest firmware.", 0, 0, qf::kCallback));
  f.Action(
      Setting(S(u"Save User Profile"), u"Keep the current settings as a profile on a USB drive.", 0, 0, qf::kCallback));
  // No default flag is given, so the notice is shown unless the user ticks the box.
  f.CheckBox(Setup(u"Skip Drive Encryption Notice",
                   u"Do not remind you to suspend drive encryption before a firmware update.",
                   setup::kSkipEncryptionNotice));
  // The minimum length of 0 allows the tag to be cleared.
  f.String(Setup(u"Asset Tag", u"A name for this computer, up to 20 characters.", setup::kAssetTag), 0,
           static_cast<UINT8>(setup::kAssetTagChars), 0, {.DefaultText = S(u"To Be Filled By O.E.M.")});
  // Loads the standard set, the one named "Optimized Defaults" in Describe.
  f.ResetButton(S(u"Load Optimized Defaults"), S(u"Set every setting to the board's recommended value."),
                forms::DefaultStore::Standard);
  f.Subtitle(S(u"Save & Exit"));
  const EFI_QUESTION_ID actions = Selector(f, store::kMenuActions, u"Menu Action Count");
  // One link per menu command, marked by testing the selector against the command's code.
  // SpecialLink does not fit, since it takes texts and these rows already have pinned string ids.
  for (const MenuActionRow &row : kMenuActionRows)
    f.SuppressIf(Expr::IdEquals(actions, row.Code),
                 [&] { f.Ref({.Prompt = row.Prompt, .Help = row.Help, .Id = NextId()}, f.Id()); });
}

// Describes the temperature rows and then the same three questions for each fan header, stored in
// that fan's record.
void Describer::Monitor(forms::FormSet &set) {
  Form &f = set.AddForm(form::kHardwareMonitor, S(u"H/W Monitor"));
  // The shown value is fixed text, shared by both temperature rows because S gives equal texts one
  // id.
  f.Text(S(u"CPU Temperature"), S(u"Read from the processor's own sensor."), S(u"Measured while setup runs"));
  f.Text(S(u"Motherboard Temperature"), S(u"Read from the sensor near the chipset."), S(u"Measured while setup runs"));
  // Counts in step with kFanRows; a row that skipped the increment at the end of the loop would
  // shift the records of the fans after it.
  UINT16 record = 0;
  for (const FanRow &fan : kFanRows) {
    const std::u16string name(fan.Name);
    // A fixed id wins; otherwise the prompt is made from the name, so "Chassis Fan 2" gives
    // "Chassis Fan 2 Control".
    const EFI_STRING_ID controlPrompt = fan.ControlPrompt ? fan.ControlPrompt : S((name + u" Control").c_str());
    // Decided apart from the control prompt: the pump fan gets "Pump Fan Mode" made here although
    // its control prompt is pinned.
    const EFI_STRING_ID modePrompt = fan.ModePrompt ? fan.ModePrompt : S((name + u" Mode").c_str());
    // Start of this fan's record. Chassis Fan 2 is row 2, so its bytes begin at 2 *
    // fans::kRecordSize, and the field offsets are added to that.
    const UINT16 base = static_cast<UINT16>(record * fans::kRecordSize);
    const Question control = Setting(controlPrompt,
                                     u"How the header drives its fan: by PWM, by voltage, or at full "
                                     u"speed.",
                                     store::kFans, static_cast<UINT16>(base + fans::kControl));
    // The optimized default is Auto. The fail-safe one is Full Speed, which keeps the fan cooling
    // without relying on a curve.
    f.OneOf(control, NumericSize::U8, Choices({u"Full Speed", u"Auto", u"DC Mode", u"PWM Mode"}, 1, 0));
    // At full speed, value 0, a curve has nothing to control, so the mode is greyed out.
    f.GrayOutIf(Expr::IdEquals(control.Id, 0), [&] {
      f.OneOf(Setting(modePrompt, u"Fan curve: Standard, Silent, Turbo, or the curve you drew on the fan page.",
                      store::kFans, static_cast<UINT16>(base + fans::kMode)),
              NumericSize::U8, Choices({u"Standard", u"Silent", u"Turbo", u"Customize"}, 0, 0));
    });
    // The stored byte is a position, not a speed: 1 means 200 RPM and 4 means 500 RPM, while 0
    // turns the warning off.
    f.OneOf(Setting(S((name + u" Speed Warning").c_str()), u"Warn at start-up when the fan turns slower than this.",
                    store::kFans, static_cast<UINT16>(base + fans::kLowerLimit)),
            NumericSize::U8, Choices({u"Ignore", u"200 RPM", u"300 RPM", u"400 RPM", u"500 RPM"}, 1, 1));
    ++record;
  }
  f.OneOf(
      Setup(u"Chassis Intrusion Detection", u"Report at start-up that the case was opened.", setup::kChassisIntrusion),
      NumericSize::U8, Switch(0, 0));
}

// Passwords are kept in the engine's store, while the other settings of this page are in the Setup
// store.
void Describer::Security(forms::FormSet &set) {
  Form &f = set.AddForm(form::kSecurity, S(u"Security"));
  // The minimum of 0 lets the user enter nothing, which is how a password is removed. The callback
  // flag passes the entry to the driver's callback.
  f.Password(Setting(S(u"Supervisor Password"), u"Asked for when entering setup. Leave it empty to remove it.",
                     store::kEngineSetup, engine_setup::kAdministratorPassword, qf::kCallback),
             0, engine_setup::kPasswordChars);
  f.Password(Setting(S(u"User Password"), u"Asked for at start-up. A user may change only some settings.",
                     store::kEngineSetup, engine_setup::kUserPassword, qf::kCallback),
             0, engine_setup::kPasswordChars);
  f.OneOf(Setup(u"Trusted Platform Module", u"The firmware TPM of the processor, for drive encryption and Windows.",
                setup::kTpm),
          NumericSize::U8, Switch(1, 1));
  // Written out instead of using Choices because the values start at 1, not 0.
  f.OneOf(Setup(u"Boot Mode", u"UEFI boot only, or UEFI boot with secure boot.", setup::kCompatibilityMode),
          NumericSize::U8, {{S(u"UEFI"), 1, of::kDefault | of::kDefaultMfg}, {S(u"Secure Boot"), 2, 0}});
  // An always-true disable, unlike a suppress, takes the question out of processing altogether, so
  // it is neither shown nor evaluated.
  f.DisableIf(Expr::True(), [&] {
    f.OneOf(Setup(u"Compatibility Override", u"Set by the platform from the secure-boot state.",
                  setup::kCompatibilityOverride),
            NumericSize::U8, Choices({u"Auto", u"Forced"}, 0, 0), {.Locked = true});
  });
  Link(f, form::kSecureBootKeys, u"Secure Boot Keys", u"How many keys each secure-boot key variable holds.");
}

// The key counts that the board's key module found; a variable whose lists
// are damaged counts no keys.
void Describer::SecureBootKeys(forms::FormSet &set) {
  // Shows the counts as plain numbers and changes nothing.
  Form &f = set.AddForm(form::kSecureBootKeys, S(u"Secure Boot Keys"));
  // The offsets point into the variable that the key module writes, one u16 for each count.
  const struct {
    const char16_t *Prompt;
    const char16_t *Help;
    UINT16 Offset;
  } rows[] = {
      {u"Platform Key (PK)", u"The key of the platform's owner.", secure_key_count::kPk},
      {u"Key Exchange Keys (KEK)", u"Keys that may change the signature databases.", secure_key_count::kKek},
      {u"Allowed Signatures (db)", u"Signatures and certificates of images that may start.", secure_key_count::kDb},
      {u"Revoked Signatures (dbx)", u"Signatures of images that must not start.", secure_key_count::kDbx},
  };
  // The full u16 range is needed: the key module caps its counts at 65535, so that number means as
  // many keys or more.
  for (const auto &row : rows)
    f.Numeric(Setting(S(row.Prompt), row.Help, store::kSecureKeyCount, row.Offset, forms::question_flags::kReadOnly),
              NumericSize::U16, 0, 0xFFFF, 1);
}

// Combines a fixed order of device kinds with lists that are found while setup runs. Each such
// list gets its selector first and then the rows that test it.
void Describer::Boot(forms::FormSet &set) {
  Form &f = set.AddForm(form::kBoot, S(u"Boot"));
  // The device kinds are numbered from 1 because 0 marks an unused place in an ordered list. The
  // default buffer 1, 2, 4, 3 puts the optical drive ahead of the network, unlike the order in
  // which the options are listed.
  f.OrderedList(
      Setup(u"Boot Device Group Priority", u"Order in which kinds of devices are tried.", setup::kBootGroupOrder),
      static_cast<UINT8>(setup::kBootGroupCount), NumericSize::U8,
      {{S(u"Hard Disk"), 1, 0}, {S(u"USB Device"), 2, 0}, {S(u"Network"), 3, 0}, {S(u"Optical Drive"), 4, 0}}, 0,
      {.DefaultBuffer = {1, 2, 4, 3}});
  f.Subtitle(S(u"Boot Option Priorities"));
  // Each list on this page has its own selector; giving a template another list's selector would
  // make it repeat for the wrong entries.
  const EFI_QUESTION_ID bootOptions = Selector(f, store::kBootOptionCount, u"Boot Option Count");
  OrderTemplate(f, bootOptions, store::kBootOrder, u"Boot Option #%d",
                u"The device tried at this place of the boot order, or Disabled to skip it.");
  const EFI_QUESTION_ID legacyDevices = Selector(f, store::kLegacyGroupDevices, u"Legacy Device Count");
  OrderTemplate(f, legacyDevices, store::kLegacyDevOrder, u"Legacy Device #%d",
                u"The device of this group tried at this place.");
  // Driver options have an order variable of their own, so this template writes to kDriverOrder
  // and leaves the boot order alone.
  const EFI_QUESTION_ID driverOptions = Selector(f, store::kDriverOptionCount, u"Driver Option Count");
  OrderTemplate(f, driverOptions, store::kDriverOrder, u"Driver Option #%d",
                u"The driver loaded at this place of the driver order, or Disabled to skip it.");
  f.Subtitle(S(u"Boot Override"));
  const EFI_QUESTION_ID bootNow = Selector(f, store::kBootNowCount, u"Bootable Entry Count");
  // A link and not a one-of: it stores nothing, so the saved boot order stays as it is.
  SpecialLink(f, bootNow, kTemplateValue, u"Boot Override",
              u"Start from this device now, once, without changing the boot order.");
  // Takes the coming question's id in advance for the timeout check further down. The Fast Boot
  // question has to follow directly, or the check would look at a different one.
  const EFI_QUESTION_ID fastBoot = nextQuestion_;
  f.OneOf(
      Setup(u"Fast Boot", u"Skip device checks at start-up. Ultra Fast starts only the boot drive.", setup::kFastBoot),
      NumericSize::U8, Choices({u"Disabled", u"Fast", u"Ultra Fast"}, 0, 0));
  f.OneOf(Setup(u"Full Screen Logo", u"The board's logo while the system starts.", setup::kBootLogo), NumericSize::U8,
          Switch(1, 0));
  f.OneOf(Setup(u"Boot Up Num-Lock", u"State of Num Lock when the system starts.", setup::kNumLock), NumericSize::U8,
          Choices({u"On", u"Off"}, 0, 0));
  f.OneOf(Setup(u"Boot Beep", u"A beep when the start-up checks pass.", setup::kBootBeep), NumericSize::U8,
          Switch(0, 0));
  // Read only now, after the logo, Num Lock and beep questions have taken their ids. The timeout
  // question has to come next.
  const EFI_QUESTION_ID timeout = nextQuestion_;
  // Rejects a timeout other than 1 while Fast Boot is on: Fast with 5 seconds fails, Fast with 1
  // passes, and with Fast Boot off any value passes. The fail-safe defaults satisfy this too,
  // since their 5 seconds come with Fast Boot disabled.
  f.Numeric(Setup(u"Setup Prompt Timeout", u"Seconds to wait for the setup key; 65535 waits for ever.",
                  setup::kSetupPromptTimeout),
            NumericSize::U16, 1, 0xFFFF, 1, forms::numeric_flags::kDisplayUnsignedDecimal,
            {.StandardDefault = 1,
             .ManufacturingDefault = 5,
             .InconsistentIf = {{S(u"With Fast Boot the setup key is read only during the first second; keep the "
                                   u"timeout at 1 second or turn Fast Boot off."),
                                 !Expr::IdEquals(fastBoot, 0) && !Expr::IdEquals(timeout, 1)}}});
  // Kept in a variable so that the count below can be hidden along with it.
  const Question guard = Setup(u"Boot Failure Guard", u"Return to safe settings after start-up failed several times.",
                               setup::kBootFailureGuard);
  f.OneOf(guard, NumericSize::U8, Switch(1, 1));
  // With the guard off, the count has no meaning and disappears.
  f.SuppressIf(Expr::IdEquals(guard.Id, 0), [&] {
    f.Numeric(Setup(u"Boot Failure Guard Count", u"Failed starts before the safe settings are loaded.",
                    setup::kBootFailureCount),
              NumericSize::U8, 1, 10, 1, forms::numeric_flags::kDisplayUnsignedDecimal,
              {.StandardDefault = 3, .ManufacturingDefault = 3});
  });
}

// No link in any of the page methods leads here; the page gives the two bytes a place in the
// formset. The range of 0 to 255 accepts whatever value the byte holds.
void Describer::Engineering(forms::FormSet &set) {
  Form &f = set.AddForm(form::kEngineering, S(u"Engineering"));
  f.Numeric(Setup(u"Tuning Scenario", u"Kept by the tuning wizard.", setup::kTuningScenario), NumericSize::U8, 0, 255,
            1);
  f.Numeric(Setup(u"Tuning Cooler", u"Kept by the tuning wizard.", setup::kTuningCooler), NumericSize::U8, 0, 255, 1);
}

}  // namespace

// Uses a fresh Describer for each call, so numbering starts at 0x1000 again and the cache is
// empty. The returned set refers to texts by id, so it has to be used together with the same
// string table.
forms::FormSet DescribeBoardForms(forms::StringTable &strings) { return Describer(strings).Describe(); }

}  // namespace board::setup_forms
