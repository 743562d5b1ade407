# Shared by the tests: a seven-cell design with two top panels coloured, written to $1, and the checks'
# way to fail. Sourced, not run.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

write_design() {
    printf '7-cell canopy\r\nName: ARCWING\r\nSize: 170\r\nLinks: Softlink\r\nLines: Microline 725\r\nComment: 0\r\n\r\n\r\n  Top:\r\n1T: RED\r\n2T: YEL\r\n' >"$1"
}

# has_colour PICTURE RRGGBB: the picture has at least one pixel of that colour.
has_colour() {
    convert "$1" -alpha off -format %c histogram:info:- | grep -qi "#$2\b"
}
