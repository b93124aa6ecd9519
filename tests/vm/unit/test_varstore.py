"""The variable-store reader against stores laid out here byte by byte and
against the firmware's own empty store."""

import os
import struct
import sys
import unittest
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..",
                                "tools", "vm"))
from vmlib import varstore  # noqa: E402

STOCK_VARS = "/usr/share/OVMF/OVMF_VARS_4M.fd"
GLOBAL = "8be4df61-93ca-11d2-aa0d-00e098032b8c"
VENDOR = "12345678-9abc-def0-1122-334455667788"
NV_FV = uuid.UUID("fff12b8d-7696-4c8b-a985-2747075b4f50").bytes_le
AUTH_STORE = uuid.UUID("aaf32c78-947b-439a-a180-2e144ec37792").bytes_le
PLAIN_STORE = uuid.UUID("ddcf3616-3275-4164-98b6-fe85707ffe7d").bytes_le
STORE_SIZE = 0x1000
FV_HEADER_SIZE = 0x48  # 56 bytes of header and a two-entry block map


def stock_image():
    with open(STOCK_VARS, "rb") as file:
        return file.read()


def volume(store_signature=AUTH_STORE, fv_guid=NV_FV, fv_signature=b"_FVH"):
    header = bytes(16) + fv_guid + struct.pack(
        "<Q", FV_HEADER_SIZE + STORE_SIZE) + fv_signature + struct.pack(
        "<IHHHBB", 0x4FEFF, FV_HEADER_SIZE, 0, 0, 0, 2)
    header += struct.pack("<IIII", 1, FV_HEADER_SIZE + STORE_SIZE, 0, 0)
    store = store_signature + struct.pack("<IBBHI", STORE_SIZE, 0x5A, 0xFE,
                                          0, 0)
    return bytearray(header + store)


def record(name, guid, state, attributes, data, authenticated=True):
    encoded = (name + "\0").encode("utf-16-le")
    if authenticated:
        header = struct.pack("<HBBIQ16sIII", 0x55AA, state, 0, attributes, 0,
                             bytes(16), 0, len(encoded), len(data))
    else:
        header = struct.pack("<HBBIII", 0x55AA, state, 0, attributes,
                             len(encoded), len(data))
    body = header + uuid.UUID(guid).bytes_le + encoded + data
    return body + b"\xff" * (-len(body) % 4)


def store_of(records, authenticated=True):
    image = volume(AUTH_STORE if authenticated else PLAIN_STORE)
    for fields in records:
        image += record(*fields, authenticated=authenticated)
    image += b"\xff" * (FV_HEADER_SIZE + STORE_SIZE - len(image))
    return bytes(image)


# A history as the firmware leaves it: a value replaced twice, a variable
# deleted, one caught mid-replacement with its new copy written, one caught
# before the new copy was, and a header whose data never landed.
HISTORY = [
    ("Timeout", GLOBAL, 0x3C, 7, b"\x05\x00"),
    ("Timeout", GLOBAL, 0x3C, 7, b"\x03\x00"),
    ("Timeout", GLOBAL, 0x3F, 7, b"\x00\x00"),
    ("Gone", VENDOR, 0x3C, 3, b"x"),
    ("Lang", GLOBAL, 0x3E, 7, b"fra"),
    ("Lang", GLOBAL, 0x3F, 7, b"eng"),
    ("Odd", VENDOR, 0x3E, 3, b"abc"),
    ("Torn", VENDOR, 0x7F, 3, b"zz"),
]
LIVE = {
    ("Timeout", GLOBAL): (7, b"\x00\x00"),
    ("Lang", GLOBAL): (7, b"eng"),
    ("Odd", VENDOR): (3, b"abc"),
}


class LiveVariables(unittest.TestCase):
    def test_only_the_current_copy_of_each_variable_is_live(self):
        for authenticated in (True, False):
            with self.subTest(authenticated=authenticated):
                store = varstore.VariableStore(store_of(HISTORY,
                                                        authenticated))
                self.assertEqual(store.variables(), LIVE)

    def test_the_stock_store_is_formatted_and_empty(self):
        store = varstore.VariableStore(stock_image())
        self.assertIs(store.record_format, varstore.AUTH_RECORD)
        self.assertEqual(store.variables(), {})


class DamagedStores(unittest.TestCase):
    def test_a_damaged_store_is_refused(self):
        good = store_of(HISTORY)
        overrun = bytearray(store_of([("Big", VENDOR, 0x3F, 3, b"")]))
        data_size_at = FV_HEADER_SIZE + 28 + 2 + 1 + 1 + 4 + 8 + 16 + 4 + 4
        overrun[data_size_at:data_size_at + 4] = struct.pack("<I", STORE_SIZE)
        cases = {
            "truncated": good[:40],
            "no volume signature": bytes(volume(fv_signature=b"_FVX")),
            "not a data volume": bytes(volume(fv_guid=bytes(16))),
            "unknown store": bytes(volume(store_signature=bytes(16))),
            "store past the file": good[:FV_HEADER_SIZE + 100],
            "record past the store": bytes(overrun),
        }
        for name, image in cases.items():
            with self.subTest(name):
                with self.assertRaises(varstore.StoreError):
                    varstore.VariableStore(image)


class Editing(unittest.TestCase):
    def test_set_replace_and_delete(self):
        image = stock_image()
        steps = [
            ("Setup", b"\x01\x02\x03", {("Setup", VENDOR): (7, b"\x01\x02\x03")}),
            ("Setup", b"\x09", {("Setup", VENDOR): (7, b"\x09")}),
            ("Setup", None, {}),
        ]
        for name, data, expected in steps:
            image = varstore.VariableStore(image).with_variable(
                name, VENDOR, 7, data)
            self.assertEqual(varstore.VariableStore(image).variables(),
                             expected)


if __name__ == "__main__":
    unittest.main()
