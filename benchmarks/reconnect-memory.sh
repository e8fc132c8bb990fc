#!/usr/bin/env bash
# Resident memory of a client after 50 dropped connections in a meeting with
# a webcam, slides, chat and a running poll, over that after 5. Target: at
# most 1.1, with every feature working after the last drop and as many
# threads and open files as after the fifth.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
run=("$build/bin/reconnect-memory")
command -v xvfb-run >/dev/null && run=(xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}")
read -r kib5 kib50 threads5 threads50 fds5 fds50 working < <("${run[@]}" 2>/dev/null || echo "0 0 0 0 0 0 none")
ratio=$(awk -v a="$kib50" -v b="$kib5" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 99) }')
if [ "$working" != all ] || [ "$threads50" -gt "$threads5" ] || [ "$fds50" -gt "$fds5" ]; then
    ratio=99 # a broken feature, or a thread or socket left over, fails the figure whatever the memory
fi
echo "reconnect-memory $ratio 1.1"
echo "  ${kib50} KiB resident after 50 drops, ${kib5} KiB after 5; threads ${threads50} (${threads5}), files ${fds50} (${fds5}); working: ${working}"
