import QtQuick
import Velmora.Controls

// Shows the pop-ups of a layer over the whole view, the latest on top. A modal
// pop-up puts a scrim behind it that takes every press, so the view beneath is
// blocked; each pop-up is centred and kept inside the view when it resizes.
Item {
    // Not "layer": inside an item that name is the item's own layer property.
    id: popUps
    objectName: "popUpLayer"
    required property PopUpLayer host
    anchors.fill: parent

    Repeater {
        model: popUps.host
        delegate: Item {
            id: slot
            required property QtObject host
            required property url skin
            required property bool modal
            anchors.fill: parent

            Rectangle {
                anchors.fill: parent
                visible: slot.modal
                color: Theme.scrim
                MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: (w) => w.accepted = true }
            }
            // The pop-up keeps its own size, following its content, but never
            // outgrows the view; the loader gives its item the size it takes.
            Loader {
                id: loader
                objectName: "popUpSlot"
                anchors.centerIn: parent
                width: item ? Math.min(item.implicitWidth, popUps.width - 2 * Theme.spacing) : 0
                height: item ? Math.min(item.implicitHeight, popUps.height - 2 * Theme.spacing) : 0
                focus: true
                Component.onCompleted: setSource(slot.skin, { host: slot.host })
                onLoaded: item.forceActiveFocus()
            }
        }
    }
}
