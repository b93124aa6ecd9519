#!/usr/bin/python3
"""Compiles a readable setup-data description into the engine's setup-data blob.

Input: a TOML file (see resources/setup_data/) with the screen header, the
formset records, the pages it lists itself and the variable table, and the
package list of the formset marked `prebuilt`, whose forms become pages and
controls after the listed pages (prebuilt_forms.py). Output: the section
content (the 16-byte sub-type GUID, then the blob) and the header
`setup_variables.h` with the named variable indices.

Blob layout (every field little-endian; offsets are u32):

  header (68 bytes)
     0  16  signature "FOYER-SETUPDATA\\0"
    16   4  blob length in bytes
    20  16  GUID of the root formset (the formset of the blob's own pages)
    36   4  format version
    40   4  offset of the screen header                        (from blob start)
    44   4  offset of the page table: count, offsets of pages   (offsets from blob start)
    48   4  offset of the control table; control offsets count from it, and
            offset 0 is the empty entry, so the table opens with 64 zero bytes
    52   4  offset of the variable table: count, offsets        (offsets from table start)
    56   4  offset of the forms-package lengths: one u32 pair per formset
            record; pair k - 1 holds the forms-package length of record k
    60   4  offset of the special-variable list: count, offsets (offsets from list start)
    64   4  offset of the formset list: count, offsets          (offsets from list start)
  screen header (16 bytes): u16 title string at +8, u16 version string at +10
  formset record (20 bytes): GUID, u16 class, u16 subclass
  special-variable record (40 bytes and its path text, on 8-byte
      boundaries): GUID of the variable that template conditions test,
      u16 kind, u16 flags, u16 action, u16 bytes of path text, GUID of a
      firmware file, then the paths in UTF-16 separated by '|'
  page record (36 + 4 x max(count, 1) bytes): u64 handle, u16 formset,
      u16 form id, u16 0, u16 title, u16 page index, u16 parent, u32 flags,
      u32 0, u32 count, u32 control offsets (from the control table; 0 is
      an empty entry), zero padding
  control record (64 bytes and the value area, on 8-byte boundaries): the
      engine's control record with handle 0 and its two opcode fields as
      offsets (see prebuilt_forms.py)
  variable record (128 bytes): GUID, CHAR16[40] name, u32 attributes,
      u32 varstore id, u32 flags, u16 name string, u16 0, u64 handle,
      u16 size, 6 bytes 0
"""

import argparse
import re
import struct
import sys
import tomllib
import uuid
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from outputs import write_if_changed  # noqa: E402

import prebuilt_forms

SECTION_GUID = uuid.UUID("FE612B72-203C-47B1-8560-A66D946EB371")
SIGNATURE = b"FOYER-SETUPDATA\0"
FORMAT_VERSION = 1

HEADER_SIZE = 68
SCREEN_HEADER_SIZE = 16
FORMSET_RECORD_SIZE = 20
PAGE_HEADER_SIZE = 32
CONTROL_HEADER_SIZE = 64
VARIABLE_RECORD_SIZE = 128
VARIABLE_NAME_CHARS = 40
RECORD_ALIGNMENT = 8

EMPTY_CONTROL = "empty"
# A root-page link to the page of a prebuilt form: "link:<form id>".
LINK_CONTROL = "link:"

VARIABLE_FLAGS = {
    "no_write": 0x2,
    "cache_only": 0x4,
    "efi": 0x1000,
    "name_value": 0x2000,
}
PAGE_FLAGS = {
    "not_top_level": 0x1,
    "modal": 0x10,
    "uncovered_formset_top": 0x20,
    "standard_form_map": 0x40,
}

