import QtQuick
import QtQuick.Layouts
import Velmora.Controls

// One row of a device list: the device's name with a camera or microphone
// picture; a pressed or hovered row darkens its gradient, the selected one
// has a green border and a green picture.
Rectangle {
    id: row
    // "C" for a camera row, "M" for a microphone row.
    property string iconMode: ""
    property string text: ""
    property bool selected: false
    readonly property bool hovered: hover.hovered || tap.pressed
    signal clicked()

    implicitHeight: 60
    radius: Theme.radiusSmall
    border.width: row.selected ? 4 : 1
    border.color: row.selected ? Theme.success : Theme.dialogBorder
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.dialog }
        GradientStop { position: 1; color: row.hovered ? Theme.dialogBorder : Theme.dialogSunken }
    }
    Accessible.role: Accessible.ListItem
    Accessible.name: row.text
    Accessible.selected: row.selected

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacing
        anchors.rightMargin: Theme.spacing
        spacing: Theme.spacing
        Icon {
            name: row.iconMode === "M" ? "mic" : "videocam"
            color: row.selected ? Theme.success : Theme.textMuted
        }
        PlainText {
            Layout.fillWidth: true
            text: row.text
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
        }
    }
    HoverHandler { id: hover }
    TapHandler { id: tap; onTapped: row.clicked() }
}
