import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.App

// The join screen: one card whose panel follows the screen's view state,
// turning over like a page between panels. The card rises above the soft
// keyboard so that the field being typed in stays in sight.
Item {
    id: skin
    required property LoginScreen host
    objectName: "loginScreen"

    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height / Screen.devicePixelRatio : 0

    Connections {
        target: skin.host
        function onFocusRequested(name) {
            const item = { "email": email.input, "password": password.input, "username": username.input,
                           "btnJoinTheMeeting": join, "txtEventKey": eventKey.input }[name]
            if (item)
                item.forceActiveFocus()
        }
    }

    Rectangle {
        id: card
        objectName: "loginCard"
        width: Math.min(440, skin.width - 2 * Theme.spacingLarge)
        height: content.implicitHeight + 2 * Theme.spacingLarge + Theme.spacing
        x: (skin.width - width) / 2
        y: Math.max(Theme.spacing, Math.min((skin.height - height) / 2, skin.height - skin.keyboardHeight - height - Theme.spacing))
        radius: Theme.radius * 1.5
        color: Theme.dialog
        border.color: Theme.dialogBorder
        Behavior on y { NumberAnimation { duration: Theme.durationNormal; easing.type: Easing.OutCubic } }

        transform: Rotation {
            id: turn
            origin.x: card.width / 2
            origin.y: card.height / 2
            axis { x: 0; y: 1; z: 0 }
        }
        SequentialAnimation {
            id: turnOver
            NumberAnimation { target: turn; property: "angle"; from: 0; to: 90; duration: Theme.durationNormal; easing.type: Easing.InCubic }
            ScriptAction { script: content.shown = skin.host.viewState }
            NumberAnimation { target: turn; property: "angle"; from: -90; to: 0; duration: Theme.durationNormal; easing.type: Easing.OutCubic }
        }
        Connections {
            target: skin.host
            function onViewStateChanged() {
                if (skin.host.animateChanges)
                    turnOver.restart()
                else
                    content.shown = skin.host.viewState
            }
        }

        ColumnLayout {
            id: content
            property int shown: skin.host.viewState
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacingLarge }
            spacing: Theme.spacing

            Row {
                spacing: Theme.spacing
                Rectangle {
                    width: 40; height: 40; radius: 12
                    color: Theme.accent
                    Icon { anchors.centerIn: parent; name: "groups"; color: Theme.textOnAccent; size: 26 }
                }
                PlainText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Velmora"
                    font.pixelSize: Theme.fontTitle
                    font.weight: Font.Bold
                }
            }

            // Find the meeting.
            ColumnLayout {
                objectName: "vFindMeeting"
                visible: content.shown === LoginScreen.FindMeeting
                spacing: Theme.spacing
                Layout.fillWidth: true
                PlainText {
                    text: qsTr("Join a meeting")
                    font.pixelSize: Theme.fontLarge
                    font.weight: Font.DemiBold
                }
                FormField {
                    id: eventKey
                    fieldName: "txtEventKey"
                    label: qsTr("Meeting key or link")
                    placeholderText: qsTr("e.g. 123-456-789 or a meeting link")
                    text: skin.host.eventKeyText
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    Layout.fillWidth: true
                    onEdited: (t) => skin.host.eventKeyText = t
                    onAccepted: skin.host.pressGo()
                }
                TouchButton {
                    objectName: "btnGo"
                    text: skin.host.waiting ? qsTr("Looking for the meeting…") : qsTr("Continue")
                    enabled: !skin.host.waiting && skin.host.eventKeyText.length > 0
                    Layout.fillWidth: true
                    onClicked: skin.host.pressGo()
                }
            }

            // Sign in.
            ColumnLayout {
                objectName: "vLogin"
                visible: content.shown === LoginScreen.Login
                spacing: Theme.spacing
                Layout.fillWidth: true
                PlainText {
                    objectName: "meetingTitle"
                    text: skin.host.meetingTitle.length > 0 ? skin.host.meetingTitle : qsTr("Sign in to the meeting")
                    font.pixelSize: Theme.fontLarge
                    font.weight: Font.DemiBold
                    maximumLineCount: 2
                    Layout.fillWidth: true
                }
                FormField {
                    id: username
                    fieldName: "username"
                    label: qsTr("Your name")
                    text: skin.host.username
                    Layout.fillWidth: true
                    onEdited: (t) => skin.host.username = t
                    onAccepted: skin.host.enterPressed("username")
                }
                FormField {
                    id: email
                    fieldName: "email"
                    label: qsTr("E-mail address")
                    text: skin.host.email
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    Layout.fillWidth: true
                    onEdited: (t) => skin.host.email = t
                    onAccepted: skin.host.enterPressed("email")
                }
                FormField {
                    id: password
                    fieldName: "password"
                    visible: skin.host.requiresPassword
                    label: qsTr("Meeting password")
                    echoMode: TextInput.Password
                    text: skin.host.password
                    Layout.fillWidth: true
                    onEdited: (t) => skin.host.password = t
                    onAccepted: skin.host.enterPressed("password")
                }
                TouchButton {
                    id: join
                    objectName: "btnJoinTheMeeting"
                    text: skin.host.waiting ? qsTr("Joining…") : qsTr("Join meeting")
                    enabled: !skin.host.waiting && skin.host.username.length > 0 && skin.host.email.length > 0
                    Layout.fillWidth: true
                    onClicked: skin.host.pressJoin()
                    Keys.onReturnPressed: skin.host.pressJoin()
                }
            }

            // The meeting could not be found.
            ColumnLayout {
                objectName: "vErrorNoMeeting"
                visible: content.shown === LoginScreen.ErrorNoMeeting
                spacing: Theme.spacing
                Layout.fillWidth: true
                Icon { name: "event_busy"; color: Theme.danger; size: 36 }
                PlainText {
                    objectName: "lblErrorMessage"
                    text: skin.host.errorMessage
                    Layout.fillWidth: true
                    elide: Text.ElideNone
                }
                TouchButton {
                    objectName: "btnErrorOK"
                    text: qsTr("OK")
                    Layout.fillWidth: true
                    onClicked: skin.host.pressErrorOK()
                }
            }

            // The sign-in was refused.
            ColumnLayout {
                objectName: "vErrorInvalidLogin"
                visible: content.shown === LoginScreen.ErrorInvalidLogin
                spacing: Theme.spacing
                Layout.fillWidth: true
                Icon { name: "no_accounts"; color: Theme.danger; size: 36 }
                PlainText {
                    objectName: "lblErrorInvalidLogin"
                    text: skin.host.errorInvalidLogin
                    Layout.fillWidth: true
                    elide: Text.ElideNone
                }
                TouchButton {
                    objectName: "btnErrorInvalidLoginOK"
                    text: qsTr("OK")
                    Layout.fillWidth: true
                    onClicked: skin.host.pressErrorInvalidLoginOK()
                }
            }
        }
    }
}
