// Runs in the player page, beside the page's own player: it subscribes the
// client to the player's events and passes the client's commands on, and
// offers the page nothing else.
(function () {
    "use strict";
    let host = null;
    let player = null;
    let subscribed = false;

    new QWebChannel(qt.webChannelTransport, function (channel) {
        host = channel.objects.velmoraPlayer;
    });

    function report() {
        if (host && player)
            host.position(Number(player.getCurrentTime()), Number(player.getPlayerState()));
    }

    window.velmoraPlayerBridge = Object.freeze({
        subscribe: function () {
            if (subscribed)
                return true;
            const candidate = window.videoPlayer;
            if (!host || !candidate || typeof candidate.addEventListener !== "function")
                return false;
            player = candidate;
            player.addEventListener("onReady", function () { report(); host.ready(); });
            player.addEventListener("onStateChange", function (event) { report(); host.stateChange(event.data); });
            player.addEventListener("onError", function (event) { host.error(event.data); });
            player.addEventListener("onPlaybackQualityChange", function (event) { host.qualityChange(event.data); });
            document.addEventListener("pointerdown", function () { host.click(); }, true);
            setInterval(report, 250);
            subscribed = true;
            return true;
        },
        call: function (name, args) {
            if (player && typeof player[name] === "function")
                player[name].apply(player, args);
        }
    });
})();
