#!/usr/bin/python3
"""Builds the signature-list fixture of the key tests from files made by
openssl: a list of SHA-256 digests (one signature per digest file), then a
list holding one X.509 certificate (DER). Each signature starts with the
owner GUID. Usage: make_signature_list.py OUT CERT.der DIGEST.bin..."""

import struct
import sys
import uuid

SHA256 = uuid.UUID("C1C41626-504C-4092-ACA9-41F936934328")
X509 = uuid.UUID("A5C059A1-94E4-4AA7-87B5-AB155C2BF072")
OWNER = uuid.UUID("6B2D4F1E-8A3C-4E57-9D10-2C7F5B8E4A61")
HEADER = 28


def signature_list(kind, signatures):
    size = 16 + len(signatures[0])
    assert all(16 + len(s) == size for s in signatures)
    body = b"".join(OWNER.bytes_le + s for s in signatures)
    return kind.bytes_le + struct.pack("<III", HEADER + len(body), 0, size) + body


def main(out, cert, *digests):
    hashes = [open(d, "rb").read() for d in digests]
    assert all(len(h) == 32 for h in hashes)
    blob = signature_list(SHA256, hashes) + signature_list(X509, [open(cert, "rb").read()])
    open(out, "wb").write(blob)


if __name__ == "__main__":
    main(*sys.argv[1:])
