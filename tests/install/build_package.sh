#!/usr/bin/env bash
# Builds the Debian package the Debian way, from a clean copy of the sources, so the developer's tree is
# never touched: the files git tracks, as they are in the tree (a new file counts once it is added, so
# nothing an earlier build left in the tree is taken), are copied to OUT/tovrila-VERSION and
# dpkg-buildpackage makes the .dsc, the source tarball, the .deb and its -dbgsym package in OUT. The
# build log is OUT/build.log. With --as, root hands the copy to USER and builds as USER; --umask sets
# the umask of the copy and the build.
# Usage: build_package.sh SOURCE_DIR OUT [--as USER] [--umask UMASK]
set -euo pipefail
source_dir=$(cd "$1" && pwd)
out=$2
shift 2
user=
mask=022
while [ $# -gt 0 ]; do
    case $1 in
    --as) user=$2 ;;
    --umask) mask=$2 ;;
    *) echo "build_package.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift 2
done
umask "$mask"
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
tree="$out/tovrila-$version"
# OUT is emptied first, so only a folder this script made (or an empty one) is taken.
if [ -d "$out" ] && [ -n "$(ls -A "$out")" ] && [ ! -e "$out/.package-build" ]; then
    echo "build_package.sh: $out holds other files; give a new or empty folder" >&2
    exit 2
fi
rm -rf "$out"
mkdir -p "$tree"
touch "$out/.package-build"
out=$(cd "$out" && pwd)
tree="$out/tovrila-$version"

if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # A file deleted in the tree but not yet in git is left out, as the next commit leaves it out.
    (cd "$source_dir" && git ls-files -z --cached |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -xf - -C "$tree"
else
    (cd "$source_dir" && tar --exclude='./build' --exclude='./build-*' --exclude='./.git' -cf - .) |
        tar -xf - -C "$tree"
fi

build=(dpkg-buildpackage -us -uc -j"$(nproc)")
if [ -n "$user" ]; then
    mkdir -p "$out/home"
    chown -R "$user:" "$out"
    build=(runuser -u "$user" -- env HOME="$out/home" bash -c 'umask "$0" && exec "$@"' "$mask" "${build[@]}")
fi
cd "$tree"
if ! "${build[@]}" >"$out/build.log" 2>&1; then
    tail -n 15 "$out/build.log" | cut -c1-300 >&2
    echo "dpkg-buildpackage failed in $tree; the log is $out/build.log" >&2
    exit 1
fi
