#!/usr/bin/env bash
# The time from a camera picture to another participant's video sink over
# loopback, with six seats on air at the "high" preset through the local
# service: its 95th percentile over one frame interval (1000 / 24 ms).
# Target: at most 1.0.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$build/bin/velmora-service" --http-port 0 --https-port 0 --rtmp-port 0 \
    --certificate "$work/certificate.pem" --demo-participants off >"$work/service.json" 2>"$work/service.log" </dev/null &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/service.json" ] && break; sleep 0.1; done
rtmp=$(sed -n 's/.*"rtmp": *\([0-9]*\).*/\1/p' "$work/service.json")
[ -n "$rtmp" ] || { cat "$work/service.log" >&2; exit 1; }

seats=()
for i in 1 2 3 4 5 6; do
    seat="vidConf$((7100 + i))_mc"
    "$build/bin/video-latency" publish "$rtmp" "$seat" "$work/$seat.clock" 2>"$work/$seat.log" &
    pids+=($!)
    seats+=("$seat=$work/$seat.clock")
done
# The viewer plays all six for 20 seconds and counts from the fifth on.
result=$("$build/bin/video-latency" view "$rtmp" 20 5000 "${seats[@]}" 2>"$work/viewer.log") ||
    { cat "$work/viewer.log" >&2; exit 1; }
p95=$(echo "$result" | awk '{ for (i = 1; i < NF; ++i) if ($i == "p95") print $(i + 1) }')
ratio=$(awk -v p="$p95" 'BEGIN { printf "%.3f", p / (1000 / 24) }')
echo "video-latency $ratio 1.0"
echo "  $result (milliseconds), frame interval 41.7 ms"
