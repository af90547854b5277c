#!/usr/bin/env python3
"""Checks that a built Windows program holds nothing that differs between two
builds of the same sources: no time stamp in its headers (the PE header's,
and those of its export, resource and debug directories) and none of the
folders of the build. These are what made two builds' bytes differ; checking
them costs a read of the file, where a second build would cost minutes.
Usage: check-reproducible.py PROGRAM.exe BUILD_FOLDER...
"""
import struct
import sys

EXPORT, RESOURCE, DEBUG = 0, 2, 6
DEBUG_ENTRY_SIZE = 28


def time_stamps(image):
    """(where, value) of every time stamp in the headers."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[:2] != b"MZ" or image[pe:pe + 4] != b"PE\0\0":
        sys.exit("not a Windows program")
    coff = pe + 4
    sections, stamp, _, _, optional_size = struct.unpack_from("<HIIIH", image, coff + 2)
    yield "the PE header", stamp
    optional = coff + 20
    pe32_plus = struct.unpack_from("<H", image, optional)[0] == 0x20B
    directories = optional + (112 if pe32_plus else 96)
    table = optional + optional_size
    section_headers = [struct.unpack_from("<IIII", image, table + 40 * k + 8) for k in range(sections)]

    def file_offset(rva):
        for size, address, raw_size, raw in section_headers:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        sys.exit(f"directory at {rva:#x} lies in no section")

    for index, name in ((EXPORT, "the export directory"), (RESOURCE, "the resource directory")):
        rva, size = struct.unpack_from("<II", image, directories + 8 * index)
        if size:
            yield name, struct.unpack_from("<I", image, file_offset(rva) + 4)[0]
    rva, size = struct.unpack_from("<II", image, directories + 8 * DEBUG)
    for entry in range(size // DEBUG_ENTRY_SIZE if size else 0):
        yield f"debug entry {entry}", struct.unpack_from("<I", image, file_offset(rva) + DEBUG_ENTRY_SIZE * entry + 4)[0]


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: check-reproducible.py PROGRAM.exe BUILD_FOLDER...")
    program, folders = sys.argv[1], sys.argv[2:]
    with open(program, "rb") as f:
        image = f.read()
    faults = [f"{where} carries the time stamp {value:#010x}" for where, value in time_stamps(image) if value]
    faults += [f"holds the build folder {folder}" for folder in folders if folder.encode() in image]
    if faults:
        sys.exit(f"{program}: " + "; ".join(faults) + ", so another build gives other bytes")
    print(f"{program}: no time stamp, no build folder")


main()
