#!/usr/bin/env python3
"""Writes the probe image's HII package list: the list header with the
probe's GUID and the end package, nothing else."""

import struct
import sys
import uuid

PROBE_PACKAGE_LIST_GUID = "783621C4-50CE-438F-8D18-C70BB15671DD"
HII_PACKAGE_END = 0xDF
LIST_HEADER_SIZE = 20
PACKAGE_HEADER_SIZE = 4

end_package = (PACKAGE_HEADER_SIZE | HII_PACKAGE_END << 24).to_bytes(4, "little")
package_list = uuid.UUID(PROBE_PACKAGE_LIST_GUID).bytes_le + struct.pack("<I", LIST_HEADER_SIZE + len(end_package))
with open(sys.argv[1], "wb") as file:
    file.write(package_list + end_package)
