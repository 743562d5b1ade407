#!/bin/bash
# «Отправить изготовителю...» from the keyboard on a desktop: the mail program (a stand-in xdg-email
# that keeps what it is given) gets the form and the design; when it cannot take the mail, the offer
# is answered by Esc, then by Tab and Enter, and the folder dialog takes the two files. The print
# dialog's own box for the picture page is looked at too.
# Usage: send_to_maker.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

e2e_init
DESIGN="$E2E_TMP/files/arc wing.txt"
OUT="$E2E_TMP/mail"
TAKEN="$E2E_TMP/taken"
mkdir -p "$E2E_TMP/bin" "$OUT" "$TAKEN"
printf '9-cell canopy\r\nName: VELMORA\r\nSize: 190\r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n  Top:\r\n1T: RED\r\n5T: YEL\r\n' >"$DESIGN"
# The stand-in keeps its arguments and copies of the files; with $OUT/refuse it is a mail program
# that fails, as xdg-email says when it finds none.
cat >"$E2E_TMP/bin/xdg-email" <<SCRIPT
#!/bin/sh
[ -e "$OUT/refuse" ] && exit 3
for a in "\$@"; do printf '%s\n' "\$a"; done >"$OUT/arguments"
n=0
while [ \$# -gt 0 ]; do
    if [ "\$1" = --attach ]; then cp "\$2" "$OUT/attachment-\$n"; n=\$((n + 1)); shift; fi
    shift
done
SCRIPT
chmod +x "$E2E_TMP/bin/xdg-email"
E2E_APP_ENV=(PATH="$E2E_TMP/bin:/usr/bin:/bin")

e2e_launch "$1" openbox "$DESIGN"
e2e_wait_window_name "$MAIN_WIN" "Tovrila - arc wing"

# F10 opens «Файл»; up from its top past «Выход» and its separator to «Отправить изготовителю...».
send() {
    e2e_focus "$MAIN_WIN"
    e2e_key F10 Up Up
    e2e_screenshot menu >/dev/null
    e2e_key Return
}

send
e2e_wait_file "$OUT/attachment-1" 20 || fail "the mail program got no files: $(cat "$E2E_TMP/app.log")"
sed -n 2p "$OUT/arguments" | grep -qx 'Заказ купола: VELMORA 190' || fail "subject: $(sed -n 2p "$OUT/arguments")"
cmp -s "$OUT/attachment-1" "$DESIGN" || fail "the design attached is not the saved one"
head -c 5 "$OUT/attachment-0" | grep -q '%PDF-' || fail "the form attached is no PDF"
[ "$(pdfinfo "$OUT/attachment-0" | sed -n 's/^Pages: *//p')" = 2 ] || fail "the form attached has no picture page"
log "ok: the mail program got the form and the design"

touch "$OUT/refuse"
send
e2e_wait_window '^Отправить изготовителю$' 20
OFFER=$WINDOW
e2e_screenshot offer >/dev/null
e2e_key Escape
e2e_wait_window_gone "$OFFER" 10
[ -z "$(ls -A "$TAKEN")" ] || fail "Esc took the files"
log "ok: Esc answers the offer No"

send
e2e_wait_window '^Отправить изготовителю$' 20
OFFER=$WINDOW
e2e_key Tab Return
e2e_wait_window '^Папка для бланка заказа и файла рисунка$' 20
FOLDER=$WINDOW
e2e_screenshot folder >/dev/null
e2e_key ctrl+a
e2e_type "$TAKEN"
e2e_key Return
e2e_wait_window_gone "$FOLDER" 10
e2e_wait_file "$TAKEN/arc wing.pdf" 10 || fail "no form in the folder chosen: $(ls -A "$TAKEN")"
cmp -s "$TAKEN/arc wing.txt" "$DESIGN" || fail "the design in the folder chosen is not the saved one"
log "ok: Tab and Enter take the two files into the folder chosen"

e2e_focus "$MAIN_WIN"
e2e_key ctrl+p
e2e_wait_window '^Печать$' 20
PRINT=$WINDOW
e2e_screenshot print-dialog >/dev/null
e2e_key Escape
e2e_wait_window_gone "$PRINT" 10
e2e_focus "$MAIN_WIN"
e2e_key ctrl+q
e2e_wait_app_exit 20
log "PASS"
