#!/usr/bin/python3
"""Writes the sign-on test's firmware volumes into a folder.

records.fv holds the sign-on file with records that must be passed over
(another section GUID, no marker, an old version) before the one to use
and one after it; unsafe.fv one record whose format asks for a text.
"""
import pathlib
import subprocess
import sys

SIGN_ON_FILE = "A59A0056-3341-44B5-9C9C-6D76F7673817"
RECORD_GUID = "2EBE0275-6458-4AF9-91ED-D3F4EDB100AA"
OTHER_GUID = "6F0C8E21-55A3-4B7D-9E04-1A2B3C4D5E6F"


def record(marker: bytes, version: int, *texts: bytes) -> bytes:
    """The section's data after its GUID: marker, version, two spare bytes, texts."""
    return marker + bytes([version, 0, 0]) + b"".join(text + b"\0" for text in texts)


def volume(folder: pathlib.Path, name: str, sections: list) -> None:
    tools = pathlib.Path(__file__).resolve().parents[2] / "tools" / "fv"
    arguments = []
    for index, (guid, data) in enumerate(sections):
        payload = folder / f"{name}_{index}.bin"
        payload.write_bytes(data)
        arguments += ["--freeform", f"{guid}:{payload}"]
    ffs = folder / f"{name}.ffs"
    subprocess.run([sys.executable, str(tools / "make_ffs.py"), "--guid", SIGN_ON_FILE, "--type", "freeform",
                    *arguments, "-o", str(ffs)], check=True)
    subprocess.run([sys.executable, str(tools / "make_fv.py"), "-o", str(folder / f"{name}.fv"), str(ffs)],
                   check=True)


def main() -> None:
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    volume(folder, "records", [
        (OTHER_GUID, record(b"$SGN$", 2, b"other section %x")),
        (RECORD_GUID, record(b"$SGX$", 2, b"unmarked %x")),
        (RECORD_GUID, record(b"$SGN$", 1, b"old version %x")),
        (RECORD_GUID, record(b"$SGN$", 2, b"Board %x.%02x build %04x (%04x)", b"second text")),
        (RECORD_GUID, record(b"$SGN$", 3, b"later record %x")),
    ])
    volume(folder, "unsafe", [(RECORD_GUID, record(b"$SGN$", 2, b"%s at %x"))])


if __name__ == "__main__":
    main()
