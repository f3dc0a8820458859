#!/usr/bin/env bash
# cmake --install into a temporary prefix (and with DESTDIR): every program, manual page,
# completion, icon, the desktop entry, the MIME type and the Python module land where they
# belong, and the installed programs and module run from there.
# Arguments: the build tree, the version.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install: $(cat "$work/install.log")"

for program in quorlane quorlane-sim quorlane-experiment; do
  [ -x "$prefix/bin/$program" ] || fail "no $program in bin/"
  out=$(env -u DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/$program" --version) || fail "$program --version"
  [ "$(head -1 <<<"$out")" = "$program $version" ] || fail "$program --version: $out"
  page=$prefix/share/man/man1/$program.1
  [ -f "$page" ] || fail "no manual page of $program"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
    fail "man -l $page"
  [ -z "$warnings" ] || fail "man -l $page: $warnings"
  LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | grep -q -- "--version" || fail "$program.1 lacks --version"
  [ -f "$prefix/share/bash-completion/completions/$program" ] || fail "no completion of $program"
done
page5=$prefix/share/man/man5/quorlane-experiment.5
[ -f "$page5" ] || fail "no manual page of the experiment file format"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page5" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man -l $page5: $warnings"

[ -f "$prefix/share/applications/quorlane.desktop" ] || fail "no desktop entry"
desktop-file-validate "$prefix/share/applications/quorlane.desktop" || fail "desktop entry not valid"
[ -f "$prefix/share/mime/packages/quorlane-design.xml" ] || fail "no MIME type"
[ -f "$prefix/share/icons/hicolor/scalable/apps/quorlane.svg" ] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/quorlane.png
  [ -f "$icon" ] || fail "no $size px icon"
  file -b "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon: $(file -b "$icon")"
done

# The installed runner works, the experiment runner runs an experiment.
"$prefix/bin/quorlane-sim" --demands auto --fragments multi --ticks 20 --trace "$work/trace.csv"
[ "$(wc -l <"$work/trace.csv")" = 21 ] || fail "installed quorlane-sim wrote no 20-tick trace"
cat >"$work/small.toml" <<'TOML'
ticks = 10
replications = 2
[base]
demands = "auto"
[vary]
replication-level = [20, 80]
TOML
"$prefix/bin/quorlane-experiment" "$work/small.toml" --output "$work/results" --jobs 2
[ -f "$work/results/runs.csv" ] || fail "installed quorlane-experiment wrote no runs.csv"

# The installed module, and nothing of the build tree on the path.
if [ -d "$build/python/quorlane" ]; then
  module=$prefix/lib/python3/dist-packages
  [ -f "$module/quorlane/__init__.py" ] || fail "no Python module under $module"
  where=$(cd / && env -u PYTHONPATH PYTHONPATH="$module" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c \
    'import quorlane; print(quorlane.__file__); print(len(quorlane.Simulation(seed=1).run(20)))')
  [ "$where" = "$module/quorlane/__init__.py"$'\n'20 ] || fail "the installed module: $where"
fi

# DESTDIR puts the same files under it.
DESTDIR=$work/stage cmake --install "$build" --prefix /opt/quorlane >/dev/null
[ -x "$work/stage/opt/quorlane/bin/quorlane-experiment" ] || fail "DESTDIR install"
echo "install: ok"