SPECIAL_KINDS = {
    "boot_entries": 1,
    "menu_entries": 3,
    "languages": 5,
    "legacy_groups": 7,
    "dynamic_page_links": 14,
    "driver_health_drivers": 16,
    "driver_health_controllers": 17,
    "driver_order": 18,
}
SPECIAL_FLAGS = {
    "action": 0x1,
    "boot_file": 0x2,
    "boot_file_paths": 0x4,
    "announce_expansion": 0x8,
}
SPECIAL_ACTIONS = {
    "none": 0,
    "boot_entry": 1,
    "menu_action": 2,
    "form_callback": 3,
    "select_legacy_group": 7,
    "rewrite_variable_6": 8,
    "driver_health_list": 16,
    "driver_health_repair": 17,
}
SPECIAL_RECORD_SIZE = 40

IDENTIFIER_PATTERN = re.compile(r"^[A-Z][A-Za-z0-9]*$")


class SetupDataError(Exception):
    """A fault in the setup-data description."""


def align(data, alignment=RECORD_ALIGNMENT):
    data += b"\0" * (-len(data) % alignment)


def parse_guid(text, aliases, where):
    text = aliases.get(text, text)
    try:
        return uuid.UUID(text)
    except (ValueError, AttributeError, TypeError):
        raise SetupDataError(f"{where}: {text!r} is neither a GUID nor a name from [guids]") from None


def u16(value, where):
    if not isinstance(value, int) or not 0 <= value <= 0xFFFF:
        raise SetupDataError(f"{where}: {value!r} is not a 16-bit value")
    return value


def u32(value, where):
    if not isinstance(value, int) or not 0 <= value <= 0xFFFFFFFF:
        raise SetupDataError(f"{where}: {value!r} is not a 32-bit value")
    return value


def flag_bits(names, known, where):
    bits = 0
    for name in names:
        if name not in known:
            raise SetupDataError(f"{where}: unknown flag {name!r} (known: {', '.join(known)})")
        bits |= known[name]
    return bits


def check_keys(table, allowed, where):
    unknown = set(table) - set(allowed)
    if unknown:
        raise SetupDataError(f"{where}: unknown field(s) {', '.join(sorted(unknown))}")


def read_variables(description, aliases):
    listed = {}
    for number, entry in enumerate(description.get("variable", [])):
        where = f"variable #{number + 1}"
        check_keys(entry, {"index", "key", "name", "guid", "size", "attributes", "varstore_id",
                           "flags", "name_string"}, where)
        for field in ("index", "name", "guid"):
            if field not in entry:
                raise SetupDataError(f"{where}: missing {field}")
        index = u32(entry["index"], f"{where} index")
        where = f"variable {index}"
        if index in listed:
            raise SetupDataError(f"{where}: index listed twice")
        listed[index] = {
            "index": index,
            "key": entry.get("key"),
            "name": entry["name"],
            "guid": parse_guid(entry["guid"], aliases, where),
            "size": u16(entry.get("size", 0), f"{where} size"),
            "attributes": u32(entry.get("attributes", 0), f"{where} attributes"),
            "varstore_id": u32(entry.get("varstore_id", 0), f"{where} varstore_id"),
            "flags": flag_bits(entry.get("flags", []), VARIABLE_FLAGS, where),
            "name_string": u16(entry.get("name_string", 0), f"{where} name_string"),
        }
    reserved = description.get("reserved")
    last = max(listed, default=-1)
    if reserved is not None:
        check_keys(reserved, {"last_index", "attributes"}, "[reserved]")
        last_index = u32(reserved.get("last_index", last), "[reserved] last_index")
        if "reserved" not in aliases:
            raise SetupDataError("[reserved]: [guids] needs a 'reserved' GUID")
        for index in range(last_index + 1):
            if index not in listed:
                listed[index] = {
                    "index": index, "key": None, "name": f"Reserved{index}",
                    "guid": parse_guid("reserved", aliases, "[reserved]"), "size": 0,
                    "attributes": u32(reserved.get("attributes", 7), "[reserved] attributes"),
                    "varstore_id": 0, "flags": 0, "name_string": 0,
                }
        last = max(last, last_index)
    missing = [i for i in range(last + 1) if i not in listed]
    if missing:
        raise SetupDataError(f"variable table has gaps at {missing}: list them or add [reserved]")
    if not listed:
        raise SetupDataError("the variable table is empty; the engine needs at least one record")
    variables = [listed[i] for i in range(last + 1)]

    seen_names = {}
    seen_keys = {}
    for variable in variables:
        where = f"variable {variable['index']}"
        name = variable["name"]
        if not isinstance(name, str) or not name:
            raise SetupDataError(f"{where}: name must be a non-empty text")
        if len(name) >= VARIABLE_NAME_CHARS:
            raise SetupDataError(f"{where}: name {name!r} is longer than {VARIABLE_NAME_CHARS - 1} characters")
        if any(ord(c) > 0xFFFF or ord(c) == 0 for c in name):
            raise SetupDataError(f"{where}: name {name!r} is not plain UCS-2")
        identity = (name, variable["guid"])
        if identity in seen_names:
            raise SetupDataError(f"{where}: {name} with this GUID is already index {seen_names[identity]}")
        seen_names[identity] = variable["index"]
        key = variable["key"]
        if key is not None:
            if not isinstance(key, str) or not IDENTIFIER_PATTERN.match(key):
                raise SetupDataError(f"{where}: key {key!r} is not a CamelCase identifier")
            if key in seen_keys:
                raise SetupDataError(f"{where}: key {key} is already index {seen_keys[key]}")
            seen_keys[key] = variable["index"]
    return variables


