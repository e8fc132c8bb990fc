pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import QtMultimedia
import Velmora.Controls
import Velmora.Chat

// The chat panel: the lines, the presenters' switches, the chosen recipient
// beside the input. Every message text is the host's escaped markup.
Rectangle {
    id: root
    required property PL_TextChat host
    color: Theme.surface
    border.color: Theme.divider
    implicitWidth: 360
    implicitHeight: 480
    Accessible.name: qsTr("Chat")

    // The new-message chime; a new message starts it again while it plays.
    SoundEffect {
        id: chime
        source: "qrc:/Velmora/Chat/chime.wav"
    }
    Connections {
        target: root.host
        function onNotificationSound() { chime.stop(); chime.play() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingSmall
        spacing: Theme.spacingSmall

        // The presenters' switches wrap onto a second row where the panel is narrow.
        Flow {
            objectName: "presenterControls"
            visible: root.host.isPresenter && root.host.state === PL_TextChat.RealTime
            Layout.fillWidth: true
            spacing: 2
            TouchButton {
                objectName: "btnPresenterOnlyHide"
                kind: TouchButton.Kind.Quiet; overDark: true
                iconName: root.host.chatOpen ? "visibility" : "visibility_off"
                Accessible.name: root.host.audienceViewHint
                TooltipArea { text: root.host.audienceViewHint }
                onClicked: root.host.pressAudienceView()
            }
            TouchButton {
                objectName: "btnPresenterOnly"
                kind: TouchButton.Kind.Quiet; overDark: true
                checkable: true; checked: root.host.presentersOnly
                iconName: checked ? "lock" : "lock_open"
                Accessible.name: root.host.presenterOnlyHint
                TooltipArea { text: root.host.presenterOnlyHint }
                onToggled: root.host.togglePresenterOnly(checked)
            }
            TouchButton {
                objectName: "btnGroupChat"
                kind: TouchButton.Kind.Quiet; overDark: true
                checkable: true; checked: root.host.groupChat
                iconName: checked ? "forum" : "chat_bubble_outline"
                Accessible.name: root.host.groupChatHint
                TooltipArea { text: root.host.groupChatHint }
                onToggled: root.host.toggleGroupChat(checked)
            }
            TouchButton {
                objectName: "btnClear"
                kind: TouchButton.Kind.Quiet; overDark: true
                iconName: "delete_sweep"
                Accessible.name: root.host.clearHint
                TooltipArea { text: root.host.clearHint }
                onClicked: root.host.pressClear()
            }
            // The panel's sound switch, drawn as the attendee list's: dimmed while off.
            ModuleHeaderSmallToggleButton {
                objectName: "btnSoundNotification"
                width: Theme.touchTarget
                height: Theme.touchTarget
                host: ControlButton {
                    toggles: true
                    selected: root.host.soundOn
                    icon: selected ? "notifications_active" : "notifications_off"
                    label: root.host.soundHint
                    toolTip: root.host.soundHint
                    onClicked: root.host.soundOn = selected
                }
            }
        }

        ListView {
            id: chatList
            objectName: "chatList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingSmall
            model: root.host.messages
            reuseItems: true
            delegate: Column {
                id: chatLine
                required property int index
                required property string username
                required property string to
                required property string markup
                width: ListView.view.width
                spacing: 2
                PlainText {
                    width: parent.width
                    text: chatLine.username + "  \u2192 " + chatLine.to
                    color: Theme.textMutedOnDark
                    font.pixelSize: Theme.fontSmall
                    maximumLineCount: 1
                }
                Text {
                    // Each line by its place, so that a test can read what arrived.
                    objectName: "chatLine" + chatLine.index
                    width: parent.width
                    text: chatLine.markup
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    color: Theme.textOnDark
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    onLinkActivated: (link) => root.host.openLink(link)
                }
            }
            Connections {
                target: root.host
                function onScrollToEnd() { chatList.positionViewAtEnd() }
            }
        }

        // The chosen recipient, always in full view above the input.
        Basic.ComboBox {
            id: ddlUserList
            objectName: "ddlUserList"
            visible: !root.host.sendToCalloutVisible && root.host.state === PL_TextChat.RealTime
            Layout.fillWidth: true
            implicitHeight: Theme.touchTarget
            model: root.host.recipients
            textRole: "name"
            currentIndex: root.host.chosenRecipient
            // Dark like the panel, with the chosen recipient in full view.
            palette.button: Theme.surfaceRaised
            palette.buttonText: Theme.textOnDark
            palette.window: Theme.surfaceRaised
            palette.text: Theme.textOnDark
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            Accessible.name: qsTr("Recipient")
            onActivated: (index) => root.host.chooseRecipient(index)
            delegate: Basic.ItemDelegate {
                id: recipient
                required property string name
                required property int index
                objectName: "recipient " + name
                width: ddlUserList.width
                height: Theme.touchTarget
                highlighted: ddlUserList.highlightedIndex === index
                background: Rectangle { color: recipient.highlighted || recipient.pressed ? Theme.surfaceHover : Theme.surfaceRaised }
                contentItem: PlainText {
                    text: recipient.name
                    color: Theme.textOnDark
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
        }
        RowLayout {
            visible: root.host.state === PL_TextChat.RealTime
            Layout.fillWidth: true
            spacing: Theme.spacingSmall
            TouchButton {
                objectName: "cbSendTo"
                visible: root.host.sendToCalloutVisible
                kind: TouchButton.Kind.Secondary
                text: root.host.calloutLabel.length > 0 ? root.host.calloutLabel : root.host.chosenRecipientName
                onClicked: callout.open()
                Basic.Popup {
                    id: callout
                    y: -height
                    width: 220
                    height: Math.min(300, listUsers.contentHeight + 2 * padding)
                    ListView {
                        id: listUsers
                        objectName: "listUsers"
                        anchors.fill: parent
                        model: root.host.recipients
                        clip: true
                        delegate: Basic.ItemDelegate {
                            id: entry
                            required property string name
                            required property int index
                            width: ListView.view.width
                            height: Theme.touchTarget
                            contentItem: PlainText { text: entry.name }
                            onClicked: { root.host.chooseFromCallout(entry.index); callout.close() }
                        }
                    }
                }
            }
            // The message input shows its prompt only while empty and away from the keyboard.
            PromptingTextInput {
                id: messageInput
                prompt: root.host.mayWrite ? qsTr("Type a message") : qsTr("Chat is closed")
                onTextChanged: root.host.draft = text
            }
            Binding { target: messageInput; property: "text"; value: root.host.draft }
            PromptingTextInputSkin {
                id: txtMessage
                host: messageInput
                overDark: true
                textInput.objectName: "txt_message"
                accessibleName: qsTr("Message to %1").arg(root.host.chosenRecipientName)
                Layout.fillWidth: true
                implicitHeight: Theme.touchTarget
                onAccepted: root.host.send()
                Connections {
                    target: root.host
                    function onFocusInput() {
                        txtMessage.textInput.forceActiveFocus()
                        txtMessage.textInput.cursorPosition = txtMessage.textInput.length
                    }
                }
            }
            TouchButton {
                objectName: "btnSend"
                iconName: "send"
                enabled: root.host.mayWrite && root.host.draft.length > 0
                Accessible.name: qsTr("Send")
                onClicked: root.host.send()
            }
        }
    }
}
