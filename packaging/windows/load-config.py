# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Links an exe, then points its PE header at the load configuration that load-config.cpp
put into it, as newer linkers do by themselves (binutils 2.40's leaves the entry empty).
CMake runs it as the linker launcher: load-config.py LINK-COMMAND..."""

import struct
import subprocess
import sys

LOAD_CONFIG = 10        # the load configuration's entry in the PE's data directories
SIZE = 112              # IMAGE_LOAD_CONFIG_DIRECTORY64 as load-config.cpp fills it
DEPENDENT_LOAD_FLAGS = 78


def expected():
    config = bytearray(SIZE)
    struct.pack_into("<I", config, 0, SIZE)
    struct.pack_into("<H", config, DEPENDENT_LOAD_FLAGS, 0x800)   # LOAD_LIBRARY_SEARCH_SYSTEM32
    return bytes(config)


def patch(path):
    with open(path, "r+b") as f:
        image = bytearray(f.read())
        pe = struct.unpack_from("<I", image, 0x3C)[0]
        sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
        optional = pe + 24
        if struct.unpack_from("<H", image, optional)[0] != 0x20B:
            sys.exit(f"{path}: not a 64-bit PE")
        entry = optional + 112 + 8 * LOAD_CONFIG
        found = [i for i in range(0, len(image) - SIZE, 8) if image[i:i + SIZE] == expected()]
        if len(found) != 1:
            sys.exit(f"{path}: {len(found)} load configurations in it, not one")
        rva = None
        table = optional + optional_size
        for n in range(sections):
            vaddr, raw_size, raw = struct.unpack_from("<4xIII", image, table + 40 * n + 8)
            if raw <= found[0] < raw + raw_size:
                rva = vaddr + found[0] - raw
        if rva is None:
            sys.exit(f"{path}: its load configuration is in no section")
        current = struct.unpack_from("<II", image, entry)
        if current not in ((0, 0), (rva, SIZE)):
            sys.exit(f"{path}: the linker gave it another load configuration {current}")
        struct.pack_into("<II", image, entry, rva, SIZE)
        f.seek(0)
        f.write(image)


if __name__ == "__main__":
    command = sys.argv[1:]
    status = subprocess.run(command).returncode
    if status == 0:
        patch(command[command.index("-o") + 1])
    sys.exit(status)
