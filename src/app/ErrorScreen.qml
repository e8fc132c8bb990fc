import QtQuick
import Velmora.Controls
import Velmora.App

// The meeting's server could not be reached.
StartupScreen {
    id: screen
    required property Velmora host
    objectName: "errorScreen"
    iconName: "cloud_off"
    iconColor: Theme.danger
    onBackgroundTapped: forceActiveFocus()
    PlainText {
        text: qsTr("Could not connect to the meeting")
        color: Theme.textOnDark
        font.pixelSize: Theme.fontLarge
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        width: parent.width
    }
    PlainText {
        objectName: "errorText"
        text: screen.host.errorText
        color: Theme.textMutedOnDark
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideNone
        width: parent.width
    }
    EndLinks { host: screen.host; width: parent.width }
}
