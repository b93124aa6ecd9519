// The board's setup formset as the rest of the firmware sees it: its GUID
// and forms, the varstores its questions live in, and where each setting
// sits in those variables. The form description, the driver that serves
// the variables and the board's own pages all read these names.
#pragma once

#include "platform/uefi/types.h"
#include "resources/board/setup_form_ids.h"

namespace board::setup_forms {

inline constexpr EFI_GUID kFormSetGuid = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
inline constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
// The engine's own setup variable, which holds the boot passwords.
inline constexpr EFI_GUID kEngineSetupGuid = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
inline constexpr EFI_GUID kOverclockGuid = {
    0xC05FBA7D, 0x7A92, 0x49E0, {0xBC, 0xEE, 0x23, 0x3B, 0x14, 0xDC, 0xA8, 0x03}};
// Vendor GUID of the device path node that names the driver's handle.
inline constexpr EFI_GUID kDevicePathGuid = {
    0x5E3E0E31, 0x6D2B, 0x4C5A, {0x9A, 0x41, 0x3C, 0x70, 0x5B, 0x2E, 0x88, 0x14}};

// Vendor GUIDs of the engine's variables that the special rows of the
// forms store their hidden selector questions in.
inline constexpr EFI_GUID kGlobalVariableGuid = {
    0x8BE4DF61, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};
inline constexpr EFI_GUID kBootManagerGuid = {
    0xB4909CF3, 0x7B93, 0x4751, {0x9B, 0xD8, 0x5B, 0xA8, 0x22, 0x0B, 0x9B, 0xB2}};
inline constexpr EFI_GUID kBootNowCountGuid = {
    0x052E6EB0, 0xF240, 0x42C5, {0x83, 0x09, 0x45, 0x87, 0x45, 0x45, 0xC6, 0xB4}};
inline constexpr EFI_GUID kDriverManagerGuid = {
    0xC0B4FB05, 0x15E5, 0x4588, {0x9F, 0xE9, 0xB3, 0xD3, 0x9C, 0x06, 0x77, 0x15}};
inline constexpr EFI_GUID kLegacyOrderGuid = {
    0xA56074DB, 0x65FE, 0x45F7, {0xBD, 0x21, 0x2D, 0x2B, 0xDD, 0x8E, 0x96, 0x52}};
inline constexpr EFI_GUID kDynamicPageCountGuid = {
    0xB63BF800, 0xF267, 0x4F55, {0x92, 0x17, 0xE9, 0x7F, 0xB3, 0xB6, 0x98, 0x46}};
inline constexpr EFI_GUID kDriverHealthDriverCountGuid = {
    0x6E1F0A47, 0x2C9B, 0x4D83, {0xA5, 0xF2, 0x9B, 0x7C, 0x3E, 0x41, 0xD8, 0x06}};
inline constexpr EFI_GUID kDriverHealthControllerCountGuid = {
    0x58279C2D, 0xFB19, 0x466E, {0xB4, 0x2E, 0xCD, 0x43, 0x70, 0x16, 0xDC, 0x25}};
// The number of signatures in each secure-boot key variable, as the board's
// key module counts them: u16 each for PK, KEK, db and dbx.
inline constexpr EFI_GUID kSecureKeyCountGuid = {
    0x9C4E2A61, 0x5B7D, 0x4F38, {0xA1, 0xE6, 0x0D, 0x2B, 0x8C, 0x7F, 0x5E, 0x93}};
namespace secure_key_count {
inline constexpr UINT16 kPk = 0;
inline constexpr UINT16 kKek = 2;
inline constexpr UINT16 kDb = 4;
inline constexpr UINT16 kDbx = 6;
inline constexpr UINT16 kSize = 8;
}  // namespace secure_key_count
inline constexpr EFI_GUID kMenuActionsGuid = {
    0x9D3E5B8A, 0x4C1F, 0x4E27, {0xB6, 0xA0, 0x71, 0xC2, 0xD8, 0x5E, 0x3F, 0x94}};

inline constexpr UINT16 kFormSetClass = 1;  // platform setup
inline constexpr UINT16 kFormSetSubClass = 0;

namespace form = ::setup_form;

// Varstore ids within the formset.
namespace store {
inline constexpr EFI_VARSTORE_ID kSetup = 1;
inline constexpr EFI_VARSTORE_ID kFans = 2;
inline constexpr EFI_VARSTORE_ID kFanCurves = 3;
inline constexpr EFI_VARSTORE_ID kOverclock = 4;
// UEFI variables of the engine, for the special rows.
inline constexpr EFI_VARSTORE_ID kBootOptionCount = 5;  // "BootManager"
inline constexpr EFI_VARSTORE_ID kBootNowCount = 6;     // "BootNowCount"
inline constexpr EFI_VARSTORE_ID kBootOrder = 7;
inline constexpr EFI_VARSTORE_ID kLegacyGroupDevices = 8;
inline constexpr EFI_VARSTORE_ID kLegacyDevOrder = 9;
inline constexpr EFI_VARSTORE_ID kDynamicPageCount = 10;
inline constexpr EFI_VARSTORE_ID kLanguageCodes = 11;  // "PlatformLangCodes"
inline constexpr EFI_VARSTORE_ID kLanguage = 12;       // "PlatformLang"
inline constexpr EFI_VARSTORE_ID kMenuActions = 13;
inline constexpr EFI_VARSTORE_ID kDriverOptionCount = 14;  // "DriverManager"
inline constexpr EFI_VARSTORE_ID kDriverOrder = 15;
inline constexpr EFI_VARSTORE_ID kEngineSetup = 16;                  // "QorQvtSetup": the passwords
inline constexpr EFI_VARSTORE_ID kDriverHealthDriverCount = 17;      // "DrvHealthDrvCnt"
inline constexpr EFI_VARSTORE_ID kDriverHealthControllerCount = 18;  // "DrvHealthCtrlCnt"
inline constexpr EFI_VARSTORE_ID kSecureKeyCount = 19;               // "SecureKeyCount"
}  // namespace store

// The engine's setup variable: the passwords in their stored form, which the
// boot prompt checks, then the quiet-boot byte.
namespace engine_setup {
inline constexpr UINT16 kUserPassword = 0;            // CHAR16[20], encoded
inline constexpr UINT16 kAdministratorPassword = 40;  // CHAR16[20], encoded
inline constexpr UINT16 kPasswordChars = 20;
inline constexpr UINT16 kSize = 81;
}  // namespace engine_setup

// Compare values of the special rows' conditions: a template stands for a
// whole list; a menu-action row for the action of its code.
inline constexpr UINT16 kTemplateValue = 0xFFFF;
namespace menu_action {
inline constexpr UINT16 kSaveAndExit = 1;
inline constexpr UINT16 kExitWithoutSaving = 2;
inline constexpr UINT16 kSaveValues = 3;
inline constexpr UINT16 kLoadPreviousValues = 4;
inline constexpr UINT16 kLoadOptimizedDefaults = 5;
inline constexpr UINT16 kSaveUserDefaults = 6;
inline constexpr UINT16 kRestoreUserDefaults = 7;
inline constexpr UINT16 kFlashTool = 0x27;
inline constexpr UINT16 kSecureErase = 0x28;
}  // namespace menu_action

// The menu-action rows of the Tool page: the action's code and the pinned
// prompt and help strings, which the setup driver also lists in the
// "MenuActions" variable (u16 count, then 12-byte entries {u64 code, u16
// prompt, u16 help}; entry n for code n, empty entries zero).
struct MenuActionRow {
  UINT16 Code;
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};
inline constexpr MenuActionRow kMenuActionRows[] = {
    {menu_action::kSaveAndExit, 3001, 3002},      {menu_action::kExitWithoutSaving, 3003, 3004},
    {menu_action::kSaveValues, 3005, 3006},       {menu_action::kLoadPreviousValues, 3007, 3008},
    {menu_action::kSaveUserDefaults, 3009, 3010}, {menu_action::kRestoreUserDefaults, 3011, 3012},
    {menu_action::kFlashTool, 3013, 3014},        {menu_action::kSecureErase, 3015, 3016},
};
inline constexpr CHAR16 kMenuActionsName[] = u"MenuActions";

inline constexpr CHAR16 kSetupName[] = u"Setup";
inline constexpr CHAR16 kFansName[] = u"Zephy";
inline constexpr CHAR16 kFanCurvesName[] = u"ZephyConfig";
inline constexpr CHAR16 kOverclockName[] = u"VARSTORE_OCMR_SETTINGS_NAME";
inline constexpr UINT16 kSetupSize = 621;
inline constexpr UINT16 kFansSize = 120;
inline constexpr UINT16 kFanCurvesSize = 110;
inline constexpr UINT16 kOverclockSize = 64;

// Bytes of "Setup". Those the engine and the board's pages read by offset
// keep their place: 38, 74, 242, 592, 593, 600, 606, 607, 608, 610, 611.
namespace setup {
inline constexpr UINT16 kSvm = 0;
inline constexpr UINT16 kSmt = 1;
inline constexpr UINT16 kCoreBoost = 2;
inline constexpr UINT16 kGlobalCState = 3;
inline constexpr UINT16 kPowerStates = 4;
inline constexpr UINT16 kActiveCores = 5;
inline constexpr UINT16 kCpuTemperatureLimit = 6;
inline constexpr UINT16 kSetupOnErrorPrompt = 38;
inline constexpr UINT16 kHdAudio = 40;
inline constexpr UINT16 kOnboardLan = 41;
inline constexpr UINT16 kWireless = 42;
inline constexpr UINT16 kBluetooth = 43;
inline constexpr UINT16 kDeepSleep = 44;
inline constexpr UINT16 kWakeOnLan = 45;
inline constexpr UINT16 kAcPowerLoss = 46;
inline constexpr UINT16 kRtcAlarm = 47;
inline constexpr UINT16 kAlarmDay = 48;
inline constexpr UINT16 kAlarmHour = 49;
inline constexpr UINT16 kAlarmMinute = 50;
inline constexpr UINT16 kSerialPort = 52;
inline constexpr UINT16 kPcieLinkSpeed = 53;
inline constexpr UINT16 kAbove4G = 54;
inline constexpr UINT16 kResizableBar = 55;
inline constexpr UINT16 kSrIov = 56;
inline constexpr UINT16 kIommu = 57;
inline constexpr UINT16 kRgbLights = 58;
inline constexpr UINT16 kSkipEncryptionNotice = 74;
inline constexpr UINT16 kLegacyUsb = 80;
inline constexpr UINT16 kXhciHandoff = 81;
inline constexpr UINT16 kRearUsbPorts = 82;  // one byte per port, four ports
inline constexpr UINT16 kUsbPortCount = 4;
inline constexpr UINT16 kFastBoot = 100;
inline constexpr UINT16 kBootLogo = 101;
inline constexpr UINT16 kNumLock = 102;
inline constexpr UINT16 kBootBeep = 103;
inline constexpr UINT16 kSetupPromptTimeout = 104;  // u16 seconds
inline constexpr UINT16 kBootFailureGuard = 106;
inline constexpr UINT16 kBootFailureCount = 107;
inline constexpr UINT16 kTpm = 141;
inline constexpr UINT16 kChassisIntrusion = 142;
inline constexpr UINT16 kAssetTag = 160;  // CHAR16[20]
inline constexpr UINT16 kAssetTagChars = 20;
inline constexpr UINT16 kSataMode = 242;  // 0 AHCI, which the secure-erase page needs
inline constexpr UINT16 kLinkPowerManagement = 243;
inline constexpr UINT16 kSataHotPlug = 244;  // one byte per port, four ports
inline constexpr UINT16 kSataPortCount = 4;
inline constexpr UINT16 kSataController = 250;
inline constexpr UINT16 kNvmeRaid = 251;
inline constexpr UINT16 kBootGroupOrder = 400;  // u8[4]
inline constexpr UINT16 kBootGroupCount = 4;
inline constexpr UINT16 kErpReady = 420;
inline constexpr UINT16 kPcieWake = 421;
inline constexpr UINT16 kKeyboardWake = 422;
inline constexpr UINT16 kCompatibilityOverride = 592;
inline constexpr UINT16 kCompatibilityMode = 593;  // 1 UEFI boot only, 2 with secure boot
inline constexpr UINT16 kNetworkStack = 600;
inline constexpr UINT16 kIpv4Pxe = 601;
inline constexpr UINT16 kIpv6Pxe = 602;
inline constexpr UINT16 kEasyModeAtEntry = 606;
inline constexpr UINT16 kPerformanceMode = 607;  // 0-3
inline constexpr UINT16 kPageTransitionsOff = 608;
inline constexpr UINT16 kTuningScenario = 610;
inline constexpr UINT16 kTuningCooler = 611;
}  // namespace setup

// Values of the Main form's information rows that the setup-forms driver
// fills at start from the processor-name and memory protocols.
namespace detected {
inline constexpr EFI_STRING_ID kProcessorType = 0x7000;
inline constexpr EFI_STRING_ID kTotalMemory = 0x7001;
}  // namespace detected

// "Zephy": five 24-byte fan records, CPU fan first.
namespace fans {
inline constexpr UINT16 kRecordSize = 24;
inline constexpr UINT16 kCount = 5;
inline constexpr UINT16 kControl = 0;  // 0 full speed, 1 automatic, 2 DC, 3 PWM
inline constexpr UINT16 kMode = 1;     // 0 standard, 1 silent, 2 turbo, 3 manual
inline constexpr UINT16 kLowerLimit = 8;
}  // namespace fans

// "VARSTORE_OCMR_SETTINGS_NAME": the overclocking settings.
namespace overclock {
inline constexpr UINT16 kCpuRatioMode = 0;
inline constexpr UINT16 kCpuFrequency = 2;  // u16 MHz
inline constexpr UINT16 kDramFrequency = 10;
inline constexpr UINT16 kTimings = 20;   // one byte per timing row
inline constexpr UINT16 kVoltages = 36;  // one byte per voltage row
inline constexpr UINT16 kDramProfile = 54;
inline constexpr UINT16 kEcoMode = 60;
}  // namespace overclock

}  // namespace board::setup_forms
