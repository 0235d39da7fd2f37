#!/usr/bin/env python3
"""Writes small RAR 4 and RAR 5 archives with stored (uncompressed) entries.

No free tool writes RAR, so the archive tests read fixtures made here from the published
format descriptions (RAR 4 "technote", RAR 5 "archive format" page). Run it from this folder;
it rewrites every *.rar file it makes. The entries are the same in every archive:

    docs/            folder
    docs/readme.txt  "Hello from RAR\n"
    empty.txt        no data
"""

import struct
import time
import zlib

MTIME = 1700000000  # 2023-11-14 22:13:20 UTC
ENTRIES = [
    ("docs", None),
    ("docs/readme.txt", b"Hello from RAR\n"),
    ("empty.txt", b""),
]


def crc32(data):
    return zlib.crc32(data) & 0xFFFFFFFF


# ---- RAR 4 ----------------------------------------------------------------------------------

def rar4_block(head_type, flags, body):
    size = 7 + len(body)
    without_crc = struct.pack("<BHH", head_type, flags, size) + body
    return struct.pack("<H", crc32(without_crc) & 0xFFFF) + without_crc


def dos_time(seconds):
    t = time.gmtime(seconds)
    date = ((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday
    clock = (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2)
    return (date << 16) | clock


def rar4(main_flags=0, entries=ENTRIES):
    out = b"Rar!\x1a\x07\x00"
    out += rar4_block(0x73, main_flags, struct.pack("<HI", 0, 0))
    for name, data in entries:
        raw_name = name.encode("utf-8")
        directory = data is None
        payload = b"" if directory else data
        flags = 0x8000 | (0x00E0 if directory else 0)
        attributes = 0o40755 if directory else 0o100644
        body = struct.pack(
            "<IIBIIBBHI",
            len(payload),          # packed size
            len(payload),          # unpacked size
            3,                     # host: Unix
            crc32(payload),
            dos_time(MTIME),
            20,                    # version needed
            0x30,                  # method: store
            len(raw_name),
            attributes,
        ) + raw_name
        out += rar4_block(0x74, flags, body) + payload
    out += rar4_block(0x7B, 0x4000, b"")
    return out


# ---- RAR 5 ----------------------------------------------------------------------------------

def vint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def rar5_block(head_type, header_flags, fields, extra=b"", data_size=None):
    body = vint(head_type) + vint(header_flags)
    if header_flags & 0x01:
        body += vint(len(extra))
    if header_flags & 0x02:
        body += vint(data_size)
    body += fields + extra
    sized = vint(len(body)) + body
    return struct.pack("<I", crc32(sized)) + sized


def rar5(archive_flags=0, entries=ENTRIES, encrypted=False):
    out = b"Rar!\x1a\x07\x01\x00"
    if encrypted:
        # Archive encryption header: version 0, flags 0, KDF count, salt; no check value.
        out += rar5_block(4, 0, vint(0) + vint(0) + bytes([15]) + bytes(16))
        return out
    out += rar5_block(1, 0, vint(archive_flags) + (vint(1) if archive_flags & 0x02 else b""))
    for name, data in entries:
        raw_name = name.encode("utf-8")
        directory = data is None
        payload = b"" if directory else data
        file_flags = 0x02 | (0x01 if directory else 0x04)
        fields = vint(file_flags) + vint(len(payload)) + vint(0o40755 if directory else 0o100644)
        fields += struct.pack("<I", MTIME)
        if not directory:
            fields += struct.pack("<I", crc32(payload))
        fields += vint(0)          # compression: version 0, store
        fields += vint(1)          # host: Unix
        fields += vint(len(raw_name)) + raw_name
        out += rar5_block(2, 0x02, fields, data_size=len(payload)) + payload
    out += rar5_block(5, 0, vint(0))
    return out


def main():
    fixtures = {
        "stored.rar": rar4(),
        "stored5.rar": rar5(),
        "volume.rar": rar4(main_flags=0x0001),
        "encrypted-headers.rar": rar4(main_flags=0x0080),
        "volume5.rar": rar5(archive_flags=0x0001),
        "encrypted5.rar": rar5(encrypted=True),
    }
    for name, data in fixtures.items():
        with open(name, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
