#!/usr/bin/env bash
# Works a small experiment as a Slurm array job on a one-node cluster started on this machine
# (scripts/slurm-local) and compares every output with the same experiment worked locally, byte
# for byte. Then submits experiments whose file and output names hold quotes, $(), backticks,
# spaces, '%', '#' and non-ASCII letters (they run, with their task logs where they belong) and
# line breaks (refused before anything is written), and shows that no command hidden in a name
# ran. Skips (status 77) when the Slurm or munge programs are not installed, or when it
# does not run as root (slurmd and munged of a local cluster need root to start).
#
#   slurm_local_test.sh QUORLANE-EXPERIMENT SOURCE-ROOT
set -euo pipefail
program=$1
root=$2

source "$root/tests/app/experiment/local_slurm_test_setup.sh"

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

start_local_slurm
# The tasks start in the folder sbatch was started in: a command hidden in a name would run there.
mkdir -p "$work/cwd"
cd "$work/cwd"
"$program" "$experiment" --output "$work/slurm" --submit >"$work/submit.out"
cat "$work/submit.out"

status=0
# While it waits, --submit says how far the array job is; at the end every run is done.
grep -q "^Submitted batch job [0-9]" "$work/submit.out" || { echo "no job id"; status=1; }
grep -q "^6/6 runs done; array job [0-9]*: ended$" "$work/submit.out" || {
  echo "no final progress line"
  status=1
}
# Each task's log names its runs and its progress.
for k in 1 2 3 4; do
  log="$work/slurm/slurm/task-$k.log"
  grep -q "^task $k/4: " "$log" && grep -q "^runs to work: $k" "$log" &&
    grep -q "^task $k/4: done, " "$log" || {
    echo "the log of task $k says nothing of its runs:"
    cat "$log"
    status=1
  }
done
diff -r --exclude=slurm --exclude=manifest.json "$work/local" "$work/slurm" || status=1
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

# Names that a shell or sbatch would take apart if the script held them raw.
hostile="$work/für \$(touch PWNED) \`touch PWNED\` 'q' \"d\" ; #1"
mkdir -p "$hostile"
small="$hostile/sweep \$(touch PWNED) 日.toml"
cat >"$small" <<'TOML'
ticks = 12
replications = 2

[base]
demands = "auto"

[vary]
replication-level = [30, 70]

[slurm]
tasks = 2
time = "0:05:00"
TOML
out="$work/out dir \"q\" \$(touch PWNED) 50% für #1'x'"
"$program" "$small" --output "$work/small-local" --jobs 2
if "$program" "$small" --output "$out" --submit; then
  diff -r --exclude=slurm --exclude=manifest.json "$work/small-local" "$out" || status=1
  for task in 1 2; do
    log="$out/slurm/task-$task.log"
    if [ ! -f "$log" ]; then
      echo "no log of task $task in the output folder"
      status=1
    elif grep -q -i "quorlane-experiment:\|error\|PWNED" "$log" || ! grep -q "^task $task/2: done, " "$log"; then
      echo "task $task did not work its runs cleanly:"
      cat "$log"
      status=1
    fi
  done
else
  echo "the experiment with hostile names did not run"
  status=1
fi

# Line breaks cannot be named safely in a batch script: refused, exit status 2, nothing written.
newline_file="$work/x
touch PWNED
#.toml"
cp "$small" "$newline_file"
newline_out="$work/out
touch PWNED
#"
refuse() {  # what, experiment file, output folder
  local code=0
  "$program" "$2" --output "$3" --submit 2>"$work/refused.err" || code=$?
  if [ $code -ne 2 ] || ! grep -q "cannot be named in a Slurm batch script" "$work/refused.err"; then
    echo "$1: expected a refusal with exit status 2, got $code:"
    cat "$work/refused.err"
    status=1
  fi
  if [ -e "$3" ]; then
    echo "$1: the refused experiment wrote its output folder"
    status=1
  fi
}
refuse "a file name with line breaks" "$newline_file" "$work/refused"
refuse "an output name with line breaks" "$small" "$newline_out"

planted=$(find "$work" "$HOME" /tmp / -maxdepth 1 -name PWNED 2>/dev/null; find "$work" -name PWNED)
if [ -n "$planted" ]; then
  echo "a command hidden in a name ran: $planted"
  status=1
fi

if [ $status -eq 0 ]; then
  echo "2 passed, 0 failed: all $compared files of the Slurm run equal the local run's;" \
    "hostile names ran or were refused, and nothing hidden in them ran"
fi
exit $status
