import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.WebVideo

// The dialog "Play a YouTube Video": the link entry and Cancel.
ModalDialogFrame {
    id: skin
    required property YouTubeLoaderModal host
    dialog: host

    objectName: "youTubeLoaderModal"
    implicitWidth: Theme.dialogMaxWidth
    onCloseRequested: host.close()

    YouTubePresenterControlSkin {
        host: skin.host.control
        Layout.fillWidth: true
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        TouchButton {
            objectName: "btnCancel"
            kind: TouchButton.Kind.Quiet
            text: qsTr("Cancel")
            onClicked: skin.host.close()
        }
    }
}
