#!/usr/bin/env bash
# Both start figures, measured side by side: "time" or "memory".
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin="$root/build/bin"
what=$1
runs=9
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# Both draw the same way, so that only the programs differ.
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software XDG_DATA_HOME="$home"
read -r bare_ms bare_kb < <("$bin/start-measure" $runs "$bin/bare-window")
read -r ours_ms ours_kb < <("$bin/start-measure" $runs "$bin/velmora" --quit-after-first-frame)
if [ "$what" = time ]; then
    awk -v a="$ours_ms" -v b="$bare_ms" 'BEGIN { printf "start %.3f 1.3\n  velmora %.1f ms, bare window %.1f ms (median of 9)\n", a / b, a, b }'
else
    awk -v a="$ours_kb" -v b="$bare_kb" 'BEGIN { printf "start-memory %.3f 1.3\n  velmora %d KiB, bare window %d KiB peak (median of 9)\n", a / b, a, b }'
fi
