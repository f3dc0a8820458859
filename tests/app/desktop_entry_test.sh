#!/usr/bin/env bash
# The desktop entry, icon and MIME type of network designs as scripts/run installs them for the
# user: valid files, *.net known as a Quorlane design, Quorlane its program, the entry starting
# the program given even when its path needs quoting; a second install changes nothing.
# Arguments: the source tree and the desktop program.
set -euo pipefail
root=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
odd="$work/a folder/with \"quotes\" \$and\\back/quorlane"
mkdir -p "$(dirname "$odd")"
ln -s "$program" "$odd"

bash "$root/scripts/install-desktop-entry" "$odd"
entry="$XDG_DATA_HOME/applications/quorlane.desktop"
[ -f "$entry" ] || fail "no desktop entry"
[ -f "$XDG_DATA_HOME/icons/hicolor/32x32/apps/quorlane.png" ] || fail "no icon"
desktop-file-validate "$entry" || fail "desktop entry not valid"
grep -qx 'MimeType=application/x-quorlane-design;' "$entry" || fail "entry names no design type"
expected='Exec="'"$work"'/a folder/with \\"quotes\\" \\$and\\\\back/quorlane" %F'
grep -qxF "$expected" "$entry" || fail "Exec line: $(grep '^Exec=' "$entry") expected: $expected"

grep -qx 'application/x-quorlane-design:\*.net' <(cut -d: -f2- "$XDG_DATA_HOME/mime/globs2") ||
  fail "*.net is not a design"
grep -q 'quorlane-network-design' "$XDG_DATA_HOME/mime/magic" || fail "no content match"
grep -qx 'application/x-quorlane-design=quorlane.desktop' "$XDG_CONFIG_HOME/mimeapps.list" ||
  fail "Quorlane is not the program for designs"

# The entry's program, unquoted as a launcher does, is the program given.
exec_value=$(sed -n 's/^Exec=//p' "$entry")
unescaped=$(printf '%s' "$exec_value" | sed -e 's/\\\\/\\/g')
launched=$(eval "set -- $unescaped; printf '%s' \"\$1\"")
[ "$launched" = "$odd" ] || fail "entry starts '$launched'"

before=$(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -type f -newer "$entry" | wc -l)
sleep 1
bash "$root/scripts/install-desktop-entry" "$odd"
after=$(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -type f -newer "$entry" | wc -l)
[ "$before" = "$after" ] || fail "a second install rewrote files"
echo "desktop entry: ok"
