import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Meeting

// The content area. The panels that draw a shared screen, web video or
// slides stand here, one at a time; until a panel is placed the area names
// what is being shared.
Item {
    id: skin
    required property ContentSharing host
    objectName: "contentShare"

    Rectangle {
        anchors { fill: parent; margins: Theme.spacing }
        radius: Theme.radius
        color: Theme.surface
        visible: skin.host.state !== ContentSharing.NothingOn
        ColumnLayout {
            anchors.centerIn: parent
            spacing: Theme.spacingSmall
            Icon {
                Layout.alignment: Qt.AlignHCenter
                size: 48
                color: Theme.textMutedOnDark
                name: skin.host.state === ContentSharing.ScreenSharingOn ? "screen_share"
                    : skin.host.state === ContentSharing.YouTubeOn ? "smart_display" : "slideshow"
            }
            PlainText {
                objectName: "contentKind"
                Layout.alignment: Qt.AlignHCenter
                color: Theme.textMutedOnDark
                text: skin.host.state === ContentSharing.ScreenSharingOn ? qsTr("A screen is being shared")
                    : skin.host.state === ContentSharing.YouTubeOn ? qsTr("A video is being shared")
                    : qsTr("Slides are being shown")
            }
        }
    }
}
