#!/usr/bin/env bash
# Works a small experiment as a Slurm array job on a one-node cluster started on this machine
# (scripts/slurm-local) and compares every output with the same experiment worked locally, byte
# for byte. Skips (status 77) when the Slurm or munge programs are not installed, or when it
# does not run as root (slurmd and munged of a local cluster need root to start).
#
#   slurm_local_test.sh QUORLANE-EXPERIMENT SOURCE-ROOT
set -euo pipefail
program=$1
root=$2

for binary in munged mungekey slurmctld slurmd sbatch sinfo; do
  if ! command -v "$binary" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$binary" ]; then
    echo "SKIPPED: $binary is not installed (Debian packages slurm-wlm and munge; scripts/deps installs them)"
    exit 77
  fi
done

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: a local Slurm cluster needs root to start its daemons (run the tests as root, or point --submit at a real cluster)"
  exit 77
fi

work=$(mktemp -d /tmp/quorlane-slurm-test.XXXXXX)
cluster="$work/cluster"
started=no
cleanup() {
  if [ "$started" = yes ]; then bash "$root/scripts/slurm-local" stop "$cluster" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A folder name with a space and a quote: the batch script must quote it.
mkdir -p "$work/it's here"
experiment="$work/it's here/sweep.toml"
cat >"$experiment" <<'TOML'
ticks = 30
warm-up = 5
replications = 3

[base]
demands = "auto"
fragments = "multi"
self-organization = "on"
operations = "mr"

[vary]
replication-level = [30, 70]

[slurm]
tasks = 4
cpus-per-task = 1
time = "0:05:00"
TOML

"$program" "$experiment" --output "$work/local" --jobs 2

eval "$(bash "$root/scripts/slurm-local" start "$cluster")"
started=yes
"$program" "$experiment" --output "$work/slurm" --submit

status=0
diff -r --exclude=slurm "$work/local" "$work/slurm" || status=1
logs=$(find "$work/slurm/slurm" -name 'task-*.log' | wc -l)
if [ "$logs" -ne 4 ]; then
  echo "expected the logs of 4 array tasks, found $logs"
  status=1
fi
grep -q -- "--task \"\${SLURM_ARRAY_TASK_ID}/4\"" "$work/slurm/slurm/experiment.sbatch" || {
  echo "the batch script does not run --task K/4"
  status=1
}
compared=$(cd "$work/slurm" && find . -path ./slurm -prune -o -type f -print | wc -l)
if [ "$compared" -lt 30 ]; then
  echo "the Slurm run left only $compared files"
  status=1
fi
if [ $status -eq 0 ]; then
  echo "1 passed, 0 failed: all $compared files of the Slurm run equal the local run's"
fi
exit $status
