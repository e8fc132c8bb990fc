import QtQuick
import Velmora.Controls
import Velmora.App

// The meeting is over for the participant: it ended, or they were put out or left.
StartupScreen {
    id: screen
    required property Velmora host
    objectName: "endedScreen"
    iconName: "waving_hand"
    onBackgroundTapped: forceActiveFocus()
    PlainText {
        objectName: "endMessage"
        text: screen.host.endMessage
        color: Theme.textOnDark
        font.pixelSize: Theme.fontLarge
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideNone
        width: parent.width
    }
    WindowButtonSkin {
        objectName: "btnCloseApp"
        width: parent.width
        height: Theme.touchTarget
        cornerRadius: Theme.radiusSmall
        host: ControlButton {
            label: qsTr("Close")
            onClicked: screen.host.pressCloseApp()
        }
    }
}
