"""Prebuilt pages of a formset: the page and control records that the
engine's IFR parser makes for a forms package, made at build time so that
the board's own pages need no parsing when setup starts.

The records follow the engine's rules for a parsed formset, with three
differences that belong to prebuilt pages: a record names its opcodes by
offset (the question's from the start of the forms package, its 4-byte
header included; the condition's as a signed distance from the question,
or from the package start when the record has no question), handles are 0
until the loader binds the pages, and the formset's top page keeps its
own title and place instead of going under the page of other formsets.

Only what a forms package of this tree holds is read: the standard IFR
opcodes of the form builder. An opcode that runs past the package, a scope
that never closes or a question bound to a varstore that the variable
table lacks stops the build.
"""

import struct
import uuid

PACKAGE_HEADER_SIZE = 4
PACKAGE_LIST_HEADER_SIZE = 20
PACKAGE_TYPE_FORMS = 0x02
PACKAGE_TYPE_STRINGS = 0x04
PACKAGE_TYPE_END = 0xDF

CONTROL_HEADER_SIZE = 64
RECORD_ALIGNMENT = 8
MAXIMUM_VALUE_WIDTH = 2048
MAXIMUM_DEFAULTS = 0xFF

# Opcodes.
OP_FORM = 0x01
OP_SUBTITLE = 0x02
OP_TEXT = 0x03
OP_ONE_OF = 0x05
OP_CHECKBOX = 0x06
OP_NUMERIC = 0x07
OP_PASSWORD = 0x08
OP_ONE_OF_OPTION = 0x09
OP_SUPPRESS_IF = 0x0A
OP_LOCKED = 0x0B
OP_ACTION = 0x0C
OP_RESET_BUTTON = 0x0D
OP_FORM_SET = 0x0E
OP_REF = 0x0F
OP_NO_SUBMIT_IF = 0x10
OP_INCONSISTENT_IF = 0x11
OP_RULE = 0x18
OP_GRAY_OUT_IF = 0x19
OP_DATE = 0x1A
OP_TIME = 0x1B
OP_STRING = 0x1C
OP_REFRESH = 0x1D
OP_DISABLE_IF = 0x1E
OP_ORDERED_LIST = 0x23
OP_VARSTORE = 0x24
OP_VARSTORE_NAME_VALUE = 0x25
OP_VARSTORE_EFI = 0x26
OP_VARSTORE_DEVICE = 0x27
OP_END = 0x29
OP_UINT8, OP_UINT16, OP_UINT32, OP_UINT64 = 0x42, 0x43, 0x44, 0x45
OP_VALUE = 0x5A
OP_DEFAULT = 0x5B
OP_FORM_MAP = 0x5D
OP_GUID = 0x5F
OP_MODAL_TAG = 0x61
OP_REFRESH_ID = 0x62

QUESTIONS = {OP_ONE_OF, OP_CHECKBOX, OP_NUMERIC, OP_PASSWORD, OP_ACTION, OP_RESET_BUTTON, OP_REF, OP_DATE,
             OP_TIME, OP_STRING, OP_ORDERED_LIST}
STATEMENTS = QUESTIONS | {OP_SUBTITLE, OP_TEXT}
CONDITIONS = {OP_SUPPRESS_IF, OP_GRAY_OUT_IF, OP_DISABLE_IF, OP_NO_SUBMIT_IF, OP_INCONSISTENT_IF}
BOUND_QUESTIONS = {OP_ONE_OF, OP_NUMERIC, OP_CHECKBOX, OP_PASSWORD, OP_STRING, OP_DATE, OP_TIME, OP_ORDERED_LIST}

# Control types of the engine's tables.
CONTROL_TYPES = {
    OP_REF: 1, OP_TEXT: 3, OP_DATE: 4, OP_TIME: 5, OP_ONE_OF: 6, OP_SUBTITLE: 8, OP_INCONSISTENT_IF: 9,
    OP_CHECKBOX: 10, OP_NUMERIC: 11, OP_PASSWORD: 13, OP_ORDERED_LIST: 15, OP_STRING: 19, OP_NO_SUBMIT_IF: 22,
    OP_ACTION: 27, OP_RESET_BUTTON: 28,
}
CONTROL_TYPE_BOARD_LINK = 30
CONTROL_TYPE_SWITCH = 31

