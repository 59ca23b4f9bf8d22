#!/usr/bin/env bash
# sweep_slurm_test.sh: vizuraz-sweep slurm --wait on a one-node Slurm cluster started here in a
# temporary folder writes the same run folders and table as the local path, with Slurm's logs in
# the sweep's logs/ folder, and the array job names our programs by absolute path.
# Usage: bash tests/scripts/sweep_slurm_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"           # check, undated
. "$(dirname "${BASH_SOURCE[0]}")/slurm_cluster.sh" # start_cluster, stop_cluster
BUILD=$(cd "${1:?build directory}" && pwd)
SWEEP=$BUILD/vizuraz-sweep
if ! slurm_available; then
  echo "SKIP: the Slurm and MUNGE programs are not installed (scripts/install-deps.sh installs slurm-wlm and munge)"
  exit 0
fi
T=$(mktemp -d)
trap 'stop_cluster "$T/cluster"; rm -rf "$T"' EXIT

cat >"$T/e.toml" <<'TOML'
name = "Cluster"
seed = 314
repetitions = 2
[settings]
fSimEnd = 30
nVizuraz = 60
nReplicates = 2
[vary]
bMateGreen = [false, true]
fMutationRate = [0.01, 0.5]
TOML

start_cluster "$T/cluster" || { echo "FAIL: the one-node cluster did not start"; exit 1; }

"$SWEEP" run "$T/e.toml" --out "$T/local" --jobs 2 >/dev/null 2>"$T/err"; rc=$?
check "the local sweep exits 0 (got $rc: $(cat "$T/err"))" [ $rc -eq 0 ]

# Submitted from another folder, three runs to a task: the last task has two.
(cd / && "$SWEEP" slurm "$T/e.toml" --out "$T/slurm" --runs-per-task 3 --wait --sbatch "--time=10") >"$T/out" 2>"$T/err"; rc=$?
check "slurm --wait exits 0 (got $rc: $(cat "$T/out" "$T/err"))" [ $rc -eq 0 ]
S=$T/slurm/sweep.sbatch
check "the script is an array of three tasks" grep -qx '#SBATCH --array=1-3' "$S"
check "Slurm's logs go to the sweep's logs folder" grep -qx "#SBATCH --output=$T/slurm/logs/slurm-%A_%a.out" "$S"
check "the script names vizuraz-sweep by its absolute path" grep -q "^exec $SWEEP run-task $T/slurm/ " "$S"
check "each task left its Slurm log" [ "$(ls "$T/slurm/logs" | grep -c '^slurm-.*_[123]\.out$')" -eq 3 ]
check "every run is done" [ "$(awk -F'\t' 'NR > 1 && $4 == "done"' "$T/slurm/runs.tsv" | wc -l)" -eq 8 ]
check "the Slurm path writes the same run folders as the local one" same_runs "$T/local" "$T/slurm"
check "and the same table" cmp -s "$T/local/table.csv" "$T/slurm/table.csv"

# Without --submit only the script is written, and a second call keeps the finished runs.
"$SWEEP" slurm "$T/e.toml" --out "$T/slurm" >/dev/null 2>"$T/err"; rc=$?
check "slurm without --submit exits 0 (got $rc)" [ $rc -eq 0 ]
check "and submits nothing" [ "$(squeue -h | wc -l)" -eq 0 ]
check "the finished runs are still done" [ "$(awk -F'\t' 'NR > 1 && $4 == "done"' "$T/slurm/runs.tsv" | wc -l)" -eq 8 ]

[ $fail -eq 0 ] && echo "sweep_slurm_test: all checks passed"
exit $fail
