import QtQuick
import Velmora.Controls

// A large button of a sub-navigation panel: 100 by 80, an icon over a label.
Rectangle {
    id: button
    property string iconName
    property string label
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
    TapHandler { id: tap; onTapped: button.tapped() }
}
