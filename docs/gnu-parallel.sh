#!/bin/sh
# Three machines over ssh (named in ./machines, sharing /srv), one part each.
# A part that fails is tried again, on another machine when its own cannot
# convert (75); the try passes over what the one before it finished.
parallel --sshloginfile machines --jobs 1 --retries 3 --tag \
    'tablornis --convert --shard {}/3 --out /srv/documents --report /srv/reports/{}.jsonl --skip-done /srv/spreadsheets' \
    ::: 0 1 2
