import QtQuick
import Velmora.Controls

// The recording indicator: a small container with a label and whatever it
// holds, on a background drawn only while the `backgroundColor` style is set.
// Its tip hangs centred below it, and a press on the tip presses it.
ButtonSkinBase {
    id: skin
    required property ControlButton host
    default property alias content: contentGroup.data
    property color chromeColor: Theme.recording
    // Styles; an unset backgroundColor hides the background.
    property var backgroundColor: undefined
    property real backgroundAlpha: 1
    readonly property bool showDropShadow: false
    readonly property string skinState: host.enabled ? "normal" : "disabled"

    control: host
    objectName: "attendeeRecordingIndicator"
    implicitWidth: row.implicitWidth + 2 * Theme.spacing
    implicitHeight: Math.max(28, row.implicitHeight + Theme.spacingSmall)
    opacity: host.enabled ? 1 : Theme.opacityDisabled

    tooltip.active: true
    tooltip.direction: "top"
    tooltip.offsetY: 30
    tooltip.fullForm: true

    Rectangle {
        objectName: "background"
        visible: skin.backgroundColor !== undefined
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        Rectangle {
            objectName: "bgFill"
            anchors.fill: parent
            radius: parent.radius
            color: skin.backgroundColor ?? "transparent"
            opacity: skin.backgroundAlpha
        }
    }
    Rectangle {
        objectName: "shadow"
        visible: skin.showDropShadow
        anchors.fill: parent
        radius: height / 2
        color: Theme.shadow
        opacity: 0.3
    }
    Rectangle { objectName: "fill"; anchors.fill: parent; radius: height / 2; color: skin.chromeColor; opacity: 0.14 }
    Rectangle {
        objectName: "lowlight"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: parent.height / 2
        radius: height
        color: Theme.shadow
        opacity: 0.06
    }
    Rectangle {
        objectName: "highlight"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height / 2
        radius: height
        color: Theme.textOnDark
        opacity: 0.04
    }
    Rectangle {
        objectName: "highlightStroke"
        anchors.fill: parent
        anchors.margins: 1
        radius: height / 2
        color: "transparent"
        border.color: Theme.textOnDark
        opacity: 0.06
    }
    Rectangle {
        objectName: "border"
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.color: skin.chromeColor
        opacity: 0.7
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spacingSmall
        Row {
            id: contentGroup
            objectName: "contentGroup"
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingSmall
        }
        PlainText {
            objectName: "labelDisplay"
            text: skin.host.label
            wrapMode: Text.NoWrap
            color: Theme.textOnDark
            font.pixelSize: Theme.fontSmall
            font.weight: Font.Medium
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
