import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Audio

// The dial-in panel: telephone or online, and the number, code and PIN in tiles.
ColumnLayout {
    id: skin
    required property ConferenceCallInfo host
    readonly property bool onPhone: host.state === ConferenceCallInfo.ListenOnPhone
    // A dialog that offers the choice itself shows only what to dial.
    property bool choiceShown: true

    objectName: "conferenceCallInfo"
    spacing: onPhone ? 25 : 20

    PlainText {
        visible: skin.choiceShown
        text: qsTr("How do you want to hear the meeting?")
        Layout.alignment: Qt.AlignHCenter
    }
    RowLayout {
        visible: skin.choiceShown
        Layout.alignment: Qt.AlignHCenter
        TouchButton {
            objectName: "radioListenTelephone"; text: qsTr("By telephone"); iconName: "phone"
            kind: skin.onPhone ? TouchButton.Kind.Primary : TouchButton.Kind.Secondary
            onClicked: skin.host.pressListenTelephone()
        }
        TouchButton {
            objectName: "radioListenOnline"; text: qsTr("Online"); iconName: "volume_up"
            kind: skin.onPhone ? TouchButton.Kind.Secondary : TouchButton.Kind.Primary
            onClicked: skin.host.pressListenOnline()
        }
    }
    Rectangle {
        objectName: "dialInBox"
        visible: skin.onPhone
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: box.implicitWidth + 2 * Theme.spacing
        implicitHeight: box.implicitHeight + 2 * Theme.spacing
        radius: Theme.radius
        color: Theme.dialogSunken
        border.color: Theme.dialogBorder
        ColumnLayout {
            id: box
            anchors.centerIn: parent
            spacing: Theme.spacingSmall
            PlainText { text: qsTr("Dial in"); color: Theme.textMuted; Layout.alignment: Qt.AlignHCenter }
            Rectangle {
                objectName: "phoneNumberContainer"
                visible: skin.host.phoneNumber.length > 0
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 250; implicitHeight: 35; radius: 5; color: Theme.surfaceRaised
                PlainText {
                    anchors.centerIn: parent; text: skin.host.phoneNumber; color: Theme.textOnDark
                    font.weight: Font.Bold; font.letterSpacing: 3; wrapMode: Text.NoWrap
                }
            }
            PlainText { text: qsTr("Access code"); color: Theme.textMuted; Layout.alignment: Qt.AlignHCenter }
            Tiles { objectName: "accessCodeContainer"; tiles: skin.host.accessCodeTiles }
            PlainText { text: qsTr("Your audio PIN"); color: Theme.textMuted; Layout.alignment: Qt.AlignHCenter }
            Tiles { objectName: "audioPinCodeContainer"; tiles: skin.host.audioPinTiles }
        }
    }
    PlainText {
        objectName: "listenOnPhoneGroup"
        visible: skin.onPhone
        text: qsTr("Call the number, key in the access code, then your PIN, so that the meeting knows your telephone is yours.")
        color: Theme.textMuted
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 420
        horizontalAlignment: Text.AlignHCenter
    }
    PlainText {
        objectName: "listenOnlineGroup"
        visible: !skin.onPhone
        text: qsTr("You hear the meeting through this device. To speak, call in by telephone.")
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 420
        horizontalAlignment: Text.AlignHCenter
    }

    component Tiles: Row {
        property var tiles: []
        spacing: 3
        Layout.alignment: Qt.AlignHCenter
        Repeater {
            model: parent.tiles
            Rectangle {
                required property string modelData
                width: modelData.length > 0 ? 35 : 8
                height: 35
                radius: 5
                color: modelData.length > 0 ? Theme.surfaceRaised : "transparent"
                TextEdit {
                    anchors.centerIn: parent
                    text: parent.modelData
                    readOnly: true
                    selectByMouse: true
                    color: Theme.textOnDark
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                    textFormat: TextEdit.PlainText
                }
            }
        }
    }
}
