# What the tests on a local Slurm cluster share; sourced with $root set to the source tree.
# Skips the test (status 77) when the Slurm or munge programs are not installed, or when it does
# not run as root (slurmd and munged of a local cluster need root to start). Makes a fresh
# folder $work, removed on exit with the cluster in $cluster, which start_local_slurm starts
# (scripts/slurm-local) and points sbatch at.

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

start_local_slurm() {
  eval "$(bash "$root/scripts/slurm-local" start "$cluster")"
  started=yes
}
