"""Reads and edits the UEFI variables of a stopped machine's variable file.

The file starts with the non-volatile firmware volume: a firmware volume
header (PI), then a variable store header, then variable records, each a
header, a UTF-16 name and the data, every record starting on a 4-byte
boundary. Records are added by clearing bits of their state byte, so a
record's state tells whether it is live."""

import struct
import uuid

FV_SIGNATURE = b"_FVH"
NV_DATA_FV_GUID = uuid.UUID("fff12b8d-7696-4c8b-a985-2747075b4f50")
AUTHENTICATED_STORE_GUID = uuid.UUID("aaf32c78-947b-439a-a180-2e144ec37792")
PLAIN_STORE_GUID = uuid.UUID("ddcf3616-3275-4164-98b6-fe85707ffe7d")

STORE_FORMATTED = 0x5A
STORE_HEALTHY = 0xFE
START_ID = 0x55AA

# Record states: each step clears more bits of the byte.
VAR_IN_DELETED_TRANSITION = 0xFE
VAR_DELETED = 0xFD
VAR_HEADER_VALID_ONLY = 0x7F
VAR_ADDED = 0x3F

# ZeroVector, FileSystemGuid, FvLength, Signature, Attributes, HeaderLength,
# Checksum, ExtHeaderOffset, Reserved, Revision.
FV_HEADER = struct.Struct("<16s16sQ4sIHHHBB")
# Signature, Size, Format, State, Reserved, Reserved1.
STORE_HEADER = struct.Struct("<16sIBBHI")
# StartId, State, Reserved, Attributes, MonotonicCount, TimeStamp,
# PubKeyIndex, NameSize, DataSize, VendorGuid.
AUTH_RECORD = struct.Struct("<HBBIQ16sIII16s")
# StartId, State, Reserved, Attributes, NameSize, DataSize, VendorGuid.
PLAIN_RECORD = struct.Struct("<HBBIII16s")
assert FV_HEADER.size == 56 and STORE_HEADER.size == 28
assert AUTH_RECORD.size == 60 and PLAIN_RECORD.size == 32

ATTR_NON_VOLATILE = 0x1
ATTR_BOOTSERVICE_ACCESS = 0x2
ATTR_RUNTIME_ACCESS = 0x4
NV_BS_RT = ATTR_NON_VOLATILE | ATTR_BOOTSERVICE_ACCESS | ATTR_RUNTIME_ACCESS


class StoreError(Exception):
    pass


def _align4(offset):
    return (offset + 3) & ~3


def _is_live(state):
    # A record caught half-way through its replacement still counts until
    # the new copy is added.
    return state in (VAR_ADDED, VAR_ADDED & VAR_IN_DELETED_TRANSITION)


class Record:
    def __init__(self, offset, state, attributes, name, guid, data, end):
        self.offset = offset
        self.state = state
        self.attributes = attributes
        self.name = name
        self.guid = guid
        self.data = data
        self.end = end


