import QtQuick
import Velmora.Controls

// The drawing shared by the control bar's two button skins: the icon over its
// label, the badge and attention circle, the marker of the pressed and
// selected looks, the glow while the pointer is over it.
Item {
    id: face
    required property SessionControlButtonBase button
    readonly property int skinState: button.skinState
    readonly property bool selectedLook: skinState >= ControlButton.UpAndSelected
    readonly property bool markerShown: skinState === ControlButton.Down || selectedLook
    readonly property bool whiteLabel: skinState === ControlButton.Over || skinState === ControlButton.Down
                                       || skinState === ControlButton.OverAndSelected
                                       || skinState === ControlButton.DownAndSelected
    readonly property bool glowShown: skinState === ControlButton.Over
    readonly property bool shadowShown: skinState === ControlButton.Down || skinState === ControlButton.UpAndSelected
                                        || skinState === ControlButton.OverAndSelected
    readonly property bool hovered: skinState === ControlButton.Over || skinState === ControlButton.OverAndSelected
    // Where an indicator under the icon goes: beneath the icon's centre, or the label's without an icon.
    readonly property real imageIconIndicatorLeftMargin: imageAndText.x
        + (iconImageElement.visible ? iconImageElement.width : buttonText.width) / 2 - 2.5

    implicitWidth: imageAndText.implicitWidth + 2 * Theme.spacing
    implicitHeight: 48

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: "transparent"
    }
    Rectangle {
        objectName: "backgroundHover"
        anchors.fill: parent
        anchors.margins: 2
        radius: Theme.radius
        color: Theme.barButtonHover
        visible: face.hovered && !face.markerShown
    }
    Rectangle {
        id: marker
        objectName: "marker"
        visible: face.markerShown
        anchors.fill: parent
        anchors.margins: 2
        radius: Theme.radius
        color: Theme.barButtonMarker
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: 20
            height: 3
            radius: 1.5
            color: Theme.accent
        }
    }
    Column {
        id: imageAndText
        objectName: "imageAndText"
        anchors.centerIn: parent
        spacing: 1
        opacity: face.skinState === ControlButton.Disabled ? Theme.opacityBarDisabled : 1

        EffectIcon {
            id: iconImageElement
            objectName: "iconImageElement"
            // Without a picture the icon takes no room and the label stands alone.
            visible: face.button.iconImage.length > 0
            name: face.button.iconImage
            // A label of two lines leaves less room for the icon in the 48 pixels.
            size: face.button.buttonLabelLines.length > 1 ? 18 : 22
            anchors.horizontalCenter: parent.horizontalCenter
            color: face.whiteLabel ? Theme.barButtonLabelActive : Theme.textOnDark
            glow: face.glowShown
            glowColor: face.button.glowFilterColor
            shadows: face.shadowShown ? 1 : 0
        }
        Text {
            id: buttonText
            objectName: "buttonText"
            visible: face.button.labelVisible && text.length > 0
            // The button's own parse of its label: line breaks, bold and italic only.
            textFormat: Text.StyledText
            text: face.button.buttonLabelTextFlow
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTiny
            font.weight: Font.Medium
            lineHeight: 0.95
            color: face.whiteLabel ? Theme.barButtonLabelActive : Theme.barButtonLabel
        }
    }
    Rectangle {
        id: notificationCircle
        objectName: "notificationCircle"
        visible: face.button.notificationCount > 0
        x: imageAndText.x + imageAndText.width / 2 + 4
        y: imageAndText.y - 4
        height: 18
        width: Math.max(height, notificationText.implicitWidth + 10)
        radius: height / 2
        color: Theme.badge
        border.color: Theme.surface
        border.width: 1.5
        Text {
            id: notificationText
            objectName: "notificationText"
            anchors.centerIn: parent
            text: face.button.notificationCount
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTiny
            font.weight: Font.DemiBold
            color: Theme.textOnAccent
        }
    }
    Rectangle {
        objectName: "attentionCircle"
        visible: face.button.showAttentionCircle
        x: imageAndText.x + imageAndText.width / 2 - 18
        y: imageAndText.y - 1
        width: 9
        height: 9
        radius: 4.5
        color: Theme.attention
        border.color: Theme.surface
        border.width: 1.5
    }
}
