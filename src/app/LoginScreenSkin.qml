import QtQuick
import Velmora.Controls
import Velmora.App

// The join screen: one card whose panel follows the screen's view state,
// turning over like a page between panels. The card rises above the soft
// keyboard so that the field being typed in stays in sight.
Item {
    id: skin
    required property LoginScreen host
    objectName: "loginScreen"

    // Qt 6.4 describes Qt.inputMethod to its QML tools as a bare QObject.
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height / Screen.devicePixelRatio : 0 // qmllint disable type

    // Only the panel on view is made. A focus asked for in a panel that is
    // still to come (the card is turning over) waits for it.
    property string pendingFocus: ""
    function applyPendingFocus() {
        for (const panel of [findMeeting, login]) {
            const item = panel.item ? panel.item.focusTarget(skin.pendingFocus) : null
            if (item) {
                item.forceActiveFocus()
                skin.pendingFocus = ""
                return
            }
        }
    }
    Connections {
        target: skin.host
        function onFocusRequested(name) {
            skin.pendingFocus = name
            skin.applyPendingFocus()
        }
    }

    Rectangle {
        id: card
        objectName: "loginCard"
        // Whether the card is turning over from one panel to the next.
        readonly property bool turning: turnOver.running
        width: Math.min(440, skin.width - 2 * Theme.spacingLarge)
        height: content.implicitHeight + 2 * Theme.spacingLarge + Theme.spacing
        x: (skin.width - width) / 2
        // Centred in the screen, and lifted above the soft keyboard when it
        // would cover the card: only the lift glides, so the card follows a
        // change of the screen's size at once (a moving card would slip from
        // under a finger).
        readonly property real centred: (skin.height - height) / 2
        property real lift: centred - Math.min(centred, skin.height - skin.keyboardHeight - height - Theme.spacing)
        Behavior on lift { NumberAnimation { duration: Theme.durationNormal; easing.type: Easing.OutCubic } }
        y: Math.max(Theme.spacing, centred - lift)
        radius: Theme.radius * 1.5
        color: Theme.dialog
        border.color: Theme.dialogBorder

        transform: Rotation {
            id: turn
            origin.x: card.width / 2
            origin.y: card.height / 2
            axis { x: 0; y: 1; z: 0 }
        }
        SequentialAnimation {
            id: turnOver
            NumberAnimation { target: turn; property: "angle"; from: 0; to: 90; duration: Theme.durationNormal; easing.type: Easing.InCubic }
            ScriptAction { script: content.showViewState() }
            NumberAnimation { target: turn; property: "angle"; from: -90; to: 0; duration: Theme.durationNormal; easing.type: Easing.OutCubic }
        }
        Connections {
            target: skin.host
            function onViewStateChanged() {
                if (skin.host.animateChanges)
                    turnOver.restart()
                else
                    content.showViewState()
            }
        }

        Column {
            id: content
            property int shown: skin.host.viewState
            function showViewState() { content.shown = skin.host.viewState }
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
                    // The join screen draws two weights only: each more is a face to open before the first frame.
                    font.weight: Font.DemiBold
                }
            }

            // Qt 6.4's Loader makes its component in a context of its own, which a
            // component bound to this file refuses: the panels stay unbound, and the QML
            // tools take the engine's word that they see the skin's ids.
            // qmllint disable unqualified
            // Find the meeting.
            Loader {
                id: findMeeting
                width: parent.width
                active: content.shown === LoginScreen.FindMeeting
                visible: active
                onLoaded: skin.applyPendingFocus()
                sourceComponent: Column {
                    objectName: "vFindMeeting"
                    spacing: Theme.spacing
                    function focusTarget(name) { return name === "txtEventKey" ? eventKey.input : null }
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
                        width: parent.width
                        onEdited: (t) => skin.host.eventKeyText = t
                        onAccepted: skin.host.pressGo()
                    }
                    TouchButton {
                        objectName: "btnGo"
                        text: skin.host.waiting ? qsTr("Looking for the meeting…") : qsTr("Continue")
                        enabled: !skin.host.waiting && skin.host.eventKeyText.length > 0
                        width: parent.width
                        onClicked: skin.host.pressGo()
                    }
                }
            }

            // Sign in.
            Loader {
                id: login
                width: parent.width
                active: content.shown === LoginScreen.Login
                visible: active
                onLoaded: skin.applyPendingFocus()
                sourceComponent: Column {
                    objectName: "vLogin"
                    spacing: Theme.spacing
                    function focusTarget(name) {
                        return { "email": email.input, "password": password.input, "username": username.input,
                                 "btnJoinTheMeeting": join }[name] ?? null
                    }
                    PlainText {
                        objectName: "meetingTitle"
                        text: skin.host.meetingTitle.length > 0 ? skin.host.meetingTitle : qsTr("Sign in to the meeting")
                        font.pixelSize: Theme.fontLarge
                        font.weight: Font.DemiBold
                        maximumLineCount: 2
                        width: parent.width
                    }
                    FormField {
                        id: username
                        fieldName: "username"
                        label: qsTr("Your name")
                        text: skin.host.username
                        width: parent.width
                        onEdited: (t) => skin.host.username = t
                        onAccepted: skin.host.enterPressed("username")
                    }
                    FormField {
                        id: email
                        fieldName: "email"
                        label: qsTr("E-mail address")
                        text: skin.host.email
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        width: parent.width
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
                        width: parent.width
                        onEdited: (t) => skin.host.password = t
                        onAccepted: skin.host.enterPressed("password")
                    }
                    TouchButton {
                        id: join
                        objectName: "btnJoinTheMeeting"
                        text: skin.host.waiting ? qsTr("Joining…") : qsTr("Join meeting")
                        enabled: !skin.host.waiting && skin.host.username.length > 0 && skin.host.email.length > 0
                        width: parent.width
                        onClicked: skin.host.pressJoin()
                        Keys.onReturnPressed: skin.host.pressJoin()
                    }
                }
            }

            // The meeting could not be found.
            Loader {
                id: noMeeting
                width: parent.width
                active: content.shown === LoginScreen.ErrorNoMeeting
                visible: active
                sourceComponent: Column {
                    objectName: "vErrorNoMeeting"
                    spacing: Theme.spacing
                    Icon { name: "event_busy"; color: Theme.danger; size: 36 }
                    PlainText {
                        objectName: "lblErrorMessage"
                        text: skin.host.errorMessage
                        width: parent.width
                        elide: Text.ElideNone
                    }
                    TouchButton {
                        objectName: "btnErrorOK"
                        text: qsTr("OK")
                        width: parent.width
                        onClicked: skin.host.pressErrorOK()
                    }
                }
            }

            // The sign-in was refused.
            Loader {
                id: invalidLogin
                width: parent.width
                active: content.shown === LoginScreen.ErrorInvalidLogin
                visible: active
                sourceComponent: Column {
                    objectName: "vErrorInvalidLogin"
                    spacing: Theme.spacing
                    Icon { name: "no_accounts"; color: Theme.danger; size: 36 }
                    PlainText {
                        objectName: "lblErrorInvalidLogin"
                        text: skin.host.errorInvalidLogin
                        width: parent.width
                        elide: Text.ElideNone
                    }
                    TouchButton {
                        objectName: "btnErrorInvalidLoginOK"
                        text: qsTr("OK")
                        width: parent.width
                        onClicked: skin.host.pressErrorInvalidLoginOK()
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
