// Build-time program: writes the profile driver's package list as a
// header the driver embeds.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "reference_board/profile_driver/profile_forms.h"
#include "tools/forms/form_builder.h"
#include "tools/forms/string_table.h"

namespace {

using namespace board::profile_driver;

struct Language {
  const char *Code;
  const char16_t *Name;
  const char16_t *Title;
  const char16_t *Open;
  const char16_t *Help;
};

constexpr Language kLanguages[] = {
    {"fr-FR", u"Français", u"O.C. Profile", u"Ouvrir O.C. Profile",
     u"Enregistre les réglages sur une clé USB ou les charge depuis une clé."},
    {"zh-Hant", u"繁體中文", u"O.C. Profile", u"開啟 O.C. Profile", u"將設定儲存至USB磁碟機, 或從USB磁碟機載入設定。"},
    {"zh-Hans", u"简体中文", u"O.C. Profile", u"打开 O.C. Profile", u"将设置保存到USB驱动器, 或从USB驱动器加载设置。"},
    {"ja-JP", u"日本語", u"O.C. Profile", u"O.C. Profileを開く",
     u"設定をUSBドライブに保存、またはUSBドライブから読み込みます。"},
    {"de-DE", u"Deutsch", u"O.C. Profile", u"O.C. Profile öffnen",
     u"Speichert die Einstellungen auf einem USB-Laufwerk oder lädt sie von dort."},
    {"es-ES", u"Español", u"O.C. Profile", u"Abrir O.C. Profile",
     u"Guarda la configuración en una unidad USB o la carga desde ella."},
    {"ru-RU", u"Русский", u"O.C. Profile", u"Открыть O.C. Profile",
     u"Сохраняет настройки на USB-накопитель или загружает их с него."},
    {"ko-KR", u"한국어", u"O.C. Profile", u"O.C. Profile 열기",
     u"설정을 USB 드라이브에 저장하거나 USB 드라이브에서 불러옵니다."},
};

forms::Bytes ProfilePackageList() {
  forms::StringTable strings;
  for (const Language &language : kLanguages) strings.AddLanguage(language.Code, language.Name);
  const EFI_STRING_ID title = strings.Add(u"O.C. Profile");
  const EFI_STRING_ID open = strings.Add(u"Open O.C. Profile");
  const EFI_STRING_ID help = strings.Add(u"Saves the settings to a USB drive, or loads them from one.");
  for (const Language &language : kLanguages) {
    strings.Translate(title, language.Code, language.Title);
    strings.Translate(open, language.Code, language.Open);
    strings.Translate(help, language.Code, language.Help);
  }
  forms::FormSet set({.Guid = kProfileFormSetGuid, .Title = title, .Help = help});
  forms::Form &form = set.AddForm(kProfileFormId, title);
  form.Action({.Prompt = open, .Help = help, .Id = kOpenProfileQuestion, .Flags = forms::question_flags::kCallback});
  std::vector<forms::Bytes> packages = {set.Package()};
  for (const std::string &language : strings.Languages()) packages.push_back(strings.Package(language));
  return forms::PackageList(kProfileFormSetGuid, packages);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <package header>\n", argv[0]);
    return 2;
  }
  const forms::Bytes list = ProfilePackageList();
  std::ostringstream out;
  out << "// The profile driver's package list, generated from generate_profile_forms.cpp. Do not edit.\n"
      << "#pragma once\n\n#include \"platform/uefi/types.h\"\n\n"
      << "namespace board::profile_driver {\n\n"
      << "alignas(8) inline constexpr UINT8 kProfilePackageList[" << list.size() << "] = {";
  for (size_t i = 0; i < list.size(); ++i) out << (i % 16 ? " " : "\n    ") << unsigned{list[i]} << ",";
  out << "\n};\n\n}  // namespace board::profile_driver\n";
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out.str();
  return file ? 0 : 1;
}
