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
    // The window's own ways out, quieter than the way back in.
    WindowButtonSkin {
        objectName: "btnMeetingPage"
        width: parent.width
        height: Theme.touchTarget
        cornerRadius: Theme.radiusSmall
        host: ControlButton {
            label: qsTr("Open the meeting's page")
            onClicked: links.host.pressOpenMeetingPage()
        }
    }
    WindowButtonSkin {
        objectName: "btnCloseApp"
        width: parent.width
        height: Theme.touchTarget
        cornerRadius: Theme.radiusSmall
        host: ControlButton {
            label: qsTr("Close")
            onClicked: links.host.pressCloseApp()
        }
    }
}
