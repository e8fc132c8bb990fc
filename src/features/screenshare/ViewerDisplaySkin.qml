import QtQuick
import Velmora.ScreenShare

// Shows the shared-screen display while a share is on; nothing otherwise.
Item {
    id: skin
    required property ViewerDisplay host

    Loader {
        anchors.fill: parent
        active: skin.host.state === ViewerDisplay.State.ScreenSharingOn
        // Unbound, as Qt 6.4's Loader refuses components bound to their file: the QML tools take the engine's word for the ids reached from here.
        sourceComponent: ScreenShareDisplaySkin { host: skin.host.screenShareDisplay } // qmllint disable unqualified
    }
}
