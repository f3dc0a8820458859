#!/usr/bin/env bash
# The Debian package: CPack builds it, dpkg -i installs it on this machine, the installed
# programs and Python module work from /usr, the triggers register the MIME type, and dpkg -r
# removes every file again. The machine is left as it was, also when a step fails: the package
# is removed on every way out. Skips (77) without root or when a quorlane package is already
# installed, which this test must not replace.
# Arguments: the build tree, the version, the source tree.
set -euo pipefail
build=$1
version=$2
root=$3
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" = 0 ] || skip "dpkg -i needs root"
# One package test at a time on this machine, whichever build tree it comes from.
exec 9>/var/lock/quorlane-package-test.lock
flock -w 600 9 || fail "another package test holds /var/lock/quorlane-package-test.lock"
if dpkg-query -W -f='${Status}' quorlane 2>/dev/null | grep -q "ok installed"; then
  skip "a quorlane package is installed already"
fi

work=$(mktemp -d)
installed=0
# dpkg waits for no one: another apt-get or dpkg holding its lock is waited for here.
# dpkg needs the system's folders on its PATH (ldconfig, start-stop-daemon).
system_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
with_dpkg() {
  local tries=0
  until env PATH="$system_path" "$@" >"$work/dpkg.log" 2>&1; do
    if grep -q "lock" "$work/dpkg.log" && [ $tries -lt 120 ]; then
      tries=$((tries + 1))
      sleep 1
      continue
    fi
    cat "$work/dpkg.log" >&2
    return 1
  done
}
cleanup() {
  if [ "$installed" = 1 ]; then
    with_dpkg dpkg --purge quorlane || echo "FAIL: could not remove the package" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work/package"/quorlane_"$version"_*.deb)
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || fail "no Qt dependency: $(dpkg-deb -f "$deb" Depends)"

installed=1
with_dpkg dpkg -i "$deb" || fail "dpkg -i"

cd /
export PATH=$system_path
unset PYTHONPATH
[ "$(command -v quorlane-sim)" = /usr/bin/quorlane-sim ] || fail "quorlane-sim is not in /usr/bin"
# Minimal systems (containers) may tell dpkg to leave manual pages out.
pages=1
if grep -qs '^path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
  echo "dpkg leaves out /usr/share/man here: the manual pages are not looked up"
  pages=0
fi
for program in quorlane quorlane-sim quorlane-experiment; do
  out=$(env -u DISPLAY QT_QPA_PLATFORM=xcb "$program" --version) || fail "$program --version"
  [ "$(head -1 <<<"$out")" = "$program $version" ] || fail "$program --version: $out"
  if [ $pages = 1 ]; then
    man -w "$program" | grep -q "^/usr/share/man/man1/$program.1" || fail "man finds no page of $program"
  fi
done
if [ $pages = 1 ]; then
  man -w 5 quorlane-experiment | grep -q man5 || fail "man finds no page of the experiment format"
fi
[ "$(quorlane-sim --demands auto --fragments multi --ticks 30 --trace - | wc -l)" = 31 ] ||
  fail "a short run of the installed runner"
if quorlane-experiment --help | grep -q -- "--list"; then
  quorlane-experiment "$root/examples/replication-and-thresholds.toml" --list >"$work/list" ||
    fail "quorlane-experiment --list"
  [ -s "$work/list" ] || fail "quorlane-experiment --list printed nothing"
else
  # Before --list there is no way to look at a plan without running it: run a small one.
  printf 'ticks = 10\nreplications = 2\n[vary]\nreplication-level = [20, 80]\n' >"$work/small.toml"
  quorlane-experiment "$work/small.toml" --output "$work/results" --jobs 2 ||
    fail "quorlane-experiment on a small file"
  [ -f "$work/results/summary.csv" ] || fail "no summary.csv"
fi
out=$(PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c \
  'import quorlane; print(quorlane.__file__, quorlane.__version__, len(quorlane.Simulation().run(10)))')
[ "$out" = "/usr/lib/python3/dist-packages/quorlane/__init__.py $version 10" ] ||
  fail "python3 -c 'import quorlane' from the package: $out"
[ -f /usr/share/mime/application/x-quorlane-design.xml ] || fail "the MIME trigger did not run"

with_dpkg dpkg --purge quorlane || fail "dpkg --purge"
installed=0
for gone in /usr/bin/quorlane /usr/bin/quorlane-sim /usr/bin/quorlane-experiment \
  /usr/lib/python3/dist-packages/quorlane /usr/share/man/man1/quorlane-sim.1 \
  /usr/share/mime/application/x-quorlane-design.xml /usr/share/applications/quorlane.desktop; do
  [ ! -e "$gone" ] || fail "$gone is left after the package was removed"
done
echo "package: ok"