# Control flags.
CONTROL_VALID = 0x1
CONTROL_RESET_REQUIRED = 0x8
CONTROL_READ_ONLY = 0x10
CONTROL_INTERACTIVE = 0x20
CONTROL_DEFAULT_FROM_EXPRESSION = 0x40
CONTROL_REFRESH_SHIFT = 8
CONTROL_REFRESH_MASK = 0xFF00
CONTROL_REFRESH_ID = 0x10000

# Page flags.
PAGE_NOT_TOP_LEVEL = 0x01
PAGE_MODAL = 0x10

# The variable index a row gives a control without storage. It equals the
# index of "Setup": the loader tells the two apart by the question, which
# names a varstore only when it has one.
NO_VARIABLE = 0

# Variable flags of a question's private value.
PRIVATE_VALUE_FLAGS = 0x4000 | 0x4 | 0x2

# IFR field offsets (from the opcode's first byte).
PROMPT, HELP = 2, 4
QUESTION_ID, VARSTORE_ID, VARSTORE_INFO, QUESTION_FLAGS = 6, 8, 10, 12
KIND_FLAGS = 13
REF_FORM_ID, REF_QUESTION_ID = 13, 15
REF1_LENGTH = 15
FORM_ID, FORM_TITLE = 2, 4
FORM_SET_GUID, FORM_SET_TITLE, FORM_SET_HELP = 2, 18, 20
OPTION_FLAGS, OPTION_TYPE, OPTION_VALUE = 4, 5, 6
DEFAULT_ID, DEFAULT_TYPE, DEFAULT_VALUE = 2, 4, 5

QUESTION_FLAG_READ_ONLY = 0x01
QUESTION_FLAG_CALLBACK = 0x04
QUESTION_FLAG_RESET_REQUIRED = 0x10
CHECKBOX_DEFAULT = 0x01
CHECKBOX_DEFAULT_MFG = 0x02
OPTION_DEFAULT = 0x10
OPTION_DEFAULT_MFG = 0x20
NUMERIC_SIZE_MASK = 0x03
DATE_TIME_STORAGE_MASK = 0x30
DATE_TIME_STORED_AS_TIME = 0x10
DATE_TIME_REFRESH = 5
REFRESH_TICKS_PER_SECOND = 5
LONGEST_REFRESH_INTERVAL = 52
SLOWEST_REFRESH = 0xFF
GUID_EXTEND_CLASS = 3
GUID_EXTEND_SUBCLASS = 4
DEFAULT_ID_STANDARD = 0x0000
DEFAULT_ID_MANUFACTURING = 0x0001
BOARD_DEFAULT_ID_MANUFACTURING = 0x0020

TYPE_STRING = 0x07
TYPE_OTHER = 0x08
TYPE_BUFFER = 0x0B
TYPE_REF = 0x0C
VALUE_SIZES = {0x00: 1, 0x01: 2, 0x02: 4, 0x03: 8, 0x04: 1, 0x05: 3, 0x06: 4, TYPE_STRING: 2}
REF_VALUE_SIZE = 22

SWITCH_GUID = uuid.UUID("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6")

STRING_BLOCK_END = 0x00
STRING_BLOCK_UCS2 = 0x14
STRING_BLOCK_SKIP2 = 0x21
STRING_BLOCK_SKIP1 = 0x22

# The loader's package of root links: a 4-byte header and a 23-byte
# FORM_SET area, then one 15-byte REF for each page under the root.
ROOT_PACKAGE_REF_BASE = 27
ROOT_PACKAGE_REF_SIZE = 15


class FormsError(Exception):
    """A forms package that cannot be prebuilt."""


class Opcode:
    def __init__(self, package, offset):
        if offset + 2 > len(package):
            raise FormsError(f"opcode at {offset} runs past the package of {len(package)} bytes")
        self.package = package
        self.offset = offset
        self.op = package[offset]
        self.length = package[offset + 1] & 0x7F
        self.scope = bool(package[offset + 1] & 0x80)
        if self.length < 2 or offset + self.length > len(package):
            raise FormsError(f"opcode 0x{self.op:02X} at {offset} has a bad length {self.length}")

    @property
    def next_offset(self):
        return self.offset + self.length

    def field(self, at, size):
        """Bytes of the opcode; zeros where the field lies past it."""
        data = self.package[self.offset + at:self.offset + min(at + size, self.length)] if at < self.length else b""
        return data + bytes(size - len(data))

    def u8(self, at):
        return self.field(at, 1)[0]

    def u16(self, at):
        return struct.unpack("<H", self.field(at, 2))[0]

    def guid(self, at):
        return uuid.UUID(bytes_le=self.field(at, 16))

    def body(self):
        return self.package[self.offset:self.offset + self.length]


