#!/usr/bin/python3
"""Compiles the engine's string sources into an HII package list and a header.

The source folder holds `languages.txt` (one language code a line, in the
order of the engine's language table; the first one defines the strings) and
one `<code>.strings` file per language. Each line of a strings file is

    <id> <NAME> "<text>"

where the id is a decimal string id, the name is UPPER_SNAKE_CASE and the
text is a quoted string with the escapes \\" \\\\ \\n \\r \\t and \\uXXXX.
Blank lines and lines starting with '#' are ignored. Every language must
carry exactly the ids and names of the first language, with the same
printf-style placeholders in the same order.

Output: the package list (one string package per language, then any
further packages given with --add-package, then the end package) and
`engine_strings.h` with `enum class EngineString`.
"""

import argparse
import re
import struct
import sys
import uuid
from dataclasses import dataclass
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from outputs import write_if_changed  # noqa: E402

# Fixed GUID of the engine's own package list.
PACKAGE_LIST_GUID = uuid.UUID("68D00AA5-FC58-4E63-AE1F-A415D82AAE4E")

PACKAGE_TYPE_STRINGS = 0x04
PACKAGE_TYPE_END = 0xDF
SIBT_END = 0x00
SIBT_STRING_UCS2 = 0x14
SIBT_SKIP2 = 0x21
SIBT_SKIP1 = 0x22
STRING_PACKAGE_FIXED_HEADER = 46
PACKAGE_LIST_HEADER = 20
PACKAGE_HEADER = 4
MAX_PACKAGE_LENGTH = 0xFFFFFF

# The string that names its own language; the package header points at it.
LANGUAGE_NAME_ID = 1
MAX_STRING_ID = 0xFFFF

LINE_PATTERN = re.compile(r'^(\d+)\s+([A-Z][A-Z0-9_]*)\s+"(.*)"\s*$')
NAME_PATTERN = re.compile(r"^[A-Z][A-Z0-9]*(_[A-Z0-9]+)*$")
LANGUAGE_PATTERN = re.compile(r"^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$")
# A placeholder of the firmware's print: flags, width, precision, a size
# prefix and the conversion letter.
PLACEHOLDER_PATTERN = re.compile(r"%(%|[-+ 0#,]*(?:\d+|\*)?(?:\.(?:\d+|\*))?[lL]?[A-Za-z])")


class StringsError(Exception):
    """A fault in the string sources; the message names file and line."""


@dataclass
class StringEntry:
    id: int
    name: str
    text: str
    line: int


@dataclass
class Language:
    code: str
    path: Path
    entries: dict  # id -> StringEntry


def camel_case(name):
    return "".join(part[0] + part[1:].lower() for part in name.split("_"))


def unescape(raw, where):
    out = []
    i = 0
    while i < len(raw):
        c = raw[i]
        if c == '"':
            raise StringsError(f"{where}: unescaped quote inside the text")
        if c != "\\":
            out.append(c)
            i += 1
            continue
        if i + 1 >= len(raw):
            raise StringsError(f"{where}: text ends in a lone backslash")
        e = raw[i + 1]
        simple = {'"': '"', "\\": "\\", "n": "\n", "r": "\r", "t": "\t"}
        if e in simple:
            out.append(simple[e])
            i += 2
        elif e == "u":
            digits = raw[i + 2:i + 6]
            if not re.fullmatch(r"[0-9A-Fa-f]{4}", digits):
                raise StringsError(f"{where}: \\u needs four hexadecimal digits")
            out.append(chr(int(digits, 16)))
            i += 6
        else:
            raise StringsError(f"{where}: unknown escape \\{e}")
    return "".join(out)


def check_text(text, where):
    for c in text:
        code = ord(c)
        if code == 0:
            raise StringsError(f"{where}: NUL inside the text")
        if code > 0xFFFF or 0xD800 <= code <= 0xDFFF:
            raise StringsError(f"{where}: character U+{code:04X} is outside UCS-2")


def placeholders(text):
    return ["%" + p for p in PLACEHOLDER_PATTERN.findall(text) if p != "%"]


def content_lines(path):
    """(line number, "path:line", stripped text) of every line that is
    neither blank nor a '#' comment."""
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        stripped = line.strip()
        if stripped and not stripped.startswith("#"):
            yield number, f"{path}:{number}", stripped


def parse_language(code, path):
    if not path.is_file():
        raise StringsError(f"{path}: missing strings file for language {code}")
    entries = {}
    names = {}
    for number, where, stripped in content_lines(path):
        match = LINE_PATTERN.match(stripped)
        if not match:
            raise StringsError(f'{where}: expected <id> <NAME> "<text>"')
        string_id = int(match.group(1))
        name = match.group(2)
        if not 1 <= string_id <= MAX_STRING_ID:
            raise StringsError(f"{where}: string id {string_id} is outside 1-{MAX_STRING_ID}")
        if not NAME_PATTERN.match(name):
            raise StringsError(f"{where}: name {name} is not UPPER_SNAKE_CASE")
        if string_id in entries:
            raise StringsError(f"{where}: id {string_id} already defined on line {entries[string_id].line}")
        if name in names:
            raise StringsError(f"{where}: name {name} already defined on line {names[name].line}")
        text = unescape(match.group(3), where)
        check_text(text, where)
        entry = StringEntry(string_id, name, text, number)
        entries[string_id] = entry
        names[name] = entry
    return Language(code, path, entries)