def read_formsets(description):
    formsets = []
    for number, entry in enumerate(description.get("formset", [])):
        where = f"formset {number}"
        check_keys(entry, {"guid", "class", "subclass", "forms_package_length", "prebuilt"}, where)
        if "guid" not in entry:
            raise SetupDataError(f"{where}: missing guid")
        prebuilt = entry.get("prebuilt", False)
        if not isinstance(prebuilt, bool):
            raise SetupDataError(f"{where}: prebuilt is true or false")
        if prebuilt and (number == 0 or "forms_package_length" in entry):
            raise SetupDataError(f"{where}: a prebuilt formset is not the first and takes its length from its package")
        formsets.append({
            "prebuilt": prebuilt,
            "guid": parse_guid(entry["guid"], {}, where),
            "class": u16(entry.get("class", 0), f"{where} class"),
            "subclass": u16(entry.get("subclass", 0), f"{where} subclass"),
            "forms_package_length": u32(entry.get("forms_package_length", 0), f"{where} forms_package_length"),
        })
    if not formsets:
        raise SetupDataError("at least one [[formset]] is needed")
    return formsets


def read_pages(description, formset_count):
    pages = []
    entries = description.get("page", [])
    for number, entry in enumerate(entries):
        where = f"page {number}"
        check_keys(entry, {"formset", "form_id", "title_string", "parent", "flags", "controls"}, where)
        formset = u16(entry.get("formset", 0), f"{where} formset")
        if formset >= formset_count:
            raise SetupDataError(f"{where}: formset {formset} does not exist")
        parent = u16(entry.get("parent", 0), f"{where} parent")
        if parent >= len(entries):
            raise SetupDataError(f"{where}: parent page {parent} does not exist")
        controls = entry.get("controls", [])
        for control in controls:
            if control != EMPTY_CONTROL and not (isinstance(control, str) and control.startswith(LINK_CONTROL)):
                raise SetupDataError(
                    f"{where}: control {control!r} is unknown ({EMPTY_CONTROL!r} or '{LINK_CONTROL}<form id>')")
        pages.append({
            "formset": formset,
            "form_id": u16(entry.get("form_id", 0), f"{where} form_id"),
            "title": u16(entry.get("title_string", 0), f"{where} title_string"),
            "parent": parent,
            "flags": flag_bits(entry.get("flags", []), PAGE_FLAGS, where),
            "controls": list(controls),
        })
    if not pages:
        raise SetupDataError("at least the root page is needed")
    return pages


