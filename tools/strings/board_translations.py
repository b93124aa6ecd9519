#!/usr/bin/python3
"""Compiles the translations of the board's form texts into a table for the
forms generator.

    board_translations.py ENGINE_STRINGS_DIR BOARD_STRINGS_DIR --output TABLE.inc

The board writes its form texts in English in the forms description; the
other languages come from BOARD_STRINGS_DIR, one `<code>.strings` file for
each language of the engine's `languages.txt` but the first. A line is

    "<English text>" "<translation>"

with the escapes of the engine's strings files; blank lines and lines
starting with '#' are ignored. Every file translates the same texts, each
once, keeping the English text's placeholders in their order. The
languages' own names are those of the engine's strings (id 1).

`untranslated.txt` in the same folder lists, one `"<text>"` a line, the
texts that stay as they are in every language: names, units and the
prompts of rows that are never shown.

The table gives, per row, the language, the English text, the translation
and the line it came from, and the untranslated texts with their lines.
The generator then stops the build on a text of the forms that is neither
translated nor listed as untranslated, and on a line whose text the forms
no longer use.
"""

import argparse
import re
import sys
from dataclasses import dataclass
from pathlib import Path

import compile_strings
from compile_strings import StringsError
from outputs import write_if_changed

LINE_PATTERN = re.compile(r'^"((?:[^"\\]|\\.)*)"\s+"((?:[^"\\]|\\.)*)"\s*$')
KEPT_PATTERN = re.compile(r'^"((?:[^"\\]|\\.)*)"\s*$')
UNTRANSLATED_FILE = "untranslated.txt"


@dataclass
class Translation:
    english: str
    text: str
    where: str


def parse_file(path):
    if not path.is_file():
        raise StringsError(f"{path}: missing translations file")
    rows = {}
    for _, where, stripped in compile_strings.content_lines(path):
        match = LINE_PATTERN.match(stripped)
        if not match:
            raise StringsError(f'{where}: expected "<English text>" "<translation>"')
        english = compile_strings.unescape(match.group(1), where)
        text = compile_strings.unescape(match.group(2), where)
        compile_strings.check_text(english, where)
        compile_strings.check_text(text, where)
        if english in rows:
            raise StringsError(f'{where}: "{english}" already translated on {rows[english].where}')
        if compile_strings.placeholders(text) != compile_strings.placeholders(english):
            raise StringsError(f'{where}: "{english}": placeholders {compile_strings.placeholders(text)} differ '
                               f"from the English {compile_strings.placeholders(english)}")
        rows[english] = Translation(english, text, where)
    return rows


def read_translations(engine_folder, board_folder):
    """[(code, own name, {English: Translation})] for every language but the first."""
    languages = compile_strings.read_languages(Path(engine_folder))
    result = []
    for language in languages[1:]:
        rows = parse_file(Path(board_folder) / f"{language.code}.strings")
        result.append((language.code, language.entries[compile_strings.LANGUAGE_NAME_ID].text, rows))
    check_same_texts(result)
    return result


def check_same_texts(languages):
    """Every file translates the texts that any file translates."""
    wanted = {}
    for code, _, rows in languages:
        for english, row in rows.items():
            wanted.setdefault(english, row)
    for code, _, rows in languages:
        for english in wanted:
            if english not in rows:
                path = Path(wanted[english].where.rsplit(":", 1)[0]).with_name(f"{code}.strings")
                raise StringsError(f'{path}: missing translation of "{english}" (given on {wanted[english].where})')


def parse_untranslated(path, languages):
    """{text: where} of the texts kept as they are; none may be translated too."""
    kept = {}
    if not path.is_file():
        return kept
    for _, where, stripped in compile_strings.content_lines(path):
        match = KEPT_PATTERN.match(stripped)
        if not match:
            raise StringsError(f'{where}: expected "<text>"')
        text = compile_strings.unescape(match.group(1), where)
        if text in kept:
            raise StringsError(f'{where}: "{text}" already listed on {kept[text]}')
        for _, _, rows in languages:
            if text in rows:
                raise StringsError(f'{where}: "{text}" is translated on {rows[text].where}')
        kept[text] = where
    return kept


def cpp_literal(text):
    """A u"" literal; characters outside printable ASCII as escapes that
    never run into the next character."""
    out = []
    for c in text:
        code = ord(c)
        if c in '"\\':
            out.append("\\" + c)
        elif 0x20 <= code < 0x7F:
            out.append(c)
        elif code < 0xA0:
            out.append(f"\\{code:03o}")
        else:
            out.append(f"\\u{code:04X}")
    return 'u"' + "".join(out) + '"'


def table_text(languages, kept=None):
    kept = kept or {}
    lines = ["// Translations of the board's form texts, generated from reference_board/setup_forms/strings.",
             "// Do not edit: change the strings files and rebuild.", "",
             "constexpr BoardLanguage kBoardLanguages[] = {"]
    lines += [f'    {{"{code}", {cpp_literal(name)}}},' for code, name, _ in languages]
    lines += ["};", "", "constexpr BoardTranslation kBoardTranslations[] = {"]
    for code, _, rows in languages:
        for row in rows.values():
            where = Path(row.where).name
            lines.append(f'    {{"{code}", {cpp_literal(row.english)}, {cpp_literal(row.text)}, "{where}"}},')
    lines += ["};", "", "constexpr BoardUntranslated kBoardUntranslated[] = {",
              "    {nullptr, nullptr},  // keeps the table from being empty"]
    lines += [f'    {{{cpp_literal(text)}, "{Path(where).name}"}},' for text, where in kept.items()]
    lines += ["};", ""]
    return "\n".join(lines)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("engine", help="the engine's strings folder (languages.txt and the language names)")
    parser.add_argument("board", help="folder with the board's <code>.strings translations")
    parser.add_argument("--output", required=True, help="table to write")
    args = parser.parse_args(argv)
    try:
        languages = read_translations(args.engine, args.board)
        kept = parse_untranslated(Path(args.board) / UNTRANSLATED_FILE, languages)
        table = table_text(languages, kept)
    except StringsError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    write_if_changed(args.output, table.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