class VariableStore:
    """The parsed store of one variable file image (`bytes`)."""

    def __init__(self, image):
        self.image = bytes(image)
        self._parse_volume()
        self._parse_store_header()
        self.records = list(self._parse_records())

    def variables(self):
        """{(name, guid): (attributes, data)} of the live variables, where
        guid is a lower-case string."""
        found = {}
        in_transition = {}
        for record in self.records:
            if not _is_live(record.state):
                continue
            key = (record.name, str(record.guid))
            if record.state == VAR_ADDED:
                found[key] = (record.attributes, record.data)
            else:
                in_transition[key] = (record.attributes, record.data)
        for key, value in in_transition.items():
            found.setdefault(key, value)
        return found

    def _parse_volume(self):
        if len(self.image) < FV_HEADER.size:
            raise StoreError("too small for a firmware volume header")
        (_, fs_guid, fv_length, signature, _, header_length, _, _, _,
         _) = FV_HEADER.unpack_from(self.image, 0)
        if signature != FV_SIGNATURE:
            raise StoreError("no firmware volume signature")
        if uuid.UUID(bytes_le=fs_guid) != NV_DATA_FV_GUID:
            raise StoreError("the volume does not hold non-volatile data")
        if fv_length > len(self.image) or header_length < FV_HEADER.size:
            raise StoreError("the volume header's sizes do not fit the file")
        self.store_offset = header_length

    def _parse_store_header(self):
        start = self.store_offset
        if start + STORE_HEADER.size > len(self.image):
            raise StoreError("no room for the variable store header")
        signature, size, form, state, _, _ = STORE_HEADER.unpack_from(
            self.image, start)
        store_guid = uuid.UUID(bytes_le=signature)
        if store_guid == AUTHENTICATED_STORE_GUID:
            self.record_format = AUTH_RECORD
        elif store_guid == PLAIN_STORE_GUID:
            self.record_format = PLAIN_RECORD
        else:
            raise StoreError(f"unknown variable store signature {store_guid}")
        if form != STORE_FORMATTED or state != STORE_HEALTHY:
            raise StoreError("the variable store is not formatted and healthy")
        if size < STORE_HEADER.size or start + size > len(self.image):
            raise StoreError("the variable store's size does not fit the file")
        self.store_end = start + size
        self.first_record = _align4(start + STORE_HEADER.size)

    def _unpack_record(self, offset):
        fields = self.record_format.unpack_from(self.image, offset)
        if self.record_format is AUTH_RECORD:
            start_id, state, _, attributes, _, _, _, name_size, data_size, \
                guid = fields
        else:
            start_id, state, _, attributes, name_size, data_size, guid = fields
        return start_id, state, attributes, name_size, data_size, guid

    def _parse_records(self):
        offset = self.first_record
        header_size = self.record_format.size
        while offset + header_size <= self.store_end:
            start_id, state, attributes, name_size, data_size, guid = \
                self._unpack_record(offset)
            if start_id != START_ID:
                break
            name_start = offset + header_size
            data_start = name_start + name_size
            end = data_start + data_size
            if end > self.store_end or name_size % 2:
                raise StoreError(f"record at {offset:#x} overruns the store")
            name = self.image[name_start:data_start].decode("utf-16-le")
            yield Record(offset, state, attributes, name.rstrip("\0"),
                         uuid.UUID(bytes_le=guid),
                         self.image[data_start:end], end)
            offset = _align4(end)
        self.free_offset = offset

    def with_variable(self, name, guid, attributes, data):
        """A new image with `name` set to `data` (or deleted when `data` is
        None): the old record is marked deleted and a new one appended, as
        the firmware itself would."""
        image = bytearray(self.image)
        key = (name, str(uuid.UUID(str(guid))))
        for record in self.records:
            if _is_live(record.state) and (record.name, str(record.guid)) == key:
                image[record.offset + 2] = record.state & VAR_DELETED
        if data is not None:
            record = self._build_record(name, guid, attributes, data)
            if self.free_offset + len(record) > self.store_end:
                raise StoreError("the variable store is full")
            image[self.free_offset:self.free_offset + len(record)] = record
        return bytes(image)

    def _build_record(self, name, guid, attributes, data):
        encoded = (name + "\0").encode("utf-16-le")
        guid_bytes = uuid.UUID(str(guid)).bytes_le
        if self.record_format is AUTH_RECORD:
            header = AUTH_RECORD.pack(START_ID, VAR_ADDED, 0, attributes, 0,
                                      bytes(16), 0, len(encoded), len(data),
                                      guid_bytes)
        else:
            header = PLAIN_RECORD.pack(START_ID, VAR_ADDED, 0, attributes,
                                       len(encoded), len(data), guid_bytes)
        return header + encoded + bytes(data)


def read_variables(path):
    with open(path, "rb") as file:
        return VariableStore(file.read()).variables()
