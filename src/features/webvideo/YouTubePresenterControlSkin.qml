import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.WebVideo

// The link entry: a hint, the link box, Load and Close. On the dark stage
// it is a slim bar whose Close stops the shared video; inside the dialog it
// sits on the light card, which closes by its own buttons.
ColumnLayout {
    id: skin
    required property YouTubePresenterControl host
    readonly property bool overDark: !host.inModal
    spacing: Theme.spacingSmall

    PlainText {
        objectName: "howToCopyLabel"
        Layout.fillWidth: true
        text: skin.host.howToCopyLabel
        color: skin.overDark ? Theme.textMutedOnDark : Theme.textMuted
        font.pixelSize: Theme.fontSmall
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingSmall
        Basic.TextField {
            id: txtLoadURL
            objectName: "txtLoadURL"
            Layout.fillWidth: true
            Layout.minimumWidth: 160
            implicitHeight: Theme.touchTarget
            text: skin.host.linkText
            placeholderText: qsTr("Link of the video")
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            Accessible.name: qsTr("Link of the video")
            onTextEdited: skin.host.linkText = text
            onAccepted: skin.host.load()
        }
        TouchButton {
            objectName: "btnLoad"
            text: qsTr("Load")
            iconName: "play_arrow"
            onClicked: skin.host.load()
        }
        // In a dialog its own Cancel and close control say the same.
        TouchButton {
            objectName: "btnClose"
            visible: !skin.host.inModal
            kind: TouchButton.Kind.Quiet
            overDark: skin.overDark
            text: qsTr("Stop sharing")
            iconName: "stop"
            onClicked: skin.host.close()
        }
    }
}
