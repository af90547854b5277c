#!/usr/bin/env python3
"""Writes the first icon group of a Windows program as an .ico file.

Explorer, shortcuts and the file's properties show this group as the program's
icon: the first entry of the icon group directory, where named entries come
before numbered ones.
Usage: first-icon-group.py PROGRAM.exe OUTPUT.ico
"""
import struct
import sys

RT_ICON = 3
RT_GROUP_ICON = 14


class ResourceReader:
    def __init__(self, image):
        self.image = image
        pe = struct.unpack_from("<I", image, 0x3C)[0]
        if image[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", image, optional)[0]
        directories = optional + {0x10B: 96, 0x20B: 112}[magic]
        resources_rva = struct.unpack_from("<I", image, directories + 2 * 8)[0]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<8xIIII", image, table + 40 * i) for i in range(sections)]
        self.root = self.offset(resources_rva)

    def offset(self, rva):
        for virtual_size, address, raw_size, raw_pointer in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_pointer + rva - address
        raise ValueError(f"address {rva:#x} lies in no section")

    def entries(self, directory):
        """(name or id, offset from the root, is a directory) in directory order."""
        named, numbered = struct.unpack_from("<12xHH", self.image, self.root + directory)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", self.image, self.root + directory + 16 + 8 * i)
            if name & 0x80000000:
                at = self.root + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", self.image, at)[0]
                name = self.image[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            yield name, target & 0x7FFFFFFF, bool(target & 0x80000000)

    def subdirectory(self, directory, wanted):
        for name, target, is_directory in self.entries(directory):
            if name == wanted and is_directory:
                return target
        return None

    def first_entry(self, directory):
        name, target, _ = next(self.entries(directory))
        return name, target

    def entry(self, type_id, name):
        directory = self.subdirectory(0, type_id)
        entry = self.subdirectory(directory, name) if directory is not None else None
        if entry is None:
            raise ValueError(f"no resource {name} of type {type_id}")
        return entry

    def bytes_of(self, entry):
        """The bytes of the entry's first language."""
        _, data = self.first_entry(entry)
        rva, size = struct.unpack_from("<II", self.image, self.root + data)
        start = self.offset(rva)
        return self.image[start:start + size]


def first_icon_group_as_ico(image):
    reader = ResourceReader(image)
    groups = reader.subdirectory(0, RT_GROUP_ICON)
    if groups is None:
        raise ValueError("the program holds no icon group")
    name, first = reader.first_entry(groups)
    group = reader.bytes_of(first)
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    entries = [struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i) for i in range(count)]
    images = [reader.bytes_of(reader.entry(RT_ICON, entry[7])) for entry in entries]
    ico = bytearray(struct.pack("<HHH", 0, kind, count))
    offset = 6 + 16 * count
    for entry, picture in zip(entries, images):
        ico += struct.pack("<BBBBHHII", *entry[:6], len(picture), offset)
        offset += len(picture)
    for picture in images:
        ico += picture
    return name, bytes(ico)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: first-icon-group.py PROGRAM.exe OUTPUT.ico")
    with open(sys.argv[1], "rb") as program:
        name, ico = first_icon_group_as_ico(program.read())
    with open(sys.argv[2], "wb") as output:
        output.write(ico)
    print(name)


if __name__ == "__main__":
    main()
