import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.ControlBar

// One button of the bar, push or toggle, at the bar's button width. It tells
// the bar where it is drawn, for the flights into and out of the dock.
Loader {
    id: slot
    required property PL_SessionControl bar
    required property SessionControlButtonBase button
    property int buttonWidth: 72
    // A skin of its own in place of the bar's usual one.
    property Component faceComponent: null
    // What the button's tip says now; empty for no tip.
    readonly property string toolTip: button ? button.toolTip : ""

    objectName: button ? button.objectName : ""
    active: button !== null
    Layout.preferredWidth: buttonWidth
    Layout.preferredHeight: 48
    Layout.alignment: Qt.AlignVCenter
    sourceComponent: slot.faceComponent ? slot.faceComponent : slot.button && slot.button.toggles ? toggleSkin : pushSkin
    onLoaded: slot.bar.placeButton(slot.button, slot)

    // This Loader, the file's root, makes the faces in the context of whoever
    // places the button, so they cannot be bound to this file: the QML tools
    // take the engine's word that they see its ids.
    Component {
        id: toggleSkin
        SessionControlToggleButtonSkin { host: slot.button as SessionControlToggleButton } // qmllint disable unqualified
    }
    Component {
        id: pushSkin
        SessionControlButtonSkin { host: slot.button as SessionControlButton } // qmllint disable unqualified
    }
}
