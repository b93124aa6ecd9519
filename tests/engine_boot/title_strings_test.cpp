// The title and version lines completed in every language the handshake
// lists, and by a form request of another driver that comes before it, a
// language without its templates ending the run there, and a second run
// leaving finished texts alone.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/language_table.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/form_browser.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/title_strings.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "tests/engine_boot/boot_machine.h"
#include "tests/engine_util/hii_packages.h"
#include "tools/forms/form_builder.h"
#include "tools/forms/string_table.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;

constexpr EFI_STRING_ID kTitle = 3;
constexpr EFI_STRING_ID kVersion = 4;
// Used for both the form set and the package list that carries it, so the request in the last test
// comes from a form set that is not the engine's own.
constexpr EFI_GUID kOtherFormSetGuid = {0x51C0D2E3, 0x7A4B, 0x4C9D, {0x8E, 0x1F, 0x20, 0x31, 0x42, 0x53, 0x64, 0x75}};

// A string that cannot be fetched reads "(none)", which matches neither a finished line nor a
// template, so it fails the checks below. The fetched copy is freed when the function returns.
std::u16string Text(EFI_STRING_ID id, const CHAR16 *language) {
  PoolPtr<CHAR16> text(GetHiiStringCopy(gEngineHiiHandle, id, language));
  return text ? std::u16string(reinterpret_cast<const char16_t *>(text.get())) : u"(none)";
}

// Sets the list the language table is built from, terminating NUL included. It has to come before
// the handshake or BuildLanguageTable(), because changing the variable does not touch a table that
// exists.
void ListLanguages(BootBoard &board, const char *codes) {
  board.SetVariable(u"PlatformLangCodes", gEfiGlobalVariableGuid, std::vector<UINT8>(codes, codes + strlen(codes) + 1),
                    6);
}

TEST(TitleStrings, TheHandshakeCompletesBothLinesInEveryListedLanguage) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.AddBootOption(kResettingImage);
              board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({kResettingImage}));
              board.Start();
              // French is left out on purpose: the check at the end needs a language that has
              // templates but is not listed.
              ListLanguages(board, "en-US;de-DE;ru-RU");
              board.Handshake();
              struct Expected {
                const CHAR16 *Language;
                std::u16string Title;
                std::u16string Version;
              };
              // The templates print with %x, so the numbers show their hexadecimal digits: 2018 on
              // screen is the value 0x2018, and 2.17.1246 comes from 0x2, 0x17 and 0x1246. Only
              // the words around them change with the language.
              const Expected expected[] = {
                  {u"en-US", u"Setup Utility - Copyright (C) 2018", u"Version 2.17.1246. Copyright (C) 2018"},
                  {u"de-DE", u"Setup-Programm - Copyright (C) 2018", u"Version 2.17.1246. Copyright (C) 2018"},
                  {u"ru-RU", u"Программа настройки - Copyright (C) 2018", u"Версия 2.17.1246. Copyright (C) 2018"},
              };
              for (const Expected &e : expected) {
                // Narrows the five ASCII characters of the code for the message.
                const std::string language(e.Language, e.Language + 5);
                if (Text(kTitle, e.Language) != e.Title) problems.push_back("title in " + language);
                if (Text(kVersion, e.Language) != e.Version) problems.push_back("version in " + language);
              }
              // A language not in the table keeps its templates.
              if (Text(kTitle, u"fr-FR").find(u"%04x") == std::u16string::npos) problems.push_back("French done");
              return problems;
            }),
            Problems{});
}

// The unknown language stands between two known ones, so the result shows where the run stopped:
// English before it is finished, German after it still has its templates.
TEST(TitleStrings, ALanguageWithoutTemplatesEndsTheRunAndASecondRunChangesNothing) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.Start();
              ListLanguages(board, "en-US;xx-XX;de-DE");
              // No handshake runs in this test, so the table that FillTitleAndVersionStrings()
              // goes through is built by hand.
              if (BuildLanguageTable() != EFI_SUCCESS) return Problems{"no language table"};
              FillTitleAndVersionStrings();
              // Kept to compare with the text after the second run.
              const std::u16string english = Text(kVersion, u"en-US");
              if (english != u"Version 2.17.1246. Copyright (C) 2018") problems.push_back("English version");
              // Compared with the full template, so a line that was filled in part would fail as
              // well.
              if (Text(kVersion, u"de-DE") != u"Version %x.%02x.%04x. Copyright (C) %04x")
                problems.push_back("German version touched");
              if (Text(kTitle, u"de-DE") != u"Setup-Programm - Copyright (C) %04x")
                problems.push_back("German title touched");
              // The finished lines hold no format directives any more. A second run that formatted
              // or extended them again would change the text kept above.
              FillTitleAndVersionStrings();
              if (Text(kVersion, u"en-US") != english) problems.push_back("second run");
              // The English title is checked only here, so this one line covers the first run
              // filling it and the second leaving it alone.
              if (Text(kTitle, u"en-US") != u"Setup Utility - Copyright (C) 2018") problems.push_back("English title");
              return problems;
            }),
            Problems{});
}

// Another driver's form request completes the lines before the setup shows
// its forms; a request without forms is refused before that.
TEST(TitleStrings, AFormRequestCompletesTheLinesBeforeTheFormsShow) {
  EXPECT_EQ(
      InFreshProcess([] {
        Problems problems;
        BootBoard board;
        board.Start();
        ListLanguages(board, "en-US;de-DE");
        // Built before the requests, since the lines are completed for the languages in this table
        // and no handshake has made one.
        if (BuildLanguageTable() != EFI_SUCCESS) return Problems{"no language table"};
        // The engine's own package list serves as the request without forms.
        EFI_HII_HANDLE noForms[] = {gEngineHiiHandle};
        if (gFormBrowser2.SendForm(&gFormBrowser2, noForms, 1, nullptr, 0, nullptr, nullptr) != EFI_NOT_FOUND)
          problems.push_back("a request without forms taken");
        // The template must still be there after the refusal, or the check after the second
        // request would prove nothing.
        if (Text(kTitle, u"en-US").find(u"%04x") == std::u16string::npos) problems.push_back("done too early");

        forms::StringTable strings;
        // Add() returns the id that the form set stores in place of the text, so the strings and
        // the forms must end up in the same package list.
        forms::FormSet formSet({.Guid = kOtherFormSetGuid, .Title = strings.Add(u"Other"), .Help = 0});
        formSet.AddForm(1, strings.Add(u"Other")).Subtitle(strings.Add(u"Nothing to set"));
        // The string package is made last, when all the Add() calls are done; a string added later
        // would leave the form with an id that the list does not hold.
        const forms::Bytes list = forms::PackageList(kOtherFormSetGuid, {formSet.Package(), strings.Package("en-US")});
        EFI_HII_HANDLE withForms[] = {hii_packages::Register(gBS, list)};
        // This machine has no screen: the setup cannot show them.
        if (gFormBrowser2.SendForm(&gFormBrowser2, withForms, 1, nullptr, 0, nullptr, nullptr) != EFI_NOT_FOUND)
          problems.push_back("forms shown without a screen");
        // Both requests end in EFI_NOT_FOUND, so the status cannot tell them apart. What differs
        // is that this one got far enough to complete the lines.
        if (Text(kTitle, u"en-US") != u"Setup Utility - Copyright (C) 2018") problems.push_back("English title");
        // German is looked at too, because the request must complete the lines in the other listed
        // languages and not just in the first.
        if (Text(kVersion, u"de-DE") != u"Version 2.17.1246. Copyright (C) 2018") problems.push_back("German version");
        return problems;
      }),
      Problems{});
}

}  // namespace
