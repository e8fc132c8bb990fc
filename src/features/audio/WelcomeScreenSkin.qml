import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Audio

// The presenter's welcome: a first page, then how to join the call.
ModalDialogFrame {
    id: skin
    required property WelcomeScreen host
    readonly property bool joinCall: host.state === "JoinTheCall"
    dialog: host

    objectName: "welcomeScreen"
    // One size for both pages, so the dialog stays put when its page changes;
    // never past the window.
    implicitWidth: 600
    implicitHeight: 510
    width: Math.min(implicitWidth, Window.width - 2 * Theme.spacing)
    height: Math.min(implicitHeight, Window.height - 2 * Theme.spacing)
    closable: joinCall
    onCloseRequested: host.pressClose()

    PlainText {
        visible: !skin.joinCall
        text: qsTr("Your meeting is ready. Invite others, then join the call.")
        Layout.fillWidth: true
    }
    PlainText {
        visible: skin.joinCall
        text: qsTr("Choose how you want to hear the meeting.")
        Layout.fillWidth: true
    }
    // The dial-in panel, made when its page is first shown, laid out as the column's own child.
    Repeater {
        model: skin.joinCall && skin.host.callInfo !== null ? [skin.host.callInfo] : []
        ConferenceCallInfoSkin {
            required property ConferenceCallInfo modelData
            host: modelData
            Layout.alignment: Qt.AlignHCenter
        }
    }
    Item { Layout.fillHeight: true } // the buttons stand at the bottom, the content at the top
    RowLayout {
        Layout.alignment: Qt.AlignRight
        TouchButton {
            objectName: "btnBack"; visible: skin.joinCall; text: qsTr("Back"); kind: TouchButton.Kind.Secondary
            onClicked: skin.host.pressBack()
        }
        TouchButton {
            objectName: "btnContinue"; visible: !skin.joinCall; text: qsTr("Continue")
            onClicked: skin.host.pressContinue()
        }
        TouchButton {
            objectName: "btnClose"; visible: skin.joinCall; text: qsTr("Close")
            onClicked: skin.host.pressClose()
        }
    }
}
