import QtQuick
import Velmora.Controls

// The control bar's push button. Its tip comes from the side the button names:
// with none, centred below it; "top right" with its right edge at four fifths
// of the button; any other side is left where the tip manager puts it.
ButtonSkinBase {
    id: skin
    required property SessionControlButton host
    readonly property bool hasDirection: host.tooltipDirection.length > 0
    readonly property alias imageIconIndicatorLeftMargin: face.imageIconIndicatorLeftMargin

    control: host
    objectName: "sessionControlButtonSkin"
    implicitWidth: Math.max(64, face.implicitWidth)
    implicitHeight: 48
    Accessible.name: host.buttonLabelPlainText
    Accessible.description: host.toolTip

    tooltip.active: true
    tooltip.fullForm: true
    tooltip.direction: hasDirection ? host.tooltipDirection : "top"
    tooltip.offsetY: 48
    tooltip.placed: !hasDirection || host.tooltipDirection === "top right"

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    SessionControlButtonFace { id: face; anchors.fill: parent; button: skin.host }
}
