#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Packs a folder into a zip that is the same bytes on every build:

  make_zip.py ZIP FOLDER [NAME]

Every file below FOLDER, in sorted order, under NAME/ when NAME is given
(the zip then unpacks into one folder of that name). Every entry carries the
time of SOURCE_DATE_EPOCH (or 1980-01-01 without it), plain permissions
(programs executable, everything else not) and no extra fields: nothing of
the machine, the user or the time of the build."""
import os
import stat
import sys
import time
import zipfile

# The earliest time a zip can hold.
ZIP_EPOCH = 315532800  # 1980-01-01 00:00 UTC


def entry_time():
    seconds = int(os.environ.get("SOURCE_DATE_EPOCH", ZIP_EPOCH))
    return time.gmtime(max(seconds, ZIP_EPOCH))[:6]


def entry(name, mode, when):
    info = zipfile.ZipInfo(name, when)
    info.create_system = 3  # Unix: the permissions below count
    info.external_attr = mode << 16
    if name.endswith("/"):
        info.external_attr |= 0x10  # MS-DOS's folder flag
    else:
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main(zip_path, folder, name=None):
    when = entry_time()
    paths = []
    for parent, dirs, files in os.walk(folder):
        dirs.sort()
        for d in dirs:
            paths.append(os.path.join(parent, d) + "/")
        for f in files:
            paths.append(os.path.join(parent, f))
    paths.sort(key=lambda p: os.path.relpath(p, folder).replace(os.sep, "/"))
    prefix = name + "/" if name else ""

    partial = zip_path + ".part"
    with zipfile.ZipFile(partial, "w", compresslevel=9) as z:
        if prefix:
            z.writestr(entry(prefix, stat.S_IFDIR | 0o755, when), b"")
        for path in paths:
            inside = prefix + os.path.relpath(path, folder).replace(os.sep, "/")
            if path.endswith("/"):
                z.writestr(entry(inside + "/", stat.S_IFDIR | 0o755, when), b"")
                continue
            executable = os.stat(path).st_mode & stat.S_IXUSR or path.endswith(".exe")
            mode = stat.S_IFREG | (0o755 if executable else 0o644)
            with open(path, "rb") as f:
                z.writestr(entry(inside, mode, when), f.read())
    os.replace(partial, zip_path)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(*sys.argv[1:])
