#!/usr/bin/env bash
# Installs the program into a temporary prefix and checks what lands there, then checks the Debian
# package that build_package.sh made through debian/ in PACKAGE_DIR: the files of the source and the
# binary upload, their dependencies, what lintian says of them, and what the package installs; starts
# each installed program under a private X server and ends it with the Quit shortcut. As root the
# package's autopkgtests run on this machine through autopkgtest (which installs the package for real;
# it is removed again); otherwise the same tests run on the unpacked package.
# Usage: install_and_package.sh BUILD_DIR PACKAGE_DIR
set -uo pipefail
BUILD_DIR=$(cd "$1" && pwd)
PACKAGE_DIR=$(cd "$2" && pwd)
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
e2e_init

ICON_SIZES=(16 22 24 32 48 64 128 256)

# check_tree ROOT [PREFIX]: the files under ROOT, installed to run from PREFIX (ROOT itself by default).
check_tree() {
    local root=$1 prefix=${2:-$1} size
    [ -x "$root/bin/tovrila" ] || fail "no program at $root/bin/tovrila"
    [ -x "$root/libexec/tovrila/tovrila-thumbnailer" ] || fail "no thumbnailer at $root/libexec/tovrila"
    [ -x "$root/libexec/tovrila/tovrila-recent" ] || fail "no tovrila-recent at $root/libexec/tovrila"
    [ -f "$root/share/applications/org.tovrila.tovrila.desktop" ] || fail "no desktop entry under $root"
    [ -f "$root/share/metainfo/org.tovrila.tovrila.metainfo.xml" ] || fail "no AppStream metainfo under $root"
    for size in "${ICON_SIZES[@]}"; do
        local icon="$root/share/icons/hicolor/${size}x${size}/apps/tovrila.png"
        [ -f "$icon" ] || fail "no ${size}x$size icon under $root"
        file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not a $size x $size PNG"
    done
    check_svg_icon "$root/share/icons/hicolor/scalable/apps/tovrila.svg" 256
    check_svg_icon "$root/share/icons/hicolor/symbolic/apps/tovrila-symbolic.svg" 16
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$root/share/applications/org.tovrila.tovrila.desktop" || fail "desktop entry invalid"
    fi
    if command -v appstreamcli >/dev/null; then
        appstreamcli validate --strict --no-net "$root/share/metainfo/org.tovrila.tovrila.metainfo.xml" >/dev/null ||
            fail "metainfo invalid: $(appstreamcli validate --strict --no-net "$root/share/metainfo/org.tovrila.tovrila.metainfo.xml")"
    fi
    [ -f "$root/share/doc/tovrila/copyright" ] || fail "no copyright file under $root"
    gzip -t "$root/share/doc/tovrila/changelog.gz" 2>/dev/null || fail "no changelog.gz under $root"
    check_manual_page "$root/share/man/man1/tovrila.1.gz" "$root/bin/tovrila" en
    check_manual_page "$root/share/man/ru/man1/tovrila.1.gz" "$root/bin/tovrila" ru
    check_thumbnailer "$root/share/thumbnailers/tovrila.thumbnailer" "$prefix/libexec/tovrila/tovrila-thumbnailer"
    check_installed_thumbnailer "$root"
    check_installed_recent "$root"
    check_completion "$root/share/bash-completion/completions/tovrila"
    log "ok: installed files under $root"
}

# An SVG icon is an SVG document of its size that draws at that size without an error.
check_svg_icon() {
    local icon=$1 size=$2
    [ -f "$icon" ] || fail "no icon $icon"
    file "$icon" | grep -q 'SVG Scalable Vector Graphics image' || fail "$icon is not an SVG: $(file "$icon")"
    rsvg-convert -w "$size" -h "$size" "$icon" -o "$E2E_TMP/icon.png" 2>"$E2E_TMP/icon.log" ||
        fail "$icon does not draw: $(cat "$E2E_TMP/icon.log")"
    [ "$(identify -format '%w %h' "$E2E_TMP/icon.png")" = "$size $size" ] || fail "$icon does not draw at $size"
}

