#!/bin/sh
# Three machines over ssh (named in ./machines), sharing a folder (/srv, or
# the one given) that holds spreadsheets/: one part each, into documents/.
# A part that fails is tried again, on another machine when its own cannot
# convert (75); the try passes over what the one before it finished.
# The documents are ODF text; for Word or PDF set to=docx or to=pdf below.
#   docs/gnu-parallel.sh [SHARED_FOLDER]
share=${1:-/srv}
to=odt
mkdir -p "$share/documents" "$share/reports"
parallel --sshloginfile machines --jobs 1 --retries 3 --tag \
    "tablornis --convert --shard {}/3 --to $to --out '$share/documents' --report '$share/reports/{}.jsonl' --skip-done '$share/spreadsheets'" \
    ::: 0 1 2
