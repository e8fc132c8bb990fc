import QtQuick
import Velmora.Controls
import Velmora.App

// The frame of the screens before and after the meeting: the brand mark on
// the meeting's dark background, a card for the screen's own content, and a
// tap on the background takes the focus away from any field (which closes the
// soft keyboard).
Rectangle {
    id: screen
    default property alias content: body.data
    // The brand mark: the service's own by default.
    property int brand: Velmora.Velmora
    property string iconName: ({ [Velmora.Velmora]: "groups", [Velmora.Kestova]: "hub", [Velmora.Sandrel]: "forum" })[brand]
    property color iconColor: ({ [Velmora.Velmora]: Theme.accent, [Velmora.Kestova]: Theme.brandKestova, [Velmora.Sandrel]: Theme.brandSandrel })[brand]
    signal backgroundTapped()

    color: Theme.stage
    TapHandler { onTapped: screen.backgroundTapped() }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(460, parent.width - 2 * Theme.spacingLarge)
        height: body.implicitHeight + 2 * Theme.spacingLarge
        radius: Theme.radius * 1.5
        color: Theme.surface
        border.color: Theme.divider

        Column {
            id: body
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacingLarge }
            spacing: Theme.spacing
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 56; height: 56; radius: 16
                color: screen.iconColor
                Icon { anchors.centerIn: parent; name: screen.iconName; color: Theme.textOnAccent; size: 32 }
            }
        }
    }
}
