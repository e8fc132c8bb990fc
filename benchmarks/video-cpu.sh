#!/usr/bin/env bash
# CPU time of our client receiving a 1080p30 H.264 stream from nginx and
# decoding it into a video sink, over ffmpeg's CPU time to receive and decode
# the same stream on one thread. Target: at most 1.1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
media="$build/bench-media"
mkdir -p "$media"

# The stream: a busy screen, made once, with a keyframe index.
if [ ! -s "$media/screen1080.flv" ]; then
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=12" \
        -c:v libx264 -preset veryfast -tune zerolatency -pix_fmt yuv420p -g 60 -b:v 6M \
        -flvflags add_keyframe_index "$media/screen1080.flv"
fi

# shellcheck source=lib/nginx-vod.sh
. "$(dirname "$0")/lib/nginx-vod.sh"
start_vod "$media"

# CPU time (user + system) of one child, in seconds, from the shell's `times`.
cpu_of() {
    local out
    out=$( { "$@" >/dev/null 2>&1; times; } | tail -n 1)
    echo "$out" | awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.3f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }'
}

url="rtmp://127.0.0.1:$port/vod"
pictures=$("$build/bin/video-cpu" "$url" screen1080.flv | awk '{ print $2 }') || { cat "$vod_work/error.log" >&2; exit 1; }
ours=$(cpu_of "$build/bin/video-cpu" "$url" screen1080.flv)
theirs=$(cpu_of ffmpeg -v error -threads 1 -i "$url/screen1080.flv" -an -f null -)
ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 99) }')
echo "video-cpu $ratio 1.1"
echo "  ours ${ours}s cpu, ffmpeg ${theirs}s cpu, $pictures pictures reached the sink"
