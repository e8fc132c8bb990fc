import QtQuick
import Velmora.Controls

// The control bar's toggle button: the push button's look with the selected
// states added. Its tip hangs centred below it.
ButtonSkinBase {
    id: skin
    required property SessionControlToggleButton host
    readonly property alias imageIconIndicatorLeftMargin: face.imageIconIndicatorLeftMargin

    control: host
    objectName: "sessionControlToggleButtonSkin"
    implicitWidth: Math.max(64, face.implicitWidth)
    implicitHeight: 48
    Accessible.name: host.buttonLabelPlainText
    Accessible.description: host.toolTip

    tooltip.active: true
    tooltip.fullForm: true
    tooltip.direction: "top"
    tooltip.offsetY: 48

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    SessionControlButtonFace { id: face; anchors.fill: parent; button: skin.host }
}