def scope_end(package, offset):
    """The offset just past the END that closes the scope opened at offset."""
    first = Opcode(package, offset)
    if not first.scope:
        return first.next_offset
    depth = 0
    at = offset
    while at < len(package):
        op = Opcode(package, at)
        if op.scope:
            depth += 1
        elif op.op == OP_END:
            depth -= 1
            if depth == 0:
                return op.next_offset
        at = op.next_offset
    raise FormsError(f"the scope of opcode 0x{first.op:02X} at {offset} never closes")


def read_package_list(data):
    """(forms package, {string id: text} of the first string package)."""
    if len(data) < PACKAGE_LIST_HEADER_SIZE:
        raise FormsError("the package list is shorter than its header")
    length = struct.unpack_from("<I", data, 16)[0]
    if length > len(data):
        raise FormsError(f"the package list claims {length} bytes but has {len(data)}")
    forms = None
    strings = None
    at = PACKAGE_LIST_HEADER_SIZE
    while at + PACKAGE_HEADER_SIZE <= length:
        header = struct.unpack_from("<I", data, at)[0]
        size, kind = header & 0xFFFFFF, header >> 24
        if size < PACKAGE_HEADER_SIZE or at + size > length:
            raise FormsError(f"package at {at} has a bad length {size}")
        if kind == PACKAGE_TYPE_END:
            break
        if kind == PACKAGE_TYPE_FORMS and forms is None:
            forms = bytes(data[at:at + size])
        if kind == PACKAGE_TYPE_STRINGS and strings is None:
            strings = read_strings(bytes(data[at:at + size]))
        at += size
    if forms is None:
        raise FormsError("the package list holds no forms package")
    if len(forms) <= PACKAGE_HEADER_SIZE or forms[PACKAGE_HEADER_SIZE] != OP_FORM_SET:
        raise FormsError("the forms package does not open with FORM_SET")
    return forms, strings or {}


def read_strings(package):
    """Texts of a string package's UCS-2 blocks by id."""
    at = struct.unpack_from("<I", package, 8)[0]  # StringInfoOffset
    string_id = 1
    texts = {}
    while at < len(package):
        block = package[at]
        at += 1
        if block == STRING_BLOCK_END:
            break
        if block == STRING_BLOCK_UCS2:
            end = at
            while package[end:end + 2] != b"\0\0":
                end += 2
            texts[string_id] = package[at:end].decode("utf-16-le")
            at = end + 2
            string_id += 1
        elif block == STRING_BLOCK_SKIP1:
            string_id += package[at]
            at += 1
        elif block == STRING_BLOCK_SKIP2:
            string_id += struct.unpack_from("<H", package, at)[0]
            at += 2
        else:
            raise FormsError(f"string block 0x{block:02X} is not read by the prebuilder")
    return texts


class Facts:
    """What one walk of a question's scope gathers."""

    def __init__(self):
        self.width = 0
        self.question_width = 0
        self.variable = NO_VARIABLE
        self.flags = CONTROL_VALID
        self.device_path = 0
        self.standard = b""
        self.manufacturing = b""
        self.entries = []  # (default id, value bytes)
        self.saw_checks = False
        self.switch = False


class Variables:
    """The variable table seen by the prebuilder: the description's records
    by GUID and name, and the private values it adds."""

    def __init__(self, records):
        self.records = records
        self.by_identity = {(r["guid"], r["name"]): r for r in records}
        self.private = []

    def store(self, guid, name, size, varstore_id):
        record = self.by_identity.get((guid, name))
        if record is None:
            raise FormsError(f"varstore {name} ({guid}) is not in the variable table")
        # A size of 0 in the table is a UEFI variable of any length.
        if record["size"] not in (0, size):
            raise FormsError(f"varstore {name} holds {size} bytes, the variable table {record['size']}")
        if record["varstore_id"] not in (0, varstore_id):
            raise FormsError(f"varstore {name} has id {varstore_id}, the variable table {record['varstore_id']}")
        record["varstore_id"] = varstore_id
        return record["index"]

    def add_private(self, question_id, width):
        index = len(self.records) + len(self.private)
        self.private.append({
            "index": index, "key": None, "name": "", "guid": uuid.UUID(int=0), "size": width, "attributes": 0,
            "varstore_id": question_id, "flags": PRIVATE_VALUE_FLAGS, "name_string": 0,
        })
        return index


