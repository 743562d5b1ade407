# Shared by run.sh and test.sh: installs the Debian packages the build and the tests need, then
# configures and builds a preset. Sourced, not run.

TOVRILA_PACKAGES=(
    cmake g++ clang libclang-rt-14-dev clang-format git
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-qpa-plugins qt6-translations-l10n qt6-l10n-tools libxkbcommon-dev libxcb1-dev
    libssl-dev zlib1g-dev libglib2.0-dev libfreetype-dev pkg-config
    libgtest-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils wmctrl openbox imagemagick poppler-utils pngcheck
    fonts-dejavu-core fonts-urw-base35
    dpkg-dev file desktop-file-utils appstream shared-mime-info libglib2.0-bin python3
    lintian help2man man-db locales tzdata xdg-utils libfile-mimeinfo-perl hyperfine
    build-essential debhelper devscripts autopkgtest ninja-build libglib2.0-dev pkgconf librsvg2-bin
    qt6-wayland sway wtype grim
    dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
)

jobs() { nproc 2>/dev/null || echo 2; }

ensure_packages() {
    local missing=() p
    for p in "${TOVRILA_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "These Debian packages are missing: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}) or run this script with sudo rights." >&2
            exit 1
        fi
    fi
    echo "Installing ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_preset PRESET [TARGET...]: configures and builds the preset, or only the targets named.
build_preset() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --parallel "$(jobs)" ${1:+--target "$@"}
}