def read_specials(description, aliases):
    records = []
    seen = set()
    for number, entry in enumerate(description.get("special", [])):
        where = f"special #{number + 1}"
        check_keys(entry, {"variable", "kind", "flags", "action", "file", "paths"}, where)
        for field in ("variable", "kind"):
            if field not in entry:
                raise SetupDataError(f"{where}: missing {field}")
        guid = parse_guid(entry["variable"], aliases, where)
        if guid in seen:
            raise SetupDataError(f"{where}: the variable {guid} has a record already")
        seen.add(guid)
        if entry["kind"] not in SPECIAL_KINDS:
            raise SetupDataError(f"{where}: unknown kind {entry['kind']!r} (known: {', '.join(SPECIAL_KINDS)})")
        action = entry.get("action", "none")
        if action not in SPECIAL_ACTIONS:
            raise SetupDataError(f"{where}: unknown action {action!r} (known: {', '.join(SPECIAL_ACTIONS)})")
        flags = flag_bits(entry.get("flags", []), SPECIAL_FLAGS, where)
        if (action != "none") != bool(flags & SPECIAL_FLAGS["action"]):
            raise SetupDataError(f"{where}: an action needs the \"action\" flag, and the flag an action")
        paths = entry.get("paths", [])
        if not isinstance(paths, list) or any(not isinstance(p, str) or not p or "|" in p for p in paths):
            raise SetupDataError(f"{where}: paths is a list of non-empty texts without '|'")
        if bool(paths) != bool(flags & SPECIAL_FLAGS["boot_file_paths"]):
            raise SetupDataError(f"{where}: paths go with the \"boot_file_paths\" flag")
        if ("file" in entry) != bool(flags & SPECIAL_FLAGS["boot_file"]):
            raise SetupDataError(f"{where}: a file goes with the \"boot_file\" flag")
        text = "|".join(paths).encode("utf-16-le")
        file_guid = parse_guid(entry["file"], aliases, where) if "file" in entry else uuid.UUID(int=0)
        records.append(guid.bytes_le + struct.pack("<HHHH", SPECIAL_KINDS[entry["kind"]], flags,
                                                   SPECIAL_ACTIONS[action], u16(len(text), f"{where} paths"))
                       + file_guid.bytes_le + text)
    return records


def page_record(index, page, offsets):
    record = struct.pack("<QHHHHHHIII", 0, page["formset"], page["form_id"], 0, page["title"], index,
                         page["parent"], page["flags"], 0, len(offsets))
    record += b"".join(struct.pack("<I", offset) for offset in offsets)
    # The loader copies 36 + 4 x max(count, 1) bytes of a page.
    return record + b"\0" * (PAGE_HEADER_SIZE + 4 * max(len(offsets), 1) + 4 - len(record))


def add_prebuilt_pages(formsets, pages, variables, forms):
    """Appends the pages of the prebuilt formset; returns the private
    variables its questions need and the pages of its forms."""
    marked = [i for i, formset in enumerate(formsets) if formset["prebuilt"]]
    if len(marked) > 1:
        raise SetupDataError("only one formset can be prebuilt")
    if not marked:
        if forms is not None:
            raise SetupDataError("a forms package was given but no formset is prebuilt")
        return [], {}, None
    if forms is None:
        raise SetupDataError(f"formset {marked[0]} is prebuilt: the compiler needs its package list (--forms)")
    table = prebuilt_forms.Variables(variables)
    try:
        built = prebuilt_forms.prebuild(forms, marked[0], len(pages), table)
    except prebuilt_forms.FormsError as error:
        raise SetupDataError(f"the prebuilt formset: {error}") from None
    formset = formsets[marked[0]]
    if built["guid"] != formset["guid"]:
        raise SetupDataError(f"formset {marked[0]} is {formset['guid']} but its package holds {built['guid']}")
    formset["forms_package_length"] = built["forms_package_length"]
    pages.extend(built["pages"])
    return table.private, built["form_pages"], built


