import QtQuick
import Velmora.Controls

// A large button of a sub-navigation panel: 100 by 80, an icon over a label.
// With a tip, the tip hangs just below the button, and a press on it presses
// the button.
Rectangle {
    id: button
    property string iconName
    property string label
    property string toolTip
    property bool current: false
    signal tapped()

    implicitWidth: 100
    implicitHeight: 80
    radius: Theme.radius
    color: tap.pressed ? Theme.barButtonMarker : hover.hovered || current ? Theme.surfaceHover : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.tapped()

    Column {
        anchors.centerIn: parent
        spacing: 4
        Icon { anchors.horizontalCenter: parent.horizontalCenter; name: button.iconName; size: 30; color: Theme.textOnDark }
        PlainText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.label
            color: Theme.textOnDark
            font.pixelSize: Theme.fontSmall
            font.weight: Font.Medium
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler {
        id: tap
        // A finger held long enough to bring up the tip is no tap.
        property bool heldForTip: false
        longPressThreshold: Theme.longPress / 1000
        onPressedChanged: if (pressed) heldForTip = false
        onLongPressed: {
            heldForTip = true
            tipArea.showAt(point.position)
        }
        onTapped: if (!heldForTip) button.tapped()
    }
    TooltipArea {
        id: tipArea
        // The button's own tap handling reports its long presses.
        showOnLongPress: false
        active: button.toolTip.length > 0
        text: button.toolTip
        offsetY: 85
        fullForm: true
        onTipClicked: button.tapped()
    }
}
