#!/usr/bin/env bash
# --version of the three programs: the version and the commit of the build, exit 0, nothing on
# standard error; the commit is the checkout's own when the build was made from one. The desktop
# program answers --help and --version without a screen. The commit is read again at every
# build: the script that writes it follows a new commit and says "unknown" outside git.
# Arguments: the source tree, the version, then the programs.
set -euo pipefail
root=$1
version=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Files changed since the build would make the checkout's state differ from the build's, so
# "-dirty" is left to the script's own test below.
expected_commit=unknown
if head=$(git -C "$root" rev-parse --verify -q HEAD 2>/dev/null); then
  expected_commit=$head
fi

for program in "$@"; do
  name=$(basename "$program")
  # No screen: a program that tried to open a window would fail here.
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --version 2>"$work/err") ||
    fail "$name --version: exit $?"
  [ ! -s "$work/err" ] || fail "$name --version wrote to standard error: $(cat "$work/err")"
  [ "${out%-dirty}" = "$name $version"$'\n'"commit $expected_commit" ] ||
    fail "$name --version printed: $out (expected $name $version, commit $expected_commit)"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --help 2>"$work/err") ||
    fail "$name --help: exit $?"
  [ ! -s "$work/err" ] || fail "$name --help wrote to standard error: $(cat "$work/err")"
  grep -q "^Usage: $name " <<<"$out" || fail "$name --help: no usage line"
  grep -q -- "--version" <<<"$out" || fail "$name --help does not name --version"
done

# The desktop program's usage names its files and the toolkit's options.
for program in "$@"; do
  if [ "$(basename "$program")" = quorlane ]; then
    out=$("$program" --help)
    grep -qF "Usage: quorlane [OPTION]... [FILE]..." <<<"$out" || fail "quorlane usage line"
    grep -q -- "-platform NAME" <<<"$out" || fail "quorlane --help names no Qt options"
  fi
done

# The commit script, on a repository of its own.
script=$root/cmake/write_build_commit.cmake
commit_of() { sed -n 's/.*return "\(.*\)";.*/\1/p' "$1"; }
cmake -DSOURCE_DIR="$work/none" -DOUTPUT="$work/outside.cpp" -P "$script"
[ "$(commit_of "$work/outside.cpp")" = unknown ] || fail "outside git: $(cat "$work/outside.cpp")"
cmake -DSOURCE_DIR="$work/none" -DOUTPUT="$work/given.cpp" -DCOMMIT=1.19-3 -P "$script"
[ "$(commit_of "$work/given.cpp")" = 1.19-3 ] || fail "a given commit: $(cat "$work/given.cpp")"

repo=$work/repo
git init -q "$repo"
git -C "$repo" -c user.name=t -c user.email=t@t commit -q --allow-empty -m one
cmake -DSOURCE_DIR="$repo" -DOUTPUT="$work/build.cpp" -P "$script"
[ "$(commit_of "$work/build.cpp")" = "$(git -C "$repo" rev-parse HEAD)" ] || fail "first commit"
touch -d '2000-01-01' "$work/build.cpp"
cmake -DSOURCE_DIR="$repo" -DOUTPUT="$work/build.cpp" -P "$script"
[ "$(stat -c %Y "$work/build.cpp")" = "$(date -d '2000-01-01' +%s)" ] ||
  fail "the same commit rewrote the file (everything that uses it would build again)"
git -C "$repo" -c user.name=t -c user.email=t@t commit -q --allow-empty -m two
cmake -DSOURCE_DIR="$repo" -DOUTPUT="$work/build.cpp" -P "$script"
[ "$(commit_of "$work/build.cpp")" = "$(git -C "$repo" rev-parse HEAD)" ] || fail "a new commit"
echo tracked >"$repo/file"
git -C "$repo" add file
cmake -DSOURCE_DIR="$repo" -DOUTPUT="$work/build.cpp" -P "$script"
[ "$(commit_of "$work/build.cpp")" = "$(git -C "$repo" rev-parse HEAD)-dirty" ] || fail "changes"
echo "version and commit: ok"
