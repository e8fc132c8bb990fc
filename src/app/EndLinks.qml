import QtQuick
import Velmora.Controls
import Velmora.App

// The ways on from a screen that ends the road into the meeting: try again,
// open the meeting's page in the browser, or close the client.
Column {
    id: links
    required property Velmora host
    spacing: Theme.spacingSmall
    TouchButton {
        objectName: "btnRetry"
        text: qsTr("Try again")
        width: parent.width
        onClicked: links.host.pressRetry()
    }
    TouchButton {
        objectName: "btnMeetingPage"
        kind: TouchButton.Kind.Secondary
        overDark: true
        text: qsTr("Open the meeting's page")
        width: parent.width
        onClicked: links.host.pressOpenMeetingPage()
    }
    TouchButton {
        objectName: "btnCloseApp"
        kind: TouchButton.Kind.Quiet
        overDark: true
        text: qsTr("Close")
        width: parent.width
        onClicked: links.host.pressCloseApp()
    }
}