def resolve_links(pages, form_pages, built):
    """Turns "link:<form id>" entries into root-link control records."""
    below_root = [i for i, page in enumerate(pages) if i > 0 and page["parent"] == 0]
    for number, page in enumerate(pages):
        for place, control in enumerate(page["controls"]):
            if not isinstance(control, str) or not control.startswith(LINK_CONTROL):
                continue
            where = f"page {number}"
            try:
                form_id = int(control[len(LINK_CONTROL):], 0)
            except ValueError:
                raise SetupDataError(f"{where}: {control!r} does not name a form id") from None
            if form_id not in form_pages:
                raise SetupDataError(f"{where}: {control!r} names a form the prebuilt formset lacks")
            target = form_pages[form_id]
            if target not in below_root:
                raise SetupDataError(f"{where}: {control!r} names a page that has a parent")
            page["controls"][place] = prebuilt_forms.root_link(target, below_root.index(target), built["title"],
                                                               built["help"])


def variable_record(variable):
    name = variable["name"].encode("utf-16-le")
    name += b"\0" * (VARIABLE_NAME_CHARS * 2 - len(name))
    record = variable["guid"].bytes_le + name
    record += struct.pack("<IIIHHQH", variable["attributes"], variable["varstore_id"], variable["flags"],
                          variable["name_string"], 0, 0, variable["size"])
    record += b"\0" * (VARIABLE_RECORD_SIZE - len(record))
    assert len(record) == VARIABLE_RECORD_SIZE
    return record


def offset_list(count, first_record, record_size):
    """A u32 count and the offsets of records stored back to back."""
    return struct.pack("<I", count) + b"".join(
        struct.pack("<I", first_record + i * record_size) for i in range(count))


def build_blob(description, forms=None):
    check_keys(description, {"screen", "formset", "page", "guids", "variable", "reserved", "special"}, "description")
    aliases = {k: v for k, v in description.get("guids", {}).items()}
    formsets = read_formsets(description)
    pages = read_pages(description, len(formsets))
    variables = read_variables(description, aliases)
    private, form_pages, built = add_prebuilt_pages(formsets, pages, variables, forms)
    resolve_links(pages, form_pages, built)
    variables = variables + private
    specials = read_specials(description, aliases)
    screen = description.get("screen", {})
    check_keys(screen, {"title_string", "version_string"}, "[screen]")

    blob = bytearray(HEADER_SIZE)
    offsets = {}

    offsets["screen"] = len(blob)
    blob += struct.pack("<8sHHHH", b"", u16(screen.get("title_string", 0), "[screen] title_string"),
                        u16(screen.get("version_string", 0), "[screen] version_string"), 0, 0)
    align(blob)

    offsets["formsets"] = len(blob)
    list_size = 4 + 4 * len(formsets)
    blob += offset_list(len(formsets), list_size, FORMSET_RECORD_SIZE)
    for formset in formsets:
        blob += formset["guid"].bytes_le + struct.pack("<HH", formset["class"], formset["subclass"])
    align(blob)

    offsets["package_lengths"] = len(blob)
    for k in range(len(formsets)):
        following = formsets[k + 1]["forms_package_length"] if k + 1 < len(formsets) else 0
        blob += struct.pack("<II", following, 0)
    align(blob)

    offsets["specials"] = len(blob)
    list_size = 4 + 4 * len(specials)
    position = list_size + (-list_size % RECORD_ALIGNMENT)
    blob += struct.pack("<I", len(specials))
    for record in specials:
        blob += struct.pack("<I", position)
        position += len(record) + (-len(record) % RECORD_ALIGNMENT)
    align(blob)
    for record in specials:
        blob += record
        align(blob)

    # Control records first, so that pages know their offsets; offset 0 is
    # the empty entry, which the table's 64 zero bytes keep free.
    controls = bytearray(CONTROL_HEADER_SIZE)
    page_controls = []
    for page in pages:
        placed = []
        for control in page["controls"]:
            if control == EMPTY_CONTROL or control == 0:
                placed.append(0)
                continue
            placed.append(len(controls))
            controls += control
        page_controls.append(placed)

    records = [page_record(i, page, page_controls[i]) for i, page in enumerate(pages)]
    offsets["pages"] = len(blob)
    table_size = 4 + 4 * len(pages)
    first = offsets["pages"] + table_size + (-(offsets["pages"] + table_size) % RECORD_ALIGNMENT)
    blob += struct.pack("<I", len(pages))
    position = first
    for record in records:
        blob += struct.pack("<I", position)
        position += len(record) + (-len(record) % RECORD_ALIGNMENT)
    align(blob)
    for record in records:
        blob += record
        align(blob)

    offsets["controls"] = len(blob)
    blob += controls
    align(blob)

    offsets["variables"] = len(blob)
    list_size = 4 + 4 * len(variables)
    first = list_size + (-list_size % RECORD_ALIGNMENT)
    blob += offset_list(len(variables), first, VARIABLE_RECORD_SIZE)
    align(blob)
    for variable in variables:
        blob += variable_record(variable)

    struct.pack_into("<16sI16sI", blob, 0, SIGNATURE, len(blob), formsets[0]["guid"].bytes_le, FORMAT_VERSION)
    struct.pack_into("<7I", blob, 40, offsets["screen"], offsets["pages"], offsets["controls"],
                     offsets["variables"], offsets["package_lengths"], offsets["specials"], offsets["formsets"])
    return bytes(blob), variables


