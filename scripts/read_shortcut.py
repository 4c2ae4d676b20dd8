#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk, the Shell Link Binary File Format) starts, one field a line:

    target: C:\\Program Files\\Ondavel\\Ondavel.exe
    working_dir: C:\\Program Files\\Ondavel

The target comes from the LinkInfo structure (local base path and common path suffix, the Unicode ones
where the structure has them); the working folder, arguments, relative path and icon location from
the StringData that follows it. Fields the file does not have are left out. The item ID list is
skipped, not decoded, and network targets are not read.

Usage: read_shortcut.py FILE.lnk
"""
import struct
import sys

HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")

HAS_LINK_TARGET_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
HAS_NAME = 0x04
HAS_RELATIVE_PATH = 0x08
HAS_WORKING_DIR = 0x10
HAS_ARGUMENTS = 0x20
HAS_ICON_LOCATION = 0x40
IS_UNICODE = 0x80

VOLUME_ID_AND_LOCAL_BASE_PATH = 0x01

# StringData's strings, in the order the format stores them, each present when its flag is set.
STRING_DATA = [
    (HAS_NAME, "name"),
    (HAS_RELATIVE_PATH, "relative_path"),
    (HAS_WORKING_DIR, "working_dir"),
    (HAS_ARGUMENTS, "arguments"),
    (HAS_ICON_LOCATION, "icon_location"),
]


class BadShortcut(Exception):
    pass


def ansi_z(data, offset):
    """A NUL-terminated string in the system code page (Windows-1252 for the paths written here)."""
    end = data.index(b"\0", offset)
    return data[offset:end].decode("cp1252")


def unicode_z(data, offset):
    end = offset
    while data[end : end + 2] != b"\0\0":
        end += 2
    return data[offset:end].decode("utf-16-le")


def link_info_target(info):
    size, header_size, flags, _volume, base, _network, suffix = struct.unpack_from("<7I", info)
    if size != len(info):
        raise BadShortcut("LinkInfo size does not match")
    if not flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
        return None
    if header_size >= 0x24:
        base_unicode, suffix_unicode = struct.unpack_from("<2I", info, 28)
        return unicode_z(info, base_unicode) + unicode_z(info, suffix_unicode)
    return ansi_z(info, base) + ansi_z(info, suffix)


def read(data):
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data)[0] != HEADER_SIZE or data[4:20] != LINK_CLSID:
        raise BadShortcut("not a shell link")
    flags, _attributes = struct.unpack_from("<2I", data, 20)
    icon_index, show_command = struct.unpack_from("<iI", data, 56)
    fields = {"show_command": str(show_command)}
    offset = HEADER_SIZE
    if flags & HAS_LINK_TARGET_ID_LIST:
        (id_list_size,) = struct.unpack_from("<H", data, offset)
        offset += 2 + id_list_size
    if flags & HAS_LINK_INFO:
        (info_size,) = struct.unpack_from("<I", data, offset)
        target = link_info_target(data[offset : offset + info_size])
        if target is not None:
            fields["target"] = target
        offset += info_size
    for flag, name in STRING_DATA:
        if not flags & flag:
            continue
        (count,) = struct.unpack_from("<H", data, offset)
        offset += 2
        if flags & IS_UNICODE:
            text = data[offset : offset + 2 * count].decode("utf-16-le")
            offset += 2 * count
        else:
            text = data[offset : offset + count].decode("cp1252")
            offset += count
        # The format's strings carry no terminator, but some writers count one in.
        fields[name] = text.rstrip("\0")
    if flags & HAS_ICON_LOCATION:
        fields["icon_index"] = str(icon_index)
    return fields


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("Usage: ")[1].strip())
    with open(sys.argv[1], "rb") as shortcut:
        data = shortcut.read()
    try:
        fields = read(data)
    except (BadShortcut, struct.error, ValueError) as error:
        sys.exit(f"{sys.argv[1]}: {error}")
    for name, value in fields.items():
        print(f"{name}: {value}")


if __name__ == "__main__":
    main()