class Prebuilder:
    def __init__(self, package, strings, formset_index, first_page, variables):
        self.package = package
        self.strings = strings
        self.formset_index = formset_index
        self.first_page = first_page
        self.variables = variables
        self.stores = {}  # IFR varstore id -> variable index
        self.form_pages = {}  # form id -> page index
        self.parents = {}  # page index -> parent page index
        self.pages = []
        self.controls = []  # record bytes; a control's number is its place here
        self.locked_form = False
        self.title = 0
        self.help = 0

    def run(self):
        formset = Opcode(self.package, PACKAGE_HEADER_SIZE)
        self.title = formset.u16(FORM_SET_TITLE)
        self.help = formset.u16(FORM_SET_HELP)
        self.formset_guid = formset.guid(FORM_SET_GUID)
        end = scope_end(self.package, formset.offset)
        self.link_table(end)
        at = formset.next_offset
        while at < end:
            op = Opcode(self.package, at)
            if op.op in (OP_FORM, OP_FORM_MAP):
                if op.op == OP_FORM_MAP:
                    raise FormsError("FORM_MAP is not prebuilt")
                at = self.form(op)
                continue
            if op.op == OP_VARSTORE:
                name = op.body()[22:].split(b"\0")[0].decode("ascii")
                self.stores[op.u16(18)] = self.variables.store(op.guid(2), name, op.u16(20), op.u16(18))
            elif op.op == OP_VARSTORE_EFI:
                name = op.body()[26:].split(b"\0")[0].decode("ascii")
                self.stores[op.u16(2)] = self.variables.store(op.guid(4), name, op.u16(24), op.u16(2))
            elif op.op == OP_VARSTORE_NAME_VALUE:
                raise FormsError("name/value stores are not prebuilt")
            elif op.op in (OP_SUPPRESS_IF, OP_GRAY_OUT_IF, OP_DISABLE_IF):
                raise FormsError("conditions around forms are not prebuilt")
            at = op.next_offset
        return self.pages

    def link_table(self, end):
        """Page indices of the forms and the page that links to each, by
        the engine's rule: the last link from another page, never to the
        formset's first form."""
        page = self.first_page
        current = 0
        first_form = None
        links = []
        at = PACKAGE_HEADER_SIZE
        while at < end:
            op = Opcode(self.package, at)
            if op.op == OP_FORM:
                form_id = op.u16(FORM_ID)
                if form_id in self.form_pages:
                    raise FormsError(f"form {form_id} is defined twice")
                current = page
                self.form_pages[form_id] = page
                first_form = form_id if first_form is None else first_form
                page += 1
            elif op.op == OP_REF and op.length >= REF1_LENGTH:
                links.append((current, op.u16(REF_FORM_ID)))
            at = op.next_offset
        for source, target in links:
            if target == 0 or target == first_form:
                continue
            if target not in self.form_pages:
                raise FormsError(f"a link names form {target}, which the formset lacks")
            if self.form_pages[target] != source:
                self.parents[self.form_pages[target]] = source

    def form(self, op):
        index = self.first_page + len(self.pages)
        end = scope_end(self.package, op.offset)
        self.locked_form = False
        self.flags = 0
        controls = []
        self.walk(op.next_offset, end, False, controls, index)
        parent = self.parents.get(index, 0)
        flags = self.flags
        if parent == 0 and index != self.first_page:
            flags |= PAGE_NOT_TOP_LEVEL
        self.pages.append({"formset": self.formset_index, "form_id": op.u16(FORM_ID), "title": op.u16(FORM_TITLE),
                           "parent": parent, "flags": flags, "controls": controls})
        return end

    def walk(self, begin, end, nested, controls, page):
        chain = None
        open_conditions = 0
        rule = None
        depth = 0
        at = begin
        while at < end:
            op = Opcode(self.package, at)
            condition = chain if chain is not None else rule
            if op.op in STATEMENTS:
                facts = Facts()
                controls.append(self.record(op, page, condition, nested, facts))
                if op.scope and not (op.op == OP_SUBTITLE and Opcode(self.package, op.next_offset).op in STATEMENTS):
                    inner_end = scope_end(self.package, at)
                    if facts.saw_checks:
                        self.walk(op.next_offset, inner_end, True, controls, page)
                    at = inner_end
                    continue
                if op.scope:
                    depth += 1
                at = op.next_offset
                continue
            if op.op in CONDITIONS:
                if open_conditions == 0:
                    chain = at
                open_conditions += 1
                rule = None
                if op.op in (OP_NO_SUBMIT_IF, OP_INCONSISTENT_IF):
                    controls.append(self.record(op, page, chain, nested, Facts()))
            elif op.op == OP_END:
                if depth == 0:
                    return
                depth -= 1
                if open_conditions > 0:
                    open_conditions -= 1
                    if open_conditions == 0:
                        chain = rule = None
            elif op.op in (OP_VARSTORE, OP_VARSTORE_EFI, OP_VARSTORE_NAME_VALUE):
                raise FormsError("varstores inside a form are not prebuilt")
            elif op.op == OP_LOCKED:
                self.locked_form = True
            elif op.op == OP_RULE:
                rule = op.next_offset
            elif op.op == OP_MODAL_TAG:
                self.flags |= PAGE_MODAL
            if op.scope and op.op != OP_END:
                depth += 1
            at = op.next_offset

    def question_width(self, op):
        if op.op in (OP_ONE_OF, OP_NUMERIC):
            return 1 << (op.u8(KIND_FLAGS) & NUMERIC_SIZE_MASK)
        if op.op == OP_CHECKBOX:
            return 1
        if op.op == OP_PASSWORD:
            return op.u16(15) * 2
        if op.op == OP_STRING:
            return op.u8(14) * 2
        if op.op == OP_DATE:
            return 4
        if op.op == OP_TIME:
            return 3
        if op.op == OP_ORDERED_LIST:
            element = 1
            at = op.next_offset
            end = scope_end(self.package, op.offset) if op.scope else at
            while at < end:
                inner = Opcode(self.package, at)
                if inner.op == OP_ONE_OF_OPTION:
                    element = VALUE_SIZES.get(inner.u8(OPTION_TYPE), 0) or 1
                    break
                at = inner.next_offset
            return op.u8(KIND_FLAGS) * element
        return 0

    def bind(self, op, width):
        store = op.u16(VARSTORE_ID)
        if store != 0:
            if store not in self.stores:
                raise FormsError(f"question 0x{op.u16(QUESTION_ID):04X} names varstore {store}, which is not declared")
            return self.stores[store]
        return self.variables.add_private(op.u16(QUESTION_ID), width) if width else NO_VARIABLE

    def value(self, kind, data, width=None):
        """The bytes of an IFR value and their width."""
        if kind in (TYPE_BUFFER, TYPE_REF):
            return data[:width]
        if kind == TYPE_STRING:
            string_id = struct.unpack("<H", data[:2])[0]
            if string_id == 0:
                return b""
            if string_id not in self.strings:
                raise FormsError(f"string default {string_id} has no text")
            return (self.strings[string_id] + "\0").encode("utf-16-le")
        return data[:VALUE_SIZES.get(kind, 0)]

    def gather(self, op, facts, nested):
        kind = op.op
        facts.question_width = self.question_width(op)
        if kind in BOUND_QUESTIONS:
            facts.variable = self.bind(op, facts.question_width)
        elif kind == OP_ACTION:
            facts.variable = self.bind(op, 0)
        if kind == OP_CHECKBOX:
            flags = op.u8(KIND_FLAGS)
            facts.standard = bytes([1 if flags & CHECKBOX_DEFAULT else 0])
            facts.manufacturing = bytes([1 if flags & CHECKBOX_DEFAULT_MFG else 0])
            if flags & (CHECKBOX_DEFAULT | CHECKBOX_DEFAULT_MFG):
                facts.width = 1
        if kind in (OP_DATE, OP_TIME) and op.u8(KIND_FLAGS) & DATE_TIME_STORAGE_MASK == DATE_TIME_STORED_AS_TIME:
            facts.flags |= DATE_TIME_REFRESH << CONTROL_REFRESH_SHIFT
        if kind == OP_RESET_BUTTON:
            return
        if kind in QUESTIONS:
            question_flags = op.u8(QUESTION_FLAGS)
            if question_flags & QUESTION_FLAG_READ_ONLY:
                facts.flags |= CONTROL_READ_ONLY
            if question_flags & QUESTION_FLAG_CALLBACK:
                facts.flags |= CONTROL_INTERACTIVE
            if question_flags & QUESTION_FLAG_RESET_REQUIRED:
                facts.flags |= CONTROL_RESET_REQUIRED
        if not op.scope:
            return
        end = scope_end(self.package, op.offset)
        depth = 1
        at = op.next_offset
        while at < end and depth > 0:
            inner = Opcode(self.package, at)
            if inner.scope:
                depth += 1
            if inner.op == OP_END:
                depth -= 1
            elif inner.op == OP_VARSTORE_DEVICE:
                facts.device_path = facts.device_path or inner.u16(2)
            elif inner.op == OP_ONE_OF_OPTION:
                flags = inner.u8(OPTION_FLAGS)
                data = self.value(inner.u8(OPTION_TYPE), inner.body()[OPTION_VALUE:])
                if flags & OPTION_DEFAULT:
                    facts.standard = data
                    facts.width = len(data)
                if flags & OPTION_DEFAULT_MFG:
                    facts.manufacturing = data
                    facts.width = len(data)
            elif inner.op == OP_DEFAULT:
                self.default(inner, kind, facts)
            elif inner.op == OP_LOCKED:
                facts.flags |= CONTROL_READ_ONLY
            elif inner.op == OP_REFRESH:
                interval = inner.u8(2)
                ticks = SLOWEST_REFRESH if interval >= LONGEST_REFRESH_INTERVAL else interval * REFRESH_TICKS_PER_SECOND
                facts.flags = (facts.flags & ~CONTROL_REFRESH_MASK) | (ticks << CONTROL_REFRESH_SHIFT)
            elif inner.op == OP_REFRESH_ID:
                if inner.length >= 18:
                    facts.flags |= CONTROL_REFRESH_ID
            elif inner.op == OP_GUID:
                if kind == OP_CHECKBOX and inner.guid(2) == SWITCH_GUID:
                    facts.switch = True
            elif inner.op in (OP_NO_SUBMIT_IF, OP_INCONSISTENT_IF):
                if not nested:
                    facts.saw_checks = True
            at = inner.next_offset
        if kind in (OP_CHECKBOX, OP_NUMERIC):
            facts.flags &= ~CONTROL_REFRESH_MASK
        if facts.width and facts.question_width:
            facts.width = facts.question_width
        facts.width = min(facts.width, MAXIMUM_VALUE_WIDTH)

    def default(self, op, kind, facts):
        if op.length < DEFAULT_VALUE:
            return
        default_id = op.u16(DEFAULT_ID)
        value_type = op.u8(DEFAULT_TYPE)
        if op.scope and value_type > TYPE_BUFFER:
            facts.flags |= CONTROL_DEFAULT_FROM_EXPRESSION
            return
        raw = op.body()[DEFAULT_VALUE:]
        if value_type == TYPE_BUFFER:
            data = self.value(value_type, raw, op.length - DEFAULT_VALUE)
        elif value_type == TYPE_REF:
            data = self.value(value_type, raw, REF_VALUE_SIZE)
        elif value_type == TYPE_OTHER:
            data = self.constant(op) if op.scope else b""
        else:
            data = self.value(value_type, raw)
        width = len(data)
        if value_type == TYPE_OTHER and width == 0:
            facts.flags |= CONTROL_DEFAULT_FROM_EXPRESSION
        elif facts.question_width:
            width = facts.question_width
        width = min(width, MAXIMUM_VALUE_WIDTH)
        data = (data + bytes(width))[:width]
        if width:
            facts.width = width
        if default_id == DEFAULT_ID_STANDARD:
            facts.standard = data
        elif default_id in (DEFAULT_ID_MANUFACTURING, BOARD_DEFAULT_ID_MANUFACTURING):
            facts.manufacturing = data
        if len(facts.entries) < MAXIMUM_DEFAULTS:
            facts.entries.append((default_id, data))

    def constant(self, op):
        """The constant of a DEFAULT's VALUE scope; empty when it holds none."""
        inner = Opcode(self.package, op.next_offset)
        if inner.op != OP_VALUE or not inner.scope:
            return b""
        constant = Opcode(self.package, inner.next_offset)
        size = {OP_UINT8: 1, OP_UINT16: 2, OP_UINT32: 4, OP_UINT64: 8}.get(constant.op, 0)
        return constant.body()[2:2 + size] if size and constant.length >= 2 + size else b""

    def record(self, op, page, condition, nested, facts):
        is_check = op.op in (OP_NO_SUBMIT_IF, OP_INCONSISTENT_IF)
        if not is_check:
            self.gather(op, facts, nested)
        question_id = op.u16(QUESTION_ID) if op.op in QUESTIONS else 0
        control_type = CONTROL_TYPES[op.op]
        if op.op == OP_CHECKBOX and facts.switch:
            control_type = CONTROL_TYPE_SWITCH
        destination = 0xFFFF
        target = 0
        if op.op == OP_REF:
            destination = self.form_pages.get(op.u16(REF_FORM_ID), 0)
            if op.length > REF1_LENGTH + 1:
                target = op.u16(REF_QUESTION_ID)
        flags = facts.flags | (CONTROL_READ_ONLY if self.locked_form else 0)
        help_id = op.u16(HELP) if op.op in QUESTIONS or op.op == OP_TEXT else 0
        prompt = 0 if is_check else op.u16(PROMPT)
        question = 0 if is_check else op.offset
        if condition is None:
            condition_offset = 0
        else:
            condition_offset = (condition - question) & 0xFFFFFFFFFFFFFFFF
        width = facts.width
        entries = facts.entries if width else []
        return control_record(variable=facts.variable, question_id=question_id, device_path=facts.device_path,
                              target=target, control_type=control_type, page=page, destination=destination,
                              flags=flags, help_id=help_id, question=question, condition=condition_offset,
                              width=width, prompt=prompt, manufacturing=facts.manufacturing,
                              standard=facts.standard, entries=entries)


