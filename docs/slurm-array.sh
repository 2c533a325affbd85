#!/bin/sh
# Three machines, one tree: each task of the array converts its own part of
# spreadsheets/ into documents/, beside the folder it is submitted from:
#   sbatch docs/slurm-array.sh
# A task that is started again (scontrol requeue) passes over what it finished.
# Exit status 75: this machine cannot convert; requeue the task elsewhere.
#SBATCH --job-name=tablornis
#SBATCH --array=0-2
#SBATCH --cpus-per-task=2
mkdir -p documents reports
exec tablornis --convert --shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" \
    --jobs "$((2 * ${SLURM_CPUS_PER_TASK:-1}))" --out documents \
    --report "reports/$SLURM_ARRAY_TASK_ID.jsonl" --skip-done spreadsheets
