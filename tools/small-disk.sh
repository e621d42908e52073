#!/usr/bin/env bash
# Mounts (or unmounts) a tiny tmpfs for the full-disk test. Mounting needs
# root; without it the folder stays a plain folder and the test skips.
#   small-disk.sh mount DIR | small-disk.sh umount DIR
set -u
dir=${2:?folder}
case ${1:?mount or umount} in
mount)
    mkdir -p "$dir"
    mountpoint -q "$dir" && umount "$dir" 2>/dev/null
    if mount -t tmpfs -o size=64k,mode=0777 cofferly-small-disk "$dir" 2>/dev/null; then
        touch "$dir/.small-disk"
        echo "small disk mounted at $dir"
    else
        echo "small disk not mounted (needs root): the full-disk test will skip"
    fi
    ;;
umount)
    mountpoint -q "$dir" && umount "$dir"
    rmdir "$dir" 2>/dev/null
    ;;
esac
exit 0
