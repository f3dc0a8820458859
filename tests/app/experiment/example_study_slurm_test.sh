#!/usr/bin/env bash
# Works the study that examples/ ships (decision models on generated networks) with one command
# on this machine, then as a Slurm array job on a one-node cluster started here
# (scripts/slurm-local), and compares every output byte for byte (the manifest and the Slurm
# logs aside). Skips (status 77) as slurm_local_test.sh does: without the Slurm and munge
# programs, or when not run as root.
#
#   example_study_slurm_test.sh QUORLANE-EXPERIMENT SOURCE-ROOT
set -euo pipefail
program=$1
root=$2
study="$root/examples/decision-models-on-generated-networks.toml"

source "$root/tests/app/experiment/local_slurm_test_setup.sh"

"$program" "$study" --output "$work/local"

start_local_slurm
"$program" "$study" --output "$work/slurm" --submit >"$work/submit.out"

status=0
grep -q "^108/108 runs done; array job [0-9]*: ended$" "$work/submit.out" || {
  echo "the array job did not work all 108 runs:"
  cat "$work/submit.out"
  status=1
}
diff -r --brief --exclude=slurm --exclude=manifest.json "$work/local" "$work/slurm" || status=1
compared=$(cd "$work/slurm" && find . -path ./slurm -prune -o -type f -print | wc -l)
for table in runs.csv ticks.csv summary.csv metrics.csv plots/response.svg; do
  [ -s "$work/slurm/$table" ] || {
    echo "the Slurm run wrote no $table"
    status=1
  }
done
tasks=$(find "$work/slurm/slurm" -name 'task-*.log' | wc -l)
if [ "$tasks" -ne 6 ]; then
  echo "expected the logs of the study's 6 array tasks, found $tasks"
  status=1
fi

if [ $status -eq 0 ]; then
  echo "1 passed, 0 failed: all $compared files of the study worked through Slurm equal the local run's"
fi
exit $status
