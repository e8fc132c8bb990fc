#!/usr/bin/env bash
# A seek to the end of a recording of 100,000 commands, until the views have
# settled, over the same with 10,000. Target: at most 12.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
if command -v xvfb-run >/dev/null; then
    read -r small large < <(xvfb-run -a "$build/bin/seek" 2>/dev/null)
else
    read -r small large < <(QT_QPA_PLATFORM=offscreen "$build/bin/seek" 2>/dev/null)
fi
ratio=$(awk -v a="$large" -v b="$small" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 99) }')
echo "seek $ratio 12"
echo "  ${large} ms for 100000 commands, ${small} ms for 10000"
