import QtQuick
import Velmora.ScreenShare

// The screen-sharing panel: the viewer side with the shared screen, or the
// presenter side's group, which the presenter display fills.
Item {
    id: skin
    required property ScreenSharingManager host

    objectName: "screenSharingManager"

    ViewerDisplaySkin {
        objectName: "vgViewer"
        anchors.fill: parent
        visible: skin.host.state === ScreenSharingManager.State.Viewer
        host: skin.host.viewerDisplay
    }
    Item {
        objectName: "vgPresenter"
        anchors.fill: parent
        visible: skin.host.state === ScreenSharingManager.State.Presenter
    }
}
