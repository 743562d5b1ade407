#!/usr/bin/env bash
# Installs the program into a temporary prefix and checks what lands there, builds the Debian package
# and checks its dependencies and what lintian says of it, then starts each installed program under a
# private X server and ends it with the Quit shortcut. As root the package is installed on this machine
# for real and removed again.
# Usage: install_and_package.sh BUILD_DIR
set -uo pipefail
BUILD_DIR=$(cd "$1" && pwd)
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
e2e_init

ICON_SIZES=(16 22 24 32 48 64 128 256)

# check_tree ROOT [PREFIX]: the files under ROOT, installed to run from PREFIX (ROOT itself by default).
check_tree() {
    local root=$1 prefix=${2:-$1} size
    [ -x "$root/bin/tovrila" ] || fail "no program at $root/bin/tovrila"
    [ -x "$root/libexec/tovrila/tovrila-thumbnailer" ] || fail "no thumbnailer at $root/libexec/tovrila"
    [ -f "$root/share/applications/org.tovrila.tovrila.desktop" ] || fail "no desktop entry under $root"
    [ -f "$root/share/metainfo/org.tovrila.tovrila.metainfo.xml" ] || fail "no AppStream metainfo under $root"
    for size in "${ICON_SIZES[@]}"; do
        local icon="$root/share/icons/hicolor/${size}x${size}/apps/tovrila.png"
        [ -f "$icon" ] || fail "no ${size}x$size icon under $root"
        file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not a $size x $size PNG"
    done
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$root/share/applications/org.tovrila.tovrila.desktop" || fail "desktop entry invalid"
    fi
    if command -v appstreamcli >/dev/null; then
        appstreamcli validate --strict --no-net "$root/share/metainfo/org.tovrila.tovrila.metainfo.xml" >/dev/null ||
            fail "metainfo invalid: $(appstreamcli validate --strict --no-net "$root/share/metainfo/org.tovrila.tovrila.metainfo.xml")"
    fi
    [ -f "$root/share/doc/tovrila/copyright" ] || fail "no copyright file under $root"
    gzip -t "$root/share/doc/tovrila/changelog.gz" 2>/dev/null || fail "no changelog.gz under $root"
    check_manual_page "$root/share/man/man1/tovrila.1.gz" "$root/bin/tovrila"
    check_thumbnailer "$root/share/thumbnailers/tovrila.thumbnailer" "$prefix/libexec/tovrila/tovrila-thumbnailer"
    check_installed_thumbnailer "$root"
    check_completion "$root/share/bash-completion/completions/tovrila"
    log "ok: installed files under $root"
}

# The manual page renders without a warning and names every option that --help lists. It is in the
# language of --help, Russian.
check_manual_page() {
    local page=$1 program=$2 text option options
    [ -f "$page" ] || fail "no manual page $page"
    text=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$E2E_TMP/man.log") || fail "man -l cannot show $page"
    [ ! -s "$E2E_TMP/man.log" ] || fail "man -l warns about $page: $(cat "$E2E_TMP/man.log")"
    grep -q '^ИМЯ' <<<"$text" && grep -q '^ *tovrila - ' <<<"$text" || fail "the manual page names no tovrila"
    for section in ОБЗОР ПАРАМЕТРЫ 'СОСТОЯНИЕ ВЫХОДА' ФАЙЛЫ; do
        grep -q "^$section\$" <<<"$text" || fail "the manual page has no $section section"
    done
    options=$("$program" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+')
    [ -n "$options" ] || fail "--help lists no options"
    for option in $options; do
        grep -qE -- "(^|[ ,])$option([ ,=]|\$)" <<<"$text" || fail "the manual page does not name $option"
    done
    log "ok: the manual page renders and names $(wc -w <<<"$options") options of --help"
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

# The completion is found by the command's name and completes its options once sourced.
check_completion() {
    local file=$1 words
    [ -f "$file" ] || fail "no bash completion $file"
    words=$(bash -c 'source "$1" && COMP_WORDS=(tovrila --thu) COMP_CWORD=1 && _tovrila && echo "${COMPREPLY[*]}"' \
        completion "$file") || fail "the bash completion cannot be sourced"
    [ "$words" = --thumbnail ] || fail "the bash completion completes --thu as '$words'"
    log "ok: the bash completion completes the options"
}

# The package is clean of lintian's errors and warnings; its informational tags are shown.
check_lintian() {
    local deb=$1
    command -v lintian >/dev/null || fail "lintian is not installed"
    lintian --display-info --fail-on error,warning "$1" >"$E2E_TMP/lintian.log" 2>&1
    local status=$?
    grep -v '^N:' "$E2E_TMP/lintian.log" | grep -v 'root privileges' >&2
    [ $status -eq 0 ] && ! grep -qE '^[EW]: ' "$E2E_TMP/lintian.log" ||
        fail "lintian reports errors or warnings on $(basename "$deb")"
    log "ok: lintian reports no error or warning on $(basename "$deb")"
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
check_tree "$prefix"
check_desktop_integration "$prefix"
run_installed "$prefix/bin/tovrila" "$prefix/share/applications/org.tovrila.tovrila.desktop"

(cd "$E2E_TMP" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$E2E_TMP/package") \
    >"$E2E_TMP/cpack.log" 2>&1 || fail "cpack failed: $(cat "$E2E_TMP/cpack.log")"
deb=$(ls "$E2E_TMP"/package/tovrila_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no package"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6printsupport6 libssl3 qt6-qpa-plugins qt6-translations-l10n; do
    grep -q "$lib" <<<"$depends" || fail "package does not depend on $lib: $depends"
done
log "ok: package $(basename "$deb") depends on $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qw 'qt6-wayland' <<<"$recommends" || fail "package does not recommend qt6-wayland: $recommends"
check_lintian "$deb"

extracted="$E2E_TMP/extracted"
dpkg-deb -x "$deb" "$extracted" || fail "cannot unpack $deb"
check_tree "$extracted/usr" /usr

# dpkg refuses at once while another dpkg or apt holds its lock; wait for it, within a bound.
dpkg_waiting() {
    local deadline=$((SECONDS + 120))
    until dpkg "$@" >"$E2E_TMP/dpkg.log" 2>&1; do
        grep -q 'lock' "$E2E_TMP/dpkg.log" && [ $SECONDS -lt $deadline ] || return 1
        sleep 1
    done
}

# Two test runs on one machine would install and remove the same package under each other.
exec 9>/tmp/tovrila-install-test.lock
[ "$(id -u)" -eq 0 ] && flock -w 300 9
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W tovrila >/dev/null 2>&1; then
    dpkg_waiting -i "$deb" || { dpkg_waiting -r tovrila; fail "dpkg -i failed: $(cat "$E2E_TMP/dpkg.log")"; }
    trap 'dpkg_waiting -r tovrila; e2e_cleanup' EXIT
    run_installed /usr/bin/tovrila /usr/share/applications/org.tovrila.tovrila.desktop
    dpkg_waiting -r tovrila || fail "dpkg -r tovrila failed: $(cat "$E2E_TMP/dpkg.log")"
    log "ok: the package installed, started and was removed"
else
    run_installed "$extracted/usr/bin/tovrila" "$extracted/usr/share/applications/org.tovrila.tovrila.desktop"
fi
log "PASS"
