import QtQuick
import Velmora.Controls
import Velmora.WebVideo

// The player's area. The web view lives in its own file behind a loader, so
// the web engine loads only when a video is first shown; each load of the
// player gets a fresh view.
Item {
    id: skin
    required property EmbeddedVideoPlayer host
    // For whoever watches the player from outside: the page's position and state.
    readonly property real playerTime: host.playerTime
    readonly property int playerState: host.playerState
    implicitWidth: 80 // the player never becomes smaller than 80 × 60
    implicitHeight: 60

    onWidthChanged: if (host) host.setAreaSize(width, height)
    onHeightChanged: if (host) host.setAreaSize(width, height)
    Component.onCompleted: {
        host.setAreaSize(width, height)
        reload()
    }

    function reload() {
        page.source = ""
        if (!host.hasPage)
            return
        page.setSource("PlayerWebView.qml", {
            host: skin.host,
            load: skin.host.loadNumber,
            address: skin.host.playerAddress,
            bridge: skin.host.pageBridge
        })
    }

    Connections {
        target: skin.host
        function onLoadChanged() { skin.reload() }
    }

    Loader {
        id: page
        objectName: "playerLoader"
        // Until its first fit the page loads unseen, at the area's size.
        x: skin.host.playerVisible ? skin.host.playerX : 0
        y: skin.host.playerVisible ? skin.host.playerY : 0
        width: skin.host.playerVisible ? skin.host.playerWidth : skin.width
        height: skin.host.playerVisible ? skin.host.playerHeight : skin.height
        opacity: skin.host.playerVisible ? 1 : 0
        enabled: skin.host.controlsEnabled
    }

    Column {
        anchors.centerIn: parent
        spacing: Theme.spacingSmall
        visible: skin.host.hasPage && !skin.host.playerVisible
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "hourglass_top"
            size: 40
            color: Theme.textMutedOnDark
        }
        PlainText {
            objectName: "playerLoading"
            text: qsTr("Loading the video")
            color: Theme.textMutedOnDark
        }
    }
}