def control_record(variable=NO_VARIABLE, question_id=0, device_path=0, target=0, control_type=0, page=0,
                   destination=0xFFFF, flags=CONTROL_VALID, help_id=0, question=0, condition=0, width=0, prompt=0,
                   manufacturing=b"", standard=b"", entries=()):
    """A control record as the blob stores it, padded to its alignment."""
    def sized(data):
        return (bytes(data) + bytes(width))[:width]

    record = struct.pack("<QIHHBBHHHHHIHHHHQQHHHH", 0, variable, question_id, device_path, len(entries), 0, target,
                         control_type, page, destination, 0, flags, help_id, 0, 0, 0, question, condition, width,
                         width, prompt, 0)
    assert len(record) == CONTROL_HEADER_SIZE
    record += sized(manufacturing) + sized(standard)
    for default_id, data in entries:
        record += struct.pack("<H", default_id) + sized(data)
    return record + bytes(-len(record) % RECORD_ALIGNMENT)


def root_link(page, rank, formset_title, formset_help):
    """The root page's link to a prebuilt page without parent: the loader
    binds it to the rank-th REF of its package of root links."""
    return control_record(control_type=CONTROL_TYPE_BOARD_LINK, destination=page, help_id=formset_help,
                          question=ROOT_PACKAGE_REF_BASE + ROOT_PACKAGE_REF_SIZE * rank, prompt=formset_title)


def prebuild(package_list, formset_index, first_page, variables):
    """Pages of the package list's formset and the facts the compiler needs.

    Returns a dict: pages (records with 'controls' as lists of record
    bytes), forms_package_length, guid, title and help string ids, and
    form_pages (form id -> page index)."""
    package, strings = read_package_list(package_list)
    builder = Prebuilder(package, strings, formset_index, first_page, variables)
    pages = builder.run()
    return {
        "pages": pages,
        "forms_package_length": len(package),
        "guid": builder.formset_guid,
        "title": builder.title,
        "help": builder.help,
        "form_pages": builder.form_pages,
    }
