#!/usr/bin/env bash
# Builds the package a second time from the same sources, in another folder (of another length), later,
# under umask 077, in another time zone and, as root, as another user (nobody), and checks that its .deb
# files are byte for byte those of the first build in PACKAGE_DIR/a. On a difference it names the files
# of the packages that differ.
# Usage: package_reproducible.sh SOURCE_DIR PACKAGE_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
first=$(cd "$2/a" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

ls "$first"/*.deb >/dev/null 2>&1 || fail "no first build in $first"
second=$(mktemp -d "${TMPDIR:-/tmp}/tovrila-second-build-of-the-package.XXXXXX")
trap 'rm -rf "$second"' EXIT
chmod 755 "$second"
as=()
if [ "$(id -u)" -eq 0 ]; then
    as=(--as nobody)
    # nobody builds in a folder of its own, which it must reach.
else
    echo "not root: the second build runs as the same user" >&2
fi
TZ=Pacific/Chatham bash "$here/build_package.sh" "$source_dir" "$second/b" --umask 077 "${as[@]}" ||
    fail "the second build failed"

differ=0
for deb in "$first"/*.deb; do
    name=$(basename "$deb")
    [ -f "$second/b/$name" ] || fail "the second build made no $name"
    if cmp -s "$deb" "$second/b/$name"; then
        echo "ok: $name is the same in both builds ($(sha256sum <"$deb" | cut -c1-16))"
        continue
    fi
    differ=1
    echo "FAIL: $name differs between the builds" >&2
    for side in a b; do
        mkdir -p "$second/unpacked-$side"
        dpkg-deb -R "$([ $side = a ] && echo "$deb" || echo "$second/b/$name")" "$second/unpacked-$side/$name"
    done
    (cd "$second" && diff -r "unpacked-a/$name" "unpacked-b/$name" >&2)
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$second/b/$name") >&2
done
[ $differ -eq 0 ] || fail "the two builds of the same sources differ"
echo PASS
