#!/usr/bin/env python3
"""The quick half of make dist-check, for make test: what makes two clean
builds differ shows in one build already.

    check-dist.py BUILD_DIR SOURCE_DIR ARCH

Fails when a shipped program carries a link time stamp or the path of the
clone it was built in (its own bytes, or the debug file whose checksum its
debug link holds), or when the zip step gives different bytes twice.
make dist-check does the full proof: two clean builds in two clones.
"""

import os
import re
import struct
import subprocess
import sys
import tempfile

PROGRAMS = ["cofferly.exe", "cofferly-cli.exe"]


def pe_time_stamp(data):
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    return struct.unpack_from("<I", data, header + 8)[0]


def main(build, source, arch):
    faults = []
    clone = os.path.realpath(source).encode()
    # dlltool turns a path into symbol names with "_" for every other byte.
    mangled = re.sub(rb"[^A-Za-z0-9]", b"_", clone)
    for name in PROGRAMS:
        with open(os.path.join(build, name), "rb") as f:
            data = f.read()
        if pe_time_stamp(data) != 0:
            faults.append(f"{name}: link time stamp {pe_time_stamp(data):#x}")
    for name in PROGRAMS + ["cofferly.debug"]:
        with open(os.path.join(build, name), "rb") as f:
            data = f.read()
            if clone in data or mangled in data:
                faults.append(f"{name}: holds the clone's path {clone.decode()}")
    zips = []
    with tempfile.TemporaryDirectory() as folder:
        for run in ("one", "two"):
            out = os.path.join(folder, run)
            subprocess.run([sys.executable, "-B", os.path.join(source, "tools", "make-dist.py"),
                            "--source", source, "--version", "0", "--out", out,
                            f"{arch}={build}"], check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(out, f"cofferly-0-{arch}.zip"), "rb") as f:
                zips.append(f.read())
    if zips[0] != zips[1]:
        faults.append("two runs of the zip step gave different zips")
    for fault in faults:
        print(f"check-dist: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