def guid_initializer(value):
    b = value.bytes_le
    d1, d2, d3 = struct.unpack("<IHH", b[:8])
    tail = ", ".join(f"0x{x:02X}" for x in b[8:])
    return f"{{0x{d1:08X}, 0x{d2:04X}, 0x{d3:04X}, {{{tail}}}}}"


def header_text(variables):
    lines = [
        "// Named indices of the setup-data variable table, generated from",
        "// resources/setup_data. Do not edit: change the description and rebuild.",
        "#pragma once",
        "",
        '#include "platform/uefi/types.h"',
        "",
        "// Sub-type GUID that opens the setup-data section of the driver's file.",
        f"inline constexpr EFI_GUID kSetupDataSectionGuid = {guid_initializer(SECTION_GUID)};",
        "",
        "// Number of records in the variable table of the built blob.",
        f"inline constexpr UINT32 kSetupVariableCount = {len(variables)};",
        "",
        "enum class SetupVariableIndex : UINT32 {",
    ]
    for variable in variables:
        if variable["key"]:
            lines.append(f"  {variable['key']} = {variable['index']},")
    lines += ["};", ""]
    return "\n".join(lines)


def compile_description(path, forms_path=None):
    """Returns (section content, header text) for a description file and
    the package list of its prebuilt formset."""
    try:
        with open(path, "rb") as source:
            description = tomllib.load(source)
    except tomllib.TOMLDecodeError as error:
        raise SetupDataError(f"{path}: {error}") from None
    try:
        forms = Path(forms_path).read_bytes() if forms_path is not None else None
    except OSError as error:
        raise SetupDataError(f"{forms_path}: {error.strerror}") from None
    try:
        blob, variables = build_blob(description, forms)
    except SetupDataError as error:
        raise SetupDataError(f"{path}: {error}") from None
    return SECTION_GUID.bytes_le + blob, header_text(variables)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("description", help="TOML description")
    parser.add_argument("--output", required=True, help="section content to write (setup_data.bin)")
    parser.add_argument("--header", required=True, help="C++ header to write")
    parser.add_argument("--forms", help="package list of the prebuilt formset")
    args = parser.parse_args(argv)
    try:
        content, header = compile_description(args.description, args.forms)
    except (SetupDataError, OSError) as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    write_if_changed(args.output, content)
    write_if_changed(args.header, header.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
