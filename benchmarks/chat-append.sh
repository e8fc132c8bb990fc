#!/usr/bin/env bash
# Adding and drawing one chat line after 10,000 lines, over the same after 100.
# Target: at most 1.5.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
if command -v xvfb-run >/dev/null; then
    read -r small large < <(xvfb-run -a "$build/bin/chat-append" 2>/dev/null)
else
    read -r small large < <(QT_QPA_PLATFORM=offscreen "$build/bin/chat-append" 2>/dev/null)
fi
ratio=$(awk -v a="$large" -v b="$small" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 99) }')
echo "chat-append $ratio 1.5"
echo "  ${large} ms a line after 10000 lines, ${small} ms after 100"
