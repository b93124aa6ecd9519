#!/usr/bin/python3
"""Writes one EFI signature list: `make_key_list.py x509 OUT CERT.der` for
a certificate (DER, as openssl writes it), `make_key_list.py sha256 OUT
DIGEST.bin...` for SHA-256 digests (as `openssl dgst -sha256 -binary`
writes them). Each signature starts with the board's owner GUID."""

import struct
import sys
import uuid

TYPES = {
    "sha256": uuid.UUID("C1C41626-504C-4092-ACA9-41F936934328"),
    "x509": uuid.UUID("A5C059A1-94E4-4AA7-87B5-AB155C2BF072"),
}
OWNER = uuid.UUID("6B2D4F1E-8A3C-4E57-9D10-2C7F5B8E4A61")
HEADER = 28


def main(kind, out, *inputs):
    signatures = [open(name, "rb").read() for name in inputs]
    size = 16 + len(signatures[0])
    if any(16 + len(s) != size for s in signatures):
        sys.exit("the signatures of one list must have one size")
    body = b"".join(OWNER.bytes_le + s for s in signatures)
    with open(out, "wb") as f:
        f.write(TYPES[kind].bytes_le + struct.pack("<III", HEADER + len(body), 0, size) + body)


if __name__ == "__main__":
    main(*sys.argv[1:])
