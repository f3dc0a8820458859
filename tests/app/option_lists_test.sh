#!/usr/bin/env bash
# Every option a program's --help lists, with its value word, in the same order in its manual
# page (help2man's) and in what the bash completion reads from it; and nothing more in either.
# Arguments: the completion script, the folder of the built manual pages, then the programs.
set -uo pipefail
script=$(realpath "$1")
man_dir=$2
shift 2
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=/dev/null
source "$script"

for program in "$@"; do
  name=$(basename "$program")
  # "OPTION VALUE" per line, VALUE "-" for an option without one, as the completion keeps them.
  listed=$("$program" --help | sed -n -E \
    -e 's/^  (--[a-z0-9-]+) ([^ ]+)( .*)?$/\1 \2/p' \
    -e 's/^  (--[a-z0-9-]+)(  .*)?$/\1 -/p')
  [ -n "$listed" ] || fail "$name --help lists no option"
  page=$man_dir/man1/$name.1
  [ -f "$page" ] || fail "no manual page $page"
  # help2man starts each option's entry with .TP or .HP, then a line with the option in bold.
  in_page=$(sed -n -e '/^\.[TH]P$/{n;p}' "$page" | grep '^\\fB\\-\\-' |
    sed -E -e 's/\\f[BIR]//g' -e 's/\\[/,]//g' -e 's/\\-/-/g' |
    sed -E -e 's/^(--[a-z0-9-]+)$/\1 -/' -e 's/^(--[a-z0-9-]+) ([^ ]+)$/\1 \2/')
  [ "$in_page" = "$listed" ] ||
    fail "$name.1 and --help list different options:"$'\n'"$(diff <(echo "$listed") <(echo "$in_page"))"
  completed=$(_quorlane_options "$program")
  [ "$completed" = "$listed" ] ||
    fail "the completion of $name and --help differ:"$'\n'"$(diff <(echo "$listed") <(echo "$completed"))"
  echo "$name: $(wc -l <<<"$listed") options in --help, the manual page and the completion"
done
