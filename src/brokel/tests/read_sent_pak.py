#!/usr/bin/env python3
"""Reads a sent-log package with nothing but the standard library and writes its files below a
folder, so that a test can compare them with the packed originals.

usage: read_sent_pak.py PACKAGE FOLDER; prints the number of entries."""
import os
import struct
import sys
import zlib

ENTRY = 336


def main():
    package, folder = sys.argv[1], sys.argv[2]
    data = open(package, "rb").read()
    marker, _, directory_offset, _, count, directory_length, data_offset, _ = struct.unpack_from("<8s7I", data, 0)
    if marker != b"vwr_pack":
        sys.exit("no package marker")
    directory = zlib.decompress(data[directory_offset:directory_offset + directory_length])
    if len(directory) != count * ENTRY:
        sys.exit("directory of the wrong size")
    paths = []
    for i in range(count):
        entry = directory[i * ENTRY:(i + 1) * ENTRY]
        attributes = struct.unpack_from("<I", entry, 0)[0]
        size_low = struct.unpack_from("<I", entry, 32)[0]
        name = entry[44:44 + 260].split(b"\0", 1)[0].decode()
        offset, parent, compressed, length = struct.unpack_from("<IiII", entry, 320)
        path = os.path.join(folder if parent < 0 else paths[parent], name)
        paths.append(path)
        if attributes & 16:
            os.makedirs(path, exist_ok=True)
            continue
        start = data_offset + offset
        if compressed:
            contents = zlib.decompress(data[start:start + length])
        else:
            contents = data[start:start + size_low]
        if len(contents) != size_low:
            sys.exit("wrong size for " + name)
        with open(path, "wb") as out:
            out.write(contents)
    print(count)


main()
