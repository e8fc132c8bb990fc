import QtQuick
import Velmora.Controls

// The client's push button: a touch target of 44 pixels or more, an optional
// icon, a plain-text label, and an accessible name. "kind" chooses the look.
// It is made of plain items, not of a control from the toolkit's library, so
// that a screen with nothing else from that library (the join screen) comes up
// without loading it.
Item {
    id: button
    enum Kind { Primary, Secondary, Quiet, Danger }
    property int kind: TouchButton.Kind.Primary
    property string iconName: ""
    property bool overDark: false
    property string text: ""
    property bool checkable: false
    property bool checked: false
    property font font: Qt.font({ family: Theme.fontFamily, pixelSize: Theme.fontBody, weight: Font.DemiBold })
    property real leftPadding: text.length > 0 ? Theme.spacingLarge : Theme.spacingSmall
    property real rightPadding: leftPadding
    readonly property bool pressed: tap.pressed || mouse.pressed || keyDown
    readonly property bool down: pressed
    readonly property bool hovered: hover.hovered
    // A button takes the focus from the keyboard or from code, never from a tap.
    readonly property bool visualFocus: activeFocus
    property bool keyDown: false
    signal clicked()
    signal toggled()

    implicitHeight: Math.max(Theme.touchTarget, face.implicitHeight + 2 * Theme.spacingSmall)
    implicitWidth: Math.max(Theme.touchTarget, face.implicitWidth + leftPadding + rightPadding)
    activeFocusOnTab: true
    Accessible.name: text
    Accessible.role: Accessible.Button
    Accessible.checkable: checkable
    Accessible.checked: checked
    Accessible.onPressAction: activate()

    function activate() {
        if (!enabled)
            return
        if (checkable) {
            checked = !checked
            toggled()
        }
        clicked()
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
            keyDown = true
            event.accepted = true
        }
    }
    Keys.onReleased: (event) => {
        if (event.key === Qt.Key_Space && keyDown && !event.isAutoRepeat) {
            keyDown = false
            event.accepted = true
            activate()
        }
    }
    onActiveFocusChanged: if (!activeFocus) keyDown = false

    readonly property color foreground: {
        switch (kind) {
        case TouchButton.Kind.Primary:
        case TouchButton.Kind.Danger:
            return Theme.textOnAccent
        default:
            return overDark ? Theme.textOnDark : Theme.accent
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius
        color: {
            const pressed = button.down
            switch (button.kind) {
            case TouchButton.Kind.Primary:
                return pressed ? Theme.accentPressed : Theme.accent
            case TouchButton.Kind.Danger:
                return pressed ? Qt.darker(Theme.danger, 1.15) : Theme.danger
            case TouchButton.Kind.Secondary:
                return button.overDark ? (pressed ? Theme.surfaceHover : Theme.surfaceRaised)
                                     : (pressed ? Qt.darker(Theme.accentSoft, 1.06) : Theme.accentSoft)
            default:
                return pressed ? (button.overDark ? Theme.surfaceHover : Theme.dialogSunken) : "transparent"
            }
        }
        opacity: button.enabled ? 1 : 0.6
        border.width: button.visualFocus ? 2 : 0
        border.color: button.overDark ? Theme.textOnDark : Theme.accentPressed
    }

    // The icon and label sit in the middle, however wide the button is laid out.
    Row {
        id: face
        anchors.centerIn: parent
        spacing: Theme.spacingSmall
        opacity: button.enabled ? 1 : 0.45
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

    // A touch on the button is the button's alone: it must not also reach
    // what lies beneath (the strip under a docked panel, say).
    ButtonTapHandler {
        id: tap
        onClicked: button.activate()
    }
    // Nor may a mouse click, which the toolkit shows to the surface beneath as well.
    PressOwner {
        id: mouse
        control: button
        onClicked: button.activate()
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