def read_languages(folder):
    manifest = folder / "languages.txt"
    if not manifest.is_file():
        raise StringsError(f"{manifest}: missing language list")
    codes = []
    for number, line in enumerate(manifest.read_text(encoding="ascii").splitlines(), start=1):
        code = line.strip()
        if not code or code.startswith("#"):
            continue
        if not LANGUAGE_PATTERN.match(code):
            raise StringsError(f"{manifest}:{number}: {code!r} is not a language code")
        if code in codes:
            raise StringsError(f"{manifest}:{number}: language {code} listed twice")
        codes.append(code)
    if not codes:
        raise StringsError(f"{manifest}: no languages listed")
    return [parse_language(code, folder / f"{code}.strings") for code in codes]


def check_consistency(languages):
    base = languages[0]
    if LANGUAGE_NAME_ID not in base.entries:
        raise StringsError(f"{base.path}: string {LANGUAGE_NAME_ID} (the language's own name) is missing")
    camel = {}
    for entry in base.entries.values():
        other = camel.setdefault(camel_case(entry.name), entry)
        if other is not entry:
            raise StringsError(f"{base.path}:{entry.line}: {entry.name} and {other.name} give the same enum name")
    for language in languages[1:]:
        for string_id, entry in sorted(language.entries.items()):
            where = f"{language.path}:{entry.line}"
            if string_id not in base.entries:
                raise StringsError(f"{where}: id {string_id} is not defined in {base.code}")
            expected = base.entries[string_id]
            if entry.name != expected.name:
                raise StringsError(f"{where}: id {string_id} is {expected.name} in {base.code}, not {entry.name}")
            if placeholders(entry.text) != placeholders(expected.text):
                raise StringsError(
                    f"{where}: id {string_id} {entry.name}: placeholders {placeholders(entry.text)} differ from "
                    f"{placeholders(expected.text)} in {base.code}")
        for string_id, expected in sorted(base.entries.items()):
            if string_id not in language.entries:
                raise StringsError(f"{language.path}: missing string {string_id} {expected.name}")


def skip_blocks(count):
    blocks = bytearray()
    while count > 0:
        if count <= 0xFF:
            blocks += struct.pack("<BB", SIBT_SKIP1, count)
            count = 0
        else:
            step = min(count, 0xFFFF)
            blocks += struct.pack("<BH", SIBT_SKIP2, step)
            count -= step
    return bytes(blocks)


def string_package(language):
    blocks = bytearray()
    next_id = 1
    for string_id in sorted(language.entries):
        blocks += skip_blocks(string_id - next_id)
        blocks.append(SIBT_STRING_UCS2)
        blocks += language.entries[string_id].text.encode("utf-16-le") + b"\0\0"
        next_id = string_id + 1
    blocks.append(SIBT_END)
    code = language.code.encode("ascii") + b"\0"
    header_size = STRING_PACKAGE_FIXED_HEADER + len(code)
    length = header_size + len(blocks)
    if length > MAX_PACKAGE_LENGTH:
        raise StringsError(f"{language.path}: string package of {length} bytes is too long")
    header = struct.pack("<III", length | (PACKAGE_TYPE_STRINGS << 24), header_size, header_size)
    header += b"\0" * 32  # language window
    header += struct.pack("<H", LANGUAGE_NAME_ID)
    return header + code + bytes(blocks)


def package_list(languages, extra_packages=()):
    body = b"".join(string_package(language) for language in languages)
    body += b"".join(extra_packages)
    body += struct.pack("<I", PACKAGE_HEADER | (PACKAGE_TYPE_END << 24))
    return PACKAGE_LIST_GUID.bytes_le + struct.pack("<I", PACKAGE_LIST_HEADER + len(body)) + body


def guid_initializer(value):
    b = value.bytes_le
    d1, d2, d3 = struct.unpack("<IHH", b[:8])
    tail = ", ".join(f"0x{x:02X}" for x in b[8:])
    return f"{{0x{d1:08X}, 0x{d2:04X}, 0x{d3:04X}, {{{tail}}}}}"


def header_text(languages):
    base = languages[0]
    lines = [
        "// Named ids of the engine's own strings, generated from resources/strings.",
        "// Do not edit: change the strings files and rebuild.",
        "#pragma once",
        "",
        '#include "platform/uefi/types.h"',
        "",
        "// GUID of the engine's HII package list.",
        f"inline constexpr EFI_GUID kEngineStringPackageListGuid = {guid_initializer(PACKAGE_LIST_GUID)};",
        "",
        "// Languages of the package, in the order of its string packages.",
        f"inline constexpr const char *kEngineStringLanguages[] = {{{', '.join(chr(34) + l.code + chr(34) for l in languages)}}};",
        f"inline constexpr UINT32 kEngineStringLanguageCount = {len(languages)};",
        "",
        "enum class EngineString : EFI_STRING_ID {",
    ]
    for string_id in sorted(base.entries):
        lines.append(f"  {camel_case(base.entries[string_id].name)} = {string_id},")
    lines += ["};", ""]
    return "\n".join(lines)


def read_package(path):
    """A whole HII package from a file, its length checked against its header."""
    data = Path(path).read_bytes()
    if len(data) < PACKAGE_HEADER or struct.unpack_from("<I", data)[0] & MAX_PACKAGE_LENGTH != len(data):
        raise StringsError(f"{path}: not one whole package")
    return data


def compile_folder(folder, extra_packages=()):
    """Returns (package list bytes, header text) for a strings folder."""
    languages = read_languages(Path(folder))
    check_consistency(languages)
    return package_list(languages, extra_packages), header_text(languages)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", help="folder with languages.txt and the .strings files")
    parser.add_argument("--package", required=True, help="package list to write")
    parser.add_argument("--header", required=True, help="C++ header to write")
    parser.add_argument("--add-package", action="append", default=[], help="a further package for the list")
    args = parser.parse_args(argv)
    try:
        extra = [read_package(path) for path in args.add_package]
        package, header = compile_folder(args.folder, extra)
    except StringsError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    write_if_changed(args.package, package)
    write_if_changed(args.header, header.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
