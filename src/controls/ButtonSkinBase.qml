import QtQuick
import Velmora.Controls

// What every button skin shares: taps and hovering go to the host, the touch
// area is 44 pixels or more however small the drawing, the keyboard and
// screen readers can press it. The button picks the state (skinState). A skin
// that hosts the client's tooltip turns `tooltip.active` on and sets its rules.
Item {
    id: base
    // The button this skin draws; a skin sets it to its own host.
    required property ControlButton control
    property alias tooltip: tipArea
    // A skin that rings only a part of itself draws its own ring.
    property bool showFocusRing: true

    activeFocusOnTab: control.enabled
    Accessible.role: control.toggles ? Accessible.CheckBox : Accessible.Button
    Accessible.name: control.label.length > 0 ? control.label : control.toolTip
    Accessible.checkable: control.toggles
    Accessible.checked: control.selected
    Accessible.onPressAction: control.click()
    Keys.onSpacePressed: control.click()
    Keys.onReturnPressed: control.click()

    Item {
        objectName: "touchArea"
        anchors.centerIn: parent
        width: Math.max(parent.width, Theme.touchTarget)
        height: Math.max(parent.height, Theme.touchTarget)
        z: 10

        ButtonTapHandler {
            // A finger held long enough to bring up the tip is no tap, whatever
            // the event times say.
            property bool heldForTip: false
            enabled: base.control.enabled
            longPressThreshold: Theme.longPress / 1000
            onPressedChanged: {
                if (pressed)
                    heldForTip = false
                base.control.pressed = pressed
            }
            onCanceled: base.control.pressed = false
            onLongPressed: {
                heldForTip = true
                tipArea.showAt(point.position)
            }
            onClicked: if (!heldForTip) base.control.click()
        }
        HoverHandler {
            onHoveredChanged: base.control.hovered = hovered
        }
        TooltipArea {
            id: tipArea
            control: base
            active: false
            showOnLongPress: false
            text: base.control.toolTip
            onTipClicked: base.control.click()
        }
    }
    Rectangle {
        objectName: "focusRing"
        visible: base.showFocusRing && base.activeFocus
        anchors.fill: parent
        anchors.margins: -2
        radius: Theme.radiusSmall
        color: "transparent"
        border.color: Theme.accent
        border.width: 2
    }
}
