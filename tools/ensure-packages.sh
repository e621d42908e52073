#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once. As root it
# installs what is missing; otherwise it prints the one line to run.
#   tools/ensure-packages.sh           the build's and the tests'
#   tools/ensure-packages.sh --bench   those and the peers `make bench` times
set -euo pipefail
packages=(
    cmake make g++ python3 googletest libgtest-dev libbenchmark-dev libx11-dev libxdamage-dev
    clang libclang-rt-14-dev
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev
    gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
    wine wine64 wine32:i386 xvfb xauth imagemagick x11-utils xclip fonts-wqy-microhei fonts-liberation
    python3-fonttools
    libcli11-dev nlohmann-json3-dev diceware libutf8proc-dev hyperfine libexpat1-dev zlib1g-dev
    libz-mingw-w64-dev
    libgcrypt20-dev libgpg-error-dev libgcrypt-mingw-w64-dev libgpg-error-mingw-w64-dev
    cups cups-client cups-filters poppler-utils
    desktop-file-utils shared-mime-info xdg-utils xdg-user-dirs libglib2.0-bin man-db
    bash-completion syncthing
)
# The native password keepers whose start-up the bench table sets beside the
# program's (tools/bench.sh).
if [ "${1:-}" = --bench ]; then
    packages+=(keepassxc passwordsafe)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
# The 32-bit Wine comes from Debian's i386 architecture.
add_i386=
dpkg --print-foreign-architectures | grep -qx i386 || add_i386="dpkg --add-architecture i386 && "
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  ${add_i386}apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
if [ -n "$add_i386" ]; then dpkg --add-architecture i386; fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
