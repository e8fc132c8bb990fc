import QtQuick
import Velmora.Controls

// A plain push button of layered rectangles: shadow, fill, lowlight, highlight
// and border, with the label on top. Every layer takes the corner radius,
// which follows the `cornerRadius` style.
ButtonSkinBase {
    id: skin
    required property ControlButton host
    control: host
    property color chromeColor: Theme.surfaceRaised
    property real cornerRadius: 2
    readonly property int skinState: host.skinState
    readonly property bool over: skinState === ControlButton.Over
    readonly property bool down: skinState === ControlButton.Down

    objectName: "windowButtonSkin"
    implicitWidth: Math.max(21, labelDisplay.implicitWidth + 2 * Theme.spacing)
    implicitHeight: Math.max(21, labelDisplay.implicitHeight + Theme.spacingSmall * 2)
    opacity: skinState === ControlButton.Disabled ? Theme.opacityDisabled : 1

    Rectangle {
        objectName: "shadow"
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        radius: skin.cornerRadius
        color: Theme.shadow
        opacity: 0.3
    }
    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: skin.cornerRadius
        color: skin.down ? Qt.darker(skin.chromeColor, 1.25) : skin.over ? Qt.lighter(skin.chromeColor, 1.3)
                                                                       : skin.chromeColor
    }
    // Light from above and shade below fade into the fill, so the face
    // reads as one raised surface rather than two bands.
    Rectangle {
        objectName: "lowlight"
        anchors.fill: parent
        radius: skin.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0.5; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.12) }
        }
    }
    Rectangle {
        objectName: "highlight"
        visible: !skin.down
        anchors.fill: parent
        radius: skin.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(Theme.textOnDark.r, Theme.textOnDark.g, Theme.textOnDark.b, 0.08) }
            GradientStop { position: 0.5; color: "transparent" }
        }
    }
    // The inner strokes of the pressed look.
    Rectangle {
        objectName: "highlightStroke"
        visible: skin.down
        anchors.fill: parent
        anchors.margins: 1
        radius: skin.cornerRadius
        color: "transparent"
        border.color: Theme.shadow
        opacity: 0.35
    }
    Rectangle {
        objectName: "border"
        anchors.fill: parent
        radius: skin.cornerRadius
        color: "transparent"
        border.color: Theme.divider
    }
    Text {
        id: labelDisplay
        objectName: "labelDisplay"
        anchors.centerIn: parent
        text: skin.host.label
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        font.weight: Font.Medium
        color: Theme.textOnDark
        // The glowing label of the pointer-over look.
        style: skin.over ? Text.Outline : Text.Normal
        styleColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.6)
    }
}
