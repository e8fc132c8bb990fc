#!/usr/bin/env bash
# CPU time of our client taking in a recorded stream of 200 MB or more from
# nginx, over rtmpdump's CPU time for the same stream. Target: at most 1.0.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
media="$build/bench-media"
mkdir -p "$media"

# The stream: made once, at a high bitrate, with a keyframe index.
if [ ! -s "$media/ingest.flv" ] || [ "$(stat -c %s "$media/ingest.flv")" -lt 200000000 ]; then
    # Noise keeps every frame large, as a busy camera would.
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=30:duration=9,noise=alls=40:allf=t+u" \
        -f lavfi -i sine=frequency=440:sample_rate=44100:duration=9 \
        -c:v flv -q:v 1 -g 30 -c:a nellymoser -ac 1 -flvflags add_keyframe_index "$media/ingest.flv"
    if [ "$(stat -c %s "$media/ingest.flv")" -lt 200000000 ]; then
        echo "rtmp-ingest: the encoded stream came out under 200 MB" >&2
        exit 1
    fi
fi

# shellcheck source=lib/nginx-vod.sh
. "$(dirname "$0")/lib/nginx-vod.sh"
start_vod "$media"

# CPU time (user + system) of one child, in seconds, from the shell's `times`.
# A side that fails gives no figure. rtmpdump's status 2 ("may be incomplete")
# comes from its own guess at the duration and shows up at the very end of a
# whole stream too; that each side got all of it is checked below instead.
cpu_of() {
    local out
    out=$( { if "$@" >/dev/null 2>&1 || { [ $? -eq 2 ] && [ "$1" = rtmpdump ]; }; then times; else echo failed; fi; } |
        tail -n 1)
    if [ "$out" = failed ]; then
        echo "rtmp-ingest: $1 failed" >&2
        return 1
    fi
    # e.g. "0m1.234s 0m0.567s"
    echo "$out" | awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.3f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }'
}

# Both sides must take in the whole stream, or the times do not compare: the
# media bytes (ours) and the FLV written (rtmpdump's) come to 99 % of the file.
file_bytes=$(stat -c %s "$media/ingest.flv")
whole() { [ "$(($1 * 100))" -ge "$((file_bytes * 99))" ]; }
url="rtmp://127.0.0.1:$port/vod"
ours_bytes=$("$build/bin/rtmp-ingest" "$url" ingest.flv | awk '{ print $2 }') || { cat "$vod_work/error.log" >&2; exit 1; }
rtmpdump -q -r "$url/ingest.flv" -o "$vod_work/theirs.flv" || [ $? -eq 2 ]
theirs_bytes=$(stat -c %s "$vod_work/theirs.flv")
rm -f "$vod_work/theirs.flv"
if ! whole "$ours_bytes" || ! whole "$theirs_bytes"; then
    echo "rtmp-ingest: a side stopped short: ours $ours_bytes, rtmpdump $theirs_bytes of $file_bytes bytes" >&2
    exit 1
fi
ours=$(cpu_of "$build/bin/rtmp-ingest" "$url" ingest.flv)
theirs=$(cpu_of rtmpdump -q -r "$url/ingest.flv" -o /dev/null)
ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 99) }')
echo "rtmp-ingest $ratio 1.0"
echo "  ours ${ours}s cpu, rtmpdump ${theirs}s cpu, $ours_bytes media bytes, rtmpdump $theirs_bytes bytes, file $file_bytes bytes"
