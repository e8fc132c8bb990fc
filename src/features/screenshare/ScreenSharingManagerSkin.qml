import QtQuick
import Velmora.ScreenShare

// The screen-sharing panel: the viewer side with the shared screen, or the
// presenter side's group, which the chosen presenter display fills.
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
    Loader {
        id: presenter
        objectName: "vgPresenter"
        anchors.fill: parent
        visible: skin.host.state === ScreenSharingManager.State.Presenter
        active: skin.host.presenterDisplay !== null

        function load() {
            if (skin.host.presenterDisplay)
                setSource(skin.host.presenterSkin, { host: skin.host.presenterDisplay })
        }
        Component.onCompleted: load()
        Connections {
            target: skin.host
            function onPresenterDisplayChanged() { presenter.load() }
        }
    }
}