# A manual page renders without a warning at two widths, in the language of its --help: every heading in
# that language, every option and the first line of --help's description in it, the environment it
# reads, a see-also list, and no word (a web address above all) broken by hyphenation.
check_manual_page() {
    local page=$1 program=$2 language=$3 text width option options headings heading variable line
    [ -f "$page" ] || fail "no manual page $page"
    for width in 80 56; do
        text=$(MANWIDTH=$width man --warnings -E UTF-8 -l "$page" 2>"$E2E_TMP/man.log") || fail "man -l cannot show $page"
        [ ! -s "$E2E_TMP/man.log" ] || fail "man -l warns about $page at $width columns: $(cat "$E2E_TMP/man.log")"
        ! grep -q '‐' <<<"$text" || fail "$page hyphenates at $width columns: $(grep '‐' <<<"$text")"
        grep -q 'https://opensource.org/licenses/MIT' <<<"$text" || fail "$page breaks the licence address at $width columns"
    done
    if [ "$language" = en ]; then
        headings=(NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' ENVIRONMENT FILES COPYRIGHT 'SEE ALSO')
        grep -q '^ *tovrila - choose the fabric colours' <<<"$text" || fail "$page names no tovrila"
    else
        headings=(ИМЯ ОБЗОР ОПИСАНИЕ ПАРАМЕТРЫ 'СОСТОЯНИЕ ВЫХОДА' ОКРУЖЕНИЕ ФАЙЛЫ 'АВТОРСКИЕ ПРАВА' 'СМОТРИТЕ ТАКЖЕ')
        grep -q '^ *tovrila - выбор цветов' <<<"$text" || fail "$page names no tovrila"
    fi
    [ "$(grep -E '^[^ ]' <<<"$text" | sed -n '2,$p' | sed '$d')" = "$(printf '%s\n' "${headings[@]}")" ] ||
        fail "$page's headings are: $(grep -E '^[^ ]' <<<"$text" | sed -n '2,$p' | sed '$d' | paste -sd ,)"
    for variable in LANGUAGE LC_ALL LC_MESSAGES LANG XDG_STATE_HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR DISPLAY \
        WAYLAND_DISPLAY QT_QPA_PLATFORM; do
        sed -n "/^${headings[5]}\$/,/^${headings[6]}\$/p" <<<"$text" | grep -qE "^ {7}([A-Z_]+, )*$variable(,|\$)" ||
            fail "$page's ${headings[5]} does not describe $variable"
    done
    options=$("$program" --lang="$language" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+')
    [ -n "$options" ] || fail "--help lists no options"
    for option in $options; do
        grep -qE -- "(^|[ ,])$option([ ,=]|\$)" <<<"$text" || fail "$page does not name $option"
    done
    line=$("$program" --lang="$language" --help | grep -m 1 '^Tovrila')
    tr -s ' \n' '  ' <<<"$text" | grep -qF -- "$line" || fail "$page does not say '$line' as --lang=$language --help does"
    log "ok: $page renders in $language with its headings and names $(wc -w <<<"$options") options of --help"
}

# File managers find the thumbnailer by its entry: a desktop-entry file of its own group and keys,
# which desktop-file-validate does not take, so its keys are checked here. The thumbnailer is a helper
# outside the search path, named by the full path it runs from: check_thumbnailer ENTRY THUMBNAILER.
check_thumbnailer() {
    local entry=$1 thumbnailer=$2 keys
    [ -f "$entry" ] || fail "no thumbnailer entry $entry"
    [ "$(head -n 1 "$entry")" = '[Thumbnailer Entry]' ] || fail "$entry does not begin with its group"
    keys=$(grep -v '^\[Thumbnailer Entry\]$' "$entry" | sort)
    [ "$keys" = "$(printf '%s\n' "Exec=$thumbnailer -s %s %u %o" 'MimeType=application/x-tovrila-design;' \
        "TryExec=$thumbnailer" | sort)" ] || fail "the thumbnailer entry's keys are: $keys"
    log "ok: the thumbnailer entry names the thumbnailer and the design type"
}

# The installed thumbnailer makes a thumbnail itself, and hands a file that is no design to the installed
# program, which it finds from its own folder, so the failure is worded as the program words it.
check_installed_thumbnailer() {
    local root=$1 folder="$E2E_TMP/thumbnails" status
    mkdir -p "$folder"
    printf '7-cell canopy\r\nName: \r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n  Top:\r\n1T: RED\r\n' \
        >"$folder/wing.txt"
    printf 'Shopping list\r\n' >"$folder/plain.txt"
    rm -f "$folder"/*.png
    "$root/libexec/tovrila/tovrila-thumbnailer" -s 128 "$folder/wing.txt" "$folder/wing.png" ||
        fail "the installed thumbnailer made no thumbnail"
    file "$folder/wing.png" | grep -q 'PNG image data, 128 x' || fail "the installed thumbnail is $(file "$folder/wing.png")"
    LC_ALL=C.UTF-8 "$root/libexec/tovrila/tovrila-thumbnailer" -s 128 "$folder/plain.txt" "$folder/plain.png" \
        2>"$folder/plain.log"
    status=$?
    [ $status -eq 1 ] && grep -qx "tovrila: $folder/plain.txt: .*" "$folder/plain.log" && [ ! -e "$folder/plain.png" ] ||
        fail "the installed thumbnailer ended $status on a file that is no design: $(cat "$folder/plain.log")"
    log "ok: the installed thumbnailer makes a thumbnail, and the program words what it cannot make"
}

# The installed program hands the desktop's list of recent files to tovrila-recent, which it finds by
# the way from its own folder to the helpers', and which links no Qt. The helper notes a design and says
# when it leaves a list alone; a stand-in in its place records that the program ran it from there, then
# hands on to it, and the design opened reaches the list: check_installed_recent ROOT.
check_installed_recent() {
    local root=$1 helper="$1/libexec/tovrila/tovrila-recent" files="$E2E_TMP/recent" list status
    list="$files/data/recently-used.xbel"
    rm -rf "$files"
    mkdir -p "$files/data"
    ! readelf -d "$helper" | grep -q 'NEEDED.*libQt' || fail "$helper links Qt: $(readelf -d "$helper" | grep NEEDED)"
    printf '7-cell canopy\r\nName: \r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n  Top:\r\n1T: RED\r\n' \
        >"$files/-wing 'one'.txt"
    "$helper" "$list" 1773480605250 "$files/-wing 'one'.txt" || fail "the installed helper ended $? noting a design"
    grep -qF "href=\"file://$files/-wing%20&apos;one&apos;.txt\"" "$list" || fail "the installed helper wrote: $(cat "$list")"
    printf '<xbel><bookmark' >"$files/broken.xbel"
    "$helper" "$files/broken.xbel" 1773480605250 "$files/-wing 'one'.txt"
    status=$?
    [ $status -eq 1 ] && [ "$(cat "$files/broken.xbel")" = '<xbel><bookmark' ] ||
        fail "the installed helper ended $status on a broken list and left: $(cat "$files/broken.xbel")"

    rm -f "$list"
    mv "$helper" "$files/tovrila-recent.real" || fail "cannot set the installed helper aside"
    printf '#!/bin/sh\nprintf "%%s\\n" "$0" >>"%s/ran"\nexec "%s/tovrila-recent.real" "$@"\n' "$files" "$files" >"$helper"
    chmod 755 "$helper"
    E2E_APP_ENV=(XDG_DATA_HOME="$files/data")
    e2e_start_app "$root/bin/tovrila" "$files/-wing 'one'.txt"
    E2E_APP_ENV=()
    e2e_poll 20 e2e_file_ready "$list"
    status=$?
    MAIN_WIN=
    e2e_poll 20 e2e_main_window_found && e2e_focus "$MAIN_WIN" && e2e_key ctrl+q
    e2e_wait_app_exit 20
    mv "$files/tovrila-recent.real" "$helper" || fail "cannot put the installed helper back"
    [ $status -eq 0 ] || fail "the installed program wrote no list: $(cat "$E2E_TMP/app.log")"
    [ -s "$files/ran" ] && [ "$(realpath -m "$(cat "$files/ran")")" = "$(realpath "$helper")" ] ||
        fail "the installed program ran '$(cat "$files/ran" 2>/dev/null)', not the helper at $(realpath "$helper")"
    grep -qF "href=\"file://$files/-wing%20&apos;one&apos;.txt\"" "$list" || fail "the program's helper wrote: $(cat "$list")"
    log "ok: the installed program notes a design through the installed tovrila-recent, which links no Qt"
}

# The completion is found by the command's name and completes its options once sourced.
check_completion() {
    local file=$1 words
    [ -f "$file" ] || fail "no bash completion $file"
    words=$(bash -c 'source "$1" && COMP_WORDS=(tovrila --thu) COMP_CWORD=1 && _tovrila && echo "${COMPREPLY[*]}"' \
        completion "$file") || fail "the bash completion cannot be sourced"
    [ "$words" = --thumbnail ] || fail "the bash completion completes --thu as '$words'"
    log "ok: the bash completion completes the options"
}

# lintian, pedantic and with its informational tags, finds nothing in the source and the binary upload
# above its pedantic tags, and no override hides a tag.
check_lintian() {
    local changes=$1 status
    command -v lintian >/dev/null || fail "lintian is not installed"
    ! ls "$PACKAGE_DIR"/tovrila-*/debian/*lintian-overrides "$PACKAGE_DIR"/tovrila-*/debian/source/lintian-overrides \
        >/dev/null 2>&1 || fail "debian/ holds lintian overrides"
    lintian --pedantic --info --show-overrides --fail-on error,warning,info "$changes" >"$E2E_TMP/lintian.log" 2>&1
    status=$?
    grep -v '^N:' "$E2E_TMP/lintian.log" | grep -v 'root privileges' >&2
    [ $status -eq 0 ] && ! grep -qE '^[EWIO]: ' "$E2E_TMP/lintian.log" ||
        fail "lintian reports tags above pedantic on $(basename "$changes")"
    log "ok: lintian --pedantic --info reports $(grep -cE '^P: ' "$E2E_TMP/lintian.log") pedantic tags and nothing above on $(basename "$changes")"
}

# The upload holds the source package (its .dsc and tarball) and the binary with its debug symbols.
check_upload() {
    local changes=$1 f
    for f in tovrila_1.0.0.dsc tovrila_1.0.0.tar.xz tovrila_1.0.0_amd64.deb tovrila-dbgsym_1.0.0_amd64.deb; do
        [ -f "$PACKAGE_DIR/${f/amd64/$(dpkg --print-architecture)}" ] || fail "the build made no $f"
        grep -q " ${f/amd64/$(dpkg --print-architecture)}\$" "$changes" || fail "$(basename "$changes") lists no $f"
    done
    grep -q '/usr/lib/debug/.build-id/.*\.debug$' <<<"$(dpkg-deb -c "$PACKAGE_DIR"/tovrila-dbgsym_*.deb)" ||
        fail "the -dbgsym package holds no debug symbols"
    log "ok: $(basename "$changes") uploads the .dsc, the tarball, the .deb and its -dbgsym"
}

# The package installs what cmake --install installed (the list of files it made, before the desktop's
# caches were built), file for file, with the package's own documents.
check_same_files() {
    local installed=$1 unpacked=$2
    diff "$installed" <(cd "$unpacked" && find . ! -type d | sort) >"$E2E_TMP/files.diff" ||
        fail "the package and cmake --install install different files: $(cat "$E2E_TMP/files.diff")"
    log "ok: the package installs the $(wc -l < <(cd "$unpacked" && find . ! -type d)) files cmake --install does"
}

# A dock matches a window to its launcher by the class of WM_CLASS, which the entry names.
check_window_class() {
    local class want
    class=$(xprop -id "$1" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
    want=$(sed -n 's/^StartupWMClass=//p' "$2")
    [ -n "$want" ] || fail "the desktop entry $2 names no StartupWMClass"
    [ "$class" = "$want" ] || fail "the window's class is '$class', the desktop entry names '$want'"
    log "ok: the window's class $class is the desktop entry's"
}

# Starts an installed program, waits for its window with the palette shown, checks its class against
# the desktop entry, and quits with Ctrl+Q: run_installed PROGRAM DESKTOP_ENTRY.
run_installed() {
    e2e_start_app "$1"
    MAIN_WIN=
    e2e_poll 20 e2e_main_window_found || fail "the installed program showed no main window: $(cat "$E2E_TMP/app.log")"
    e2e_client_origin "$MAIN_WIN"
    e2e_expect_client_pixel 196 300 215,0,24 "red swatch of the installed program" 20
    check_window_class "$MAIN_WIN" "$2"
    e2e_focus "$MAIN_WIN"
    e2e_key ctrl+q
    e2e_wait_app_exit 20
}

# The desktop knows design files by their first line, hands them to the program, and the program opens
# them: the MIME database and the desktop entry's association are built from the prefix alone, as a
# package's triggers build them, and a design is opened the way a file manager opens it (gio open).
check_desktop_integration() {
    local root=$1 entry="$1/share/applications/org.tovrila.tovrila.desktop" files="$E2E_TMP/designs" f type
    [ -f "$root/share/mime/packages/org.tovrila.tovrila.xml" ] || fail "no MIME type under $root"
    grep -qx 'Exec=tovrila %f' "$entry" || fail "the desktop entry does not pass the file: $(grep ^Exec "$entry")"
    grep -qx 'MimeType=application/x-tovrila-design;' "$entry" || fail "the desktop entry names no design type"
    update-mime-database "$root/share/mime" || fail "update-mime-database failed on $root"
    update-desktop-database "$root/share/applications" || fail "update-desktop-database failed on $root"

    mkdir -p "$files"
    printf '7-cell canopy\r\nName: ARCWING\r\nSize: 170\r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n\r\n  Top:\r\n1T: RED\r\n' \
        >"$files/seven wing.txt"
    sed '1s/7-cell/9-cell/' "$files/seven wing.txt" >"$files/nine-wing.txt"
    printf 'Shopping list\r\nrisers\r\n' >"$files/plain.txt"
    (
        export XDG_DATA_DIRS="$root/share:/usr/share" XDG_DATA_HOME="$E2E_TMP/data" PATH="$root/bin:$PATH"
        for f in "seven wing.txt:application/x-tovrila-design" "nine-wing.txt:application/x-tovrila-design" \
            "plain.txt:text/plain"; do
            type=$(gio info -a standard::content-type "$files/${f%%:*}" 2>/dev/null | sed -n 's/.*standard::content-type: //p')
            [ "$type" = "${f#*:}" ] || fail "${f%%:*} is taken for '$type', not ${f#*:}"
            # xdg-mime asks the desktop's own tool: gio on GNOME, the shared MIME database elsewhere.
            for desktop in GNOME X-Generic; do
                type=$(XDG_CURRENT_DESKTOP=$desktop xdg-mime query filetype "$files/${f%%:*}" 2>/dev/null)
                [ "$type" = "${f#*:}" ] || fail "xdg-mime on $desktop takes ${f%%:*} for '$type', not ${f#*:}"
            done
            log "ok: ${f%%:*} is $type for gio and xdg-mime"
        done
        default=$(gio mime application/x-tovrila-design 2>/dev/null | sed -n 's/^Default application for .*: //p')
        [ "$default" = org.tovrila.tovrila.desktop ] || fail "design files open with '$default', not the program"
        gio open "$files/seven wing.txt" || fail "gio open refused the design"
    ) || exit 1
    local id= pid=
    e2e_deadline 20
    while [ -z "$id" ] && e2e_in_time; do
        id=$(e2e_find_window '^Tovrila - seven wing$')
        sleep 0.1
    done
    [ -n "$id" ] || fail "the design opened from the desktop shows no window named 'Tovrila - seven wing'"
    pid=$(xdotool getwindowpid "$id") || fail "no process owns window $id"
    E2E_PIDS+=("$pid")
    log "ok: the desktop opened the design in the program (pid $pid)"
    e2e_focus "$id"
    e2e_key ctrl+q
    e2e_poll 20 process_gone "$pid" || fail "the program opened from the desktop did not end on Ctrl+Q"
}

process_gone() { ! kill -0 "$1" 2>/dev/null; }

e2e_start_xvfb

prefix="$E2E_TMP/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 || fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
find "$prefix" ! -type d -printf './%P\n' | sort >"$E2E_TMP/installed-files"
check_tree "$prefix"
check_desktop_integration "$prefix"
run_installed "$prefix/bin/tovrila" "$prefix/share/applications/org.tovrila.tovrila.desktop"

changes=$(ls "$PACKAGE_DIR"/tovrila_*.changes 2>/dev/null | head -n 1)
[ -n "$changes" ] || fail "no .changes in $PACKAGE_DIR: the package was not built"
deb=$(ls "$PACKAGE_DIR"/tovrila_*.deb | head -n 1)
check_upload "$changes"
[ "$(dpkg-deb -f "$deb" Package Version | paste -sd ' ')" = "Package: tovrila Version: 1.0.0" ] ||
    fail "the package is $(dpkg-deb -f "$deb" Package Version | paste -sd ' ')"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6printsupport6 libssl3 qt6-qpa-plugins fonts-dejavu-core; do
    grep -q "$lib" <<<"$depends" || fail "package does not depend on $lib: $depends"
done
! grep -q qt6-translations-l10n <<<"$depends" || fail "package depends on Qt's translations: $depends"
log "ok: package $(basename "$deb") depends on $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in qt6-wayland qt6-translations-l10n fonts-urw-base35; do
    grep -qw "$package" <<<"$recommends" || fail "package does not recommend $package: $recommends"
done
check_lintian "$changes"

extracted="$E2E_TMP/extracted"
dpkg-deb -x "$deb" "$extracted" || fail "cannot unpack $deb"
check_tree "$extracted/usr" /usr
check_same_files "$E2E_TMP/installed-files" "$extracted/usr"

# dpkg refuses at once while another dpkg or apt holds its lock; wait for it, within a bound.
dpkg_waiting() {
    local deadline=$((SECONDS + 120))
    until dpkg "$@" >"$E2E_TMP/dpkg.log" 2>&1; do
        grep -q 'lock' "$E2E_TMP/dpkg.log" && [ $SECONDS -lt $deadline ] || return 1
        sleep 1
    done
}

# The autopkgtests of debian/tests/control, each run as autopkgtest runs it, on the unpacked package.
run_tests_unpacked() {
    local tests test
    tests=$(sed -n 's/^Tests: *//p' "$PACKAGE_DIR"/tovrila-*/debian/tests/control)
    for test in $tests; do
        mkdir -p "$E2E_TMP/autopkgtest/$test"
        PATH="$extracted/usr/bin:$PATH" AUTOPKGTEST_TMP="$E2E_TMP/autopkgtest/$test" \
            sh "$PACKAGE_DIR"/tovrila-*/debian/tests/"$test" >"$E2E_TMP/autopkgtest/$test.log" 2>&1 ||
            fail "autopkgtest $test failed on the unpacked package: $(cat "$E2E_TMP/autopkgtest/$test.log")"
        log "ok: autopkgtest $test passes on the unpacked package"
    done
}

# Two test runs on one machine would install and remove the same package under each other.
exec 9>/tmp/tovrila-install-test.lock
[ "$(id -u)" -eq 0 ] && flock -w 300 9
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W tovrila >/dev/null 2>&1; then
    # The removal keeps the test's own exit status for e2e_cleanup.
    trap 'kept=$?; dpkg-query -W tovrila >/dev/null 2>&1 && dpkg_waiting -r tovrila; (exit $kept); e2e_cleanup' EXIT
    # autopkgtest installs the package and what its tests need on this machine (the null runner), runs
    # them as installed, and leaves the package installed.
    autopkgtest --output-dir "$E2E_TMP/autopkgtest" "$PACKAGE_DIR"/tovrila_*.dsc "$deb" -- null \
        >"$E2E_TMP/autopkgtest.log" 2>&1
    status=$?
    grep -E '^[a-z-]+ +(PASS|FAIL|SKIP|FLAKY)' "$E2E_TMP/autopkgtest/summary" >&2
    [ $status -eq 0 ] || fail "autopkgtest failed ($status): $(tail -n 30 "$E2E_TMP/autopkgtest.log")"
    [ "$(grep -c ' PASS$' "$E2E_TMP/autopkgtest/summary")" -eq \
        "$(grep -c '^Tests:' "$PACKAGE_DIR"/tovrila-*/debian/tests/control)" ] || fail "not every autopkgtest passed"
    log "ok: autopkgtest passes every test on the installed package"
    run_installed /usr/bin/tovrila /usr/share/applications/org.tovrila.tovrila.desktop
    dpkg_waiting -r tovrila || fail "dpkg -r tovrila failed: $(cat "$E2E_TMP/dpkg.log")"
    log "ok: the package installed, passed its tests, started and was removed"
else
    log "autopkgtest needs root and a machine without tovrila installed: its tests run on the unpacked package"
    run_tests_unpacked
    run_installed "$extracted/usr/bin/tovrila" "$extracted/usr/share/applications/org.tovrila.tovrila.desktop"
fi
log "PASS"
