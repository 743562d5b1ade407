#!/usr/bin/env bash
# Installs the program into a temporary prefix and checks what lands there, builds the Debian package
# and checks its dependencies, then starts each installed program under a private X server and ends it
# with the Quit shortcut. As root the package is installed on this machine for real and removed again.
# Usage: install_and_package.sh BUILD_DIR
set -uo pipefail
BUILD_DIR=$(cd "$1" && pwd)
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
e2e_init

ICON_SIZES=(16 22 24 32 48 64 128 256)

check_tree() {
    local root=$1 size
    [ -x "$root/bin/tovrila" ] || fail "no program at $root/bin/tovrila"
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
        appstreamcli validate --no-net "$root/share/metainfo/org.tovrila.tovrila.metainfo.xml" >/dev/null ||
            fail "metainfo invalid"
    fi
    log "ok: installed files under $root"
}

# Starts an installed program, waits for its window with the palette shown, and quits with Ctrl+Q.
run_installed() {
    e2e_start_app "$1"
    MAIN_WIN=
    e2e_poll 20 e2e_main_window_found || fail "the installed program showed no main window: $(cat "$E2E_TMP/app.log")"
    e2e_client_origin "$MAIN_WIN"
    e2e_expect_client_pixel 196 300 215,0,24 "red swatch of the installed program" 20
    e2e_focus "$MAIN_WIN"
    e2e_key ctrl+q
    e2e_wait_app_exit 20
}

e2e_start_xvfb

prefix="$E2E_TMP/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 || fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
check_tree "$prefix"
run_installed "$prefix/bin/tovrila"

(cd "$E2E_TMP" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$E2E_TMP/package") \
    >"$E2E_TMP/cpack.log" 2>&1 || fail "cpack failed: $(cat "$E2E_TMP/cpack.log")"
deb=$(ls "$E2E_TMP"/package/tovrila_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no package"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6printsupport6 libssl3 qt6-qpa-plugins qt6-translations-l10n; do
    grep -q "$lib" <<<"$depends" || fail "package does not depend on $lib: $depends"
done
log "ok: package $(basename "$deb") depends on $depends"

extracted="$E2E_TMP/extracted"
dpkg-deb -x "$deb" "$extracted" || fail "cannot unpack $deb"
check_tree "$extracted/usr"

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
    run_installed /usr/bin/tovrila
    dpkg_waiting -r tovrila || fail "dpkg -r tovrila failed: $(cat "$E2E_TMP/dpkg.log")"
    log "ok: the package installed, started and was removed"
else
    run_installed "$extracted/usr/bin/tovrila"
fi
log "PASS"
