#!/usr/bin/env python3
"""Writes the release zips and their checksums.

    make-dist.py --source ROOT --version V --out DIR ARCH=BUILD_DIR...

One zip DIR/cofferly-V-ARCH.zip for each ARCH=BUILD_DIR (a built windows
tree), holding the two programs, the help file, the HTML guide, the sample
document, a README, the licence and, when the programs link them, the
licence texts of libgcrypt and libgpg-error with where their source is; and
a SHA256SUMS inside each zip and one over the zips in DIR. The zips are the
same bytes for the same inputs: every entry in name order with the time of
SOURCE_DATE_EPOCH (the last commit's, from the Makefile), fixed attributes
and fixed compression.
"""

import argparse
import hashlib
import io
import os
import subprocess
import sys
import tempfile
import time
import zipfile

# A library linked into a program leaves its own greeting inside it.
LINKED_LIBRARIES = [
    # (greeting, Debian package of the mingw-w64 build, upstream source)
    (b"This is Libgcrypt ", "libgcrypt-mingw-w64-dev", "libgcrypt20",
     "https://gnupg.org/ftp/gcrypt/libgcrypt/"),
    (b"This is Libgpg-error ", "libgpg-error-mingw-w64-dev", "libgpg-error",
     "https://gnupg.org/ftp/gcrypt/libgpg-error/"),
]
LGPL = "/usr/share/common-licenses/LGPL-2.1"


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def package_version(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], check=True,
                          capture_output=True, text=True).stdout


def licence_files(programs):
    """The licence texts of the libraries the programs link, by zip name."""
    files = {}
    sources = []
    for greeting, package, source, upstream in LINKED_LIBRARIES:
        if not any(greeting in program for program in programs):
            continue
        version = package_version(package)
        name = package.replace("-mingw-w64-dev", "")
        pool = source[:4] if source.startswith("lib") else source[0]
        files[f"licences/{name}-copyright.txt"] = crlf(
            read(f"/usr/share/doc/{package}/copyright").decode("utf-8"))
        sources.append(
            f"{name} {version}: linked statically into cofferly.exe and cofferly-cli.exe.\n"
            f"  Debian source package {source} {version}:\n"
            f"    apt-get source {source}={version}\n"
            f"    https://deb.debian.org/debian/pool/main/{pool}/{source}/\n"
            f"  Upstream: {upstream}\n")
    if files:
        files["licences/LGPL-2.1.txt"] = crlf(read(LGPL).decode("utf-8"))
        files["licences/SOURCES.txt"] = crlf(
            "The libraries below are free software under the GNU Lesser General Public\n"
            "License 2.1 or later (LGPL-2.1.txt); their copyright files are beside\n"
            "this one. Their complete source is available from:\n\n" + "\n".join(sources) +
            "\nTo relink the programs with a changed library, build Cofferly from its\n"
            "source (make dist) against it.\n")
    return files


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    raise ValueError(f"{build}: no {name} in CMakeCache.txt")


def without_debug(build, program):
    """The program without its debug sections, as cofferly.exe already is."""
    with tempfile.TemporaryDirectory() as folder:
        stripped = os.path.join(folder, "stripped.exe")
        # objcopy stamps the time of day into the header unless told a time.
        subprocess.run([cache_value(build, "CMAKE_OBJCOPY"), "--strip-debug",
                        os.path.join(build, program), stripped], check=True,
                       env=dict(os.environ, SOURCE_DATE_EPOCH="0"))
        return read(stripped)


def release_files(source, version, arch, build):
    files = {
        "cofferly.exe": read(os.path.join(build, "cofferly.exe")),
        "cofferly-cli.exe": without_debug(build, "cofferly-cli.exe"),
        "cofferly.hlp": read(os.path.join(build, "cofferly.hlp")),
        "cofferly.html": read(os.path.join(build, "cofferly.html")),
        "sample.cfy": read(os.path.join(source, "docs", "sample.cfy")),
        "LICENSE.txt": crlf(read(os.path.join(source, "LICENSE")).decode("utf-8")),
    }
    readme = read(os.path.join(source, "tools", "dist", "README.txt")).decode("utf-8")
    files["README.txt"] = crlf(readme.replace("@VERSION@", version).replace("@ARCH@", arch))
    files.update(licence_files([files["cofferly.exe"], files["cofferly-cli.exe"]]))
    return files


def checksums(files):
    lines = [f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in sorted(files.items())]
    return "".join(lines).encode("ascii")


def zip_bytes(folder, files, stamp):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name in sorted(files):
            entry = zipfile.ZipInfo(f"{folder}/{name}", date_time=stamp)
            entry.create_system = 0  # no Unix owner or mode in the entry
            entry.external_attr = 0
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, files[name], compresslevel=9)
    return out.getvalue()


def zip_time():
    # Zip times are local-free fields from 1980 on, two seconds apart.
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    fields = time.gmtime(max(epoch, 315532800))
    return fields[:5] + (fields[5] // 2 * 2,)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("builds", nargs="+", metavar="ARCH=BUILD_DIR")
    args = parser.parse_args(argv)
    stamp = zip_time()
    zips = {}
    try:
        for pair in args.builds:
            arch, build = pair.split("=", 1)
            folder = f"cofferly-{args.version}-{arch}"
            files = release_files(args.source, args.version, arch, build)
            files["SHA256SUMS"] = checksums(files)
            zips[f"{folder}.zip"] = zip_bytes(folder, files, stamp)
    except (OSError, ValueError, subprocess.CalledProcessError) as error:
        print(f"make-dist: {error}", file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    for name, data in zips.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
    with open(os.path.join(args.out, "SHA256SUMS"), "wb") as f:
        f.write(checksums(zips))
    for name in sorted(zips):
        print(os.path.join(args.out, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
