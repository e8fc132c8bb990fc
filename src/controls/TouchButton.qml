import QtQuick
import QtQuick.Controls.Basic as Basic

// The client's push button: a touch target of 44 pixels or more, an optional
// icon, a plain-text label, and an accessible name. "kind" chooses the look.
Basic.Button {
    id: button
    enum Kind { Primary, Secondary, Quiet, Danger }
    property int kind: TouchButton.Kind.Primary
    property string iconName: ""
    property bool onDark: false

    implicitHeight: Math.max(Theme.touchTarget, implicitContentHeight + topPadding + bottomPadding)
    implicitWidth: Math.max(Theme.touchTarget, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: text.length > 0 ? Theme.spacingLarge : Theme.spacingSmall
    rightPadding: leftPadding
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontBody
    font.weight: Font.DemiBold
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.role: Accessible.Button

    readonly property color foreground: {
        switch (kind) {
        case TouchButton.Kind.Primary:
        case TouchButton.Kind.Danger:
            return Theme.textOnAccent
        default:
            return onDark ? Theme.textOnDark : Theme.accent
        }
    }

    // The icon and label sit in the middle, however wide the button is laid out.
    contentItem: Item {
        implicitWidth: face.implicitWidth
        implicitHeight: face.implicitHeight
        opacity: button.enabled ? 1 : 0.45
        Row {
            id: face
            anchors.centerIn: parent
            spacing: Theme.spacingSmall
            Icon {
                name: button.iconName
                visible: button.iconName.length > 0
                color: button.foreground
                size: 20
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: button.text
                visible: button.text.length > 0
                textFormat: Text.PlainText
                font: button.font
                color: button.foreground
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: {
            const pressed = button.down
            switch (button.kind) {
            case TouchButton.Kind.Primary:
                return pressed ? Theme.accentPressed : Theme.accent
            case TouchButton.Kind.Danger:
                return pressed ? Qt.darker(Theme.danger, 1.15) : Theme.danger
            case TouchButton.Kind.Secondary:
                return button.onDark ? (pressed ? Theme.surfaceHover : Theme.surfaceRaised)
                                     : (pressed ? Qt.darker(Theme.accentSoft, 1.06) : Theme.accentSoft)
            default:
                return pressed ? (button.onDark ? Theme.surfaceHover : Theme.dialogSunken) : "transparent"
            }
        }
        opacity: button.enabled ? 1 : 0.6
        border.width: button.visualFocus ? 2 : 0
        border.color: button.onDark ? Theme.textOnDark : Theme.accentPressed
    }
}
