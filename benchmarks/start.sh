#!/usr/bin/env bash
# Process start to the join screen's first frame, over a bare Qt Quick window
# of the same size. Target: at most 1.3.
exec "$(dirname "$0")/start/run.sh" time
