import QtQuick
import Velmora.Controls

// A push button drawn as a link: an optional icon and the label in the accent
// colour, underlined while the pointer is over it.
ButtonSkinBase {
    id: skin
    required property LinkButton host
    property bool darkGround: false
    readonly property color ink: darkGround ? Qt.lighter(Theme.accent, 1.6) : Theme.accent

    control: host
    objectName: "linkButton"
    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(Theme.touchTarget, row.implicitHeight)
    opacity: host.enabled ? 1 : Theme.opacityDisabled

    HoverHandler { cursorShape: skin.host.handCursor ? Qt.PointingHandCursor : Qt.ArrowCursor }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingSmall
        Icon {
            objectName: "iconDisplay"
            name: skin.host.icon
            visible: name.length > 0
            size: 18
            color: skin.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        PlainText {
            objectName: "labelDisplay"
            text: skin.host.label
            visible: text.length > 0
            wrapMode: Text.NoWrap
            color: skin.ink
            font.underline: skin.host.hovered
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
