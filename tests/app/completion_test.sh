#!/usr/bin/env bash
# bash completion of the three programs: every option of --help, the value words of an option
# (auto|manual ...), after a space or an =, design files for the desktop program and --network,
# experiment files for quorlane-experiment, nothing for a number.
# Arguments: the completion script, then the programs.
set -uo pipefail
script=$(realpath "$1")
shift
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A programs
for program in "$@"; do programs[$(basename "$program")]=$(realpath "$program"); done

# shellcheck source=/dev/null
source "$script"
cd "$work" && mkdir designs && touch a.net b.csv c.toml designs/d.net

# complete LINE: what TAB offers at the end of LINE, sorted, one line.
complete_line() {
  local line=$1
  COMP_LINE=$line
  COMP_POINT=${#line}
  # bash splits at spaces and at =, as its COMP_WORDBREAKS does.
  read -ra COMP_WORDS <<<"$(sed -e 's/=/ = /g' <<<"$line")"
  [[ $line == *' ' || $line == *= ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_WORDS[0]=${programs[${COMP_WORDS[0]}]}
  COMPREPLY=()
  _quorlane_complete
  printf '%s\n' "${COMPREPLY[@]}" | sort -u | tr '\n' ' ' | sed 's/ $//'
}

expect() {
  local got
  got=$(complete_line "$1")
  [ "$got" = "$2" ] || fail "'$1<TAB>' offers '$got', expected '$2'"
}

if [ -n "${programs[quorlane-sim]:-}" ]; then
  expect "quorlane-sim --dem" "--demands"
  expect "quorlane-sim --demands " "auto manual"
  expect "quorlane-sim --fragments m" "multi"
  expect "quorlane-sim --fragments=" "multi single"
  expect "quorlane-sim --self-organization=o" "off on"
  expect "quorlane-sim --ticks " ""
  expect "quorlane-sim --network " "a.net designs"
  expect "quorlane-sim --network designs/" "designs/d.net"
  expect "quorlane-sim --trace " "b.csv designs"
  expect "quorlane-sim --decisions " "b.csv designs"
  # Every option of --help, and no word that is none.
  offered=$(complete_line "quorlane-sim --")
  listed=$("${programs[quorlane-sim]}" --help | sed -n -E 's/^  (--[a-z0-9-]+).*/\1/p' | sort -u |
    tr '\n' ' ' | sed 's/ $//')
  [ "$offered" = "$listed" ] || fail "quorlane-sim -- offers '$offered', --help lists '$listed'"
fi
if [ -n "${programs[quorlane-experiment]:-}" ]; then
  expect "quorlane-experiment " "c.toml designs"
  expect "quorlane-experiment c.toml --jo" "--jobs"
  expect "quorlane-experiment c.toml --jobs " ""
  expect "quorlane-experiment c.toml --output " "designs"
  expect "quorlane-experiment --vers" "--version"
fi
if [ -n "${programs[quorlane]:-}" ]; then
  expect "quorlane " "a.net designs"
  expect "quorlane --h" "--help"
fi
complete -p quorlane-sim | grep -q _quorlane_complete || fail "quorlane-sim has no completion"
echo "completion: ok"
