pragma ComponentBehavior: Bound
import QtQuick
import Velmora.ScreenShare

// Shows the shared-screen display while a share is on; nothing otherwise.
Item {
    id: skin
    required property ViewerDisplay host

    Loader {
        anchors.fill: parent
        active: skin.host.state === ViewerDisplay.State.ScreenSharingOn
        sourceComponent: ScreenShareDisplaySkin { host: skin.host.screenShareDisplay }
    }
}
