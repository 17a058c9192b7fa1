# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sets the times in an MSI's summary (created, last saved, last printed) to one time:

  msi_times.py MSI EPOCH

msibuild writes the time it runs, whatever SOURCE_DATE_EPOCH says; with the commit's time the
same source gives the same MSI. The summary is an OLE property set whose times are 8-byte
FILETIMEs, so they are rewritten in place and the stream keeps its size.
"""

import struct
import sys

import olefile

SUMMARY = "\x05SummaryInformation"
VT_FILETIME = 64
TIMES = {11, 12, 13}   # PID_LASTPRINTED, PID_CREATE_DTM, PID_LASTSAVE_DTM
EPOCH_AS_FILETIME = 116444736000000000   # 1970-01-01 in 100 ns steps since 1601


def with_times(data, filetime):
    data = bytearray(data)
    (sections,) = struct.unpack_from("<I", data, 24)
    changed = 0
    for number in range(sections):
        (start,) = struct.unpack_from("<I", data, 28 + 20 * number + 16)
        _, count = struct.unpack_from("<II", data, start)
        for entry in range(count):
            pid, offset = struct.unpack_from("<II", data, start + 8 + 8 * entry)
            (kind,) = struct.unpack_from("<I", data, start + offset)
            if pid in TIMES and kind == VT_FILETIME:
                struct.pack_into("<Q", data, start + offset + 4, filetime)
                changed += 1
    return bytes(data), changed


def main(path, epoch):
    filetime = EPOCH_AS_FILETIME + int(epoch) * 10_000_000
    with olefile.OleFileIO(path, write_mode=True) as ole:
        data, changed = with_times(ole.openstream(SUMMARY).read(), filetime)
        if not changed:
            sys.exit(f"{path}: no times in its summary")
        ole.write_stream(SUMMARY, data)


if __name__ == "__main__":
    main(*sys.argv[1:])
