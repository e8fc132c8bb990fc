import QtQuick
import Velmora.Controls
import Velmora.App

// The meeting would not let the participant in: it is locked.
StartupScreen {
    id: screen
    required property Velmora host
    objectName: "lockedScreen"
    iconName: "lock"
    iconColor: Theme.warning
    onBackgroundTapped: forceActiveFocus()
    PlainText {
        text: qsTr("This meeting is locked")
        color: Theme.textOnDark
        font.pixelSize: Theme.fontLarge
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        width: parent.width
    }
    PlainText {
        objectName: "lockedText"
        text: screen.host.lockedText
        color: Theme.textMutedOnDark
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideNone
        width: parent.width
    }
    EndLinks { host: screen.host; width: parent.width }
}
