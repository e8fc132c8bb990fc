# Serves the files of a folder as recorded streams from Debian's nginx with its
# RTMP module, on loopback, for the benchmarks that need a peer nobody here
# wrote. Source it, then: start_vod FOLDER; the streams are then at
# rtmp://127.0.0.1:$port/vod/NAME. nginx ends with the script.

start_vod() {
    local media=$1
    vod_work=$(mktemp -d)
    chmod 755 "$vod_work"  # nginx workers may run as another user when started by root
    vod_pid=
    trap 'stop_vod' EXIT
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' \
        2>/dev/null || echo $((20000 + RANDOM % 20000)))
    ln -s /usr/lib/nginx/modules "$vod_work/modules"
    ln -s "$media" "$vod_work/media"
    cat >"$vod_work/nginx.conf" <<CONF
load_module modules/ngx_rtmp_module.so;
daemon off; pid nginx.pid; error_log error.log info; events {}
rtmp { access_log off; server { listen 127.0.0.1:$port;
    application vod { play media; } } }
CONF
    (cd "$vod_work" && exec nginx -p "$vod_work" -e error.log -c nginx.conf) &
    vod_pid=$!
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
        sleep 0.1
    done
    echo "nginx did not start; see $vod_work/error.log" >&2
    return 1
}

stop_vod() {
    [ -n "${vod_pid:-}" ] && kill "$vod_pid" 2>/dev/null && wait "$vod_pid" 2>/dev/null
    [ -n "${vod_work:-}" ] && rm -rf "$vod_work"
    return 0
}
