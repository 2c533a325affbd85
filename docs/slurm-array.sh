#!/bin/sh
# Three machines, one tree: each task of the array converts its own part of
# spreadsheets/ into documents/, beside the folder it is submitted from:
#   sbatch docs/slurm-array.sh
# A task that ended early is submitted again on its own, and passes over what
# it finished:
#   sbatch --array=1 docs/slurm-array.sh
# (The 3 parts are written out, not taken from the array's size, which is 1
# for a task submitted on its own.)
# Exit status 75: this machine cannot convert; submit the task again elsewhere.
# The documents are ODF text; for Word or PDF set to=docx or to=pdf below.
#SBATCH --job-name=tablornis
#SBATCH --array=0-2
#SBATCH --cpus-per-task=2
to=odt
mkdir -p documents reports
exec tablornis --convert --shard "$SLURM_ARRAY_TASK_ID/3" \
    --jobs "$((2 * ${SLURM_CPUS_PER_TASK:-1}))" --to "$to" --out documents \
    --report "reports/$SLURM_ARRAY_TASK_ID.jsonl" --skip-done spreadsheets
