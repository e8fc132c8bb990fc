import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Velmora.Controls
import Velmora.ScreenShare

// The screen-sharing advice: the text and one button that closes it.
ModalDialogFrame {
    id: skin
    required property PL_ScreenSharingTips host
    dialog: host

    objectName: "screenSharingTips"
    onCloseRequested: host.closeDialogBox()
    // Never past the window: the text scrolls inside.
    width: Math.min(host.dialogWidth, Window.width - 2 * Theme.spacing)
    height: Math.min(implicitHeight, Window.height - 2 * Theme.spacing)

    Flickable {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: body.implicitHeight
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        PlainText {
            id: body
            objectName: "tipsBody"
            width: parent.width
            text: skin.host.body
            wrapMode: Text.WordWrap
        }
    }
    TouchButton {
        id: button
        objectName: "btnTipsClose"
        Layout.alignment: Qt.AlignRight
        text: qsTr("Got it")
        onClicked: skin.host.closeDialogBox()
    }
}
