import QtQuick
import Velmora.Controls

// Shows the pop-ups of a layer over the whole view, the latest on top. A modal
// pop-up puts a scrim behind it that takes every press, so the view beneath is
// blocked; each pop-up is centred and kept inside the view when it resizes.
Item {
    id: layer
    required property PopUpLayer host
    anchors.fill: parent

    Repeater {
        model: layer.host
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
            Loader {
                id: loader
                anchors.centerIn: parent
                focus: true
                Component.onCompleted: setSource(slot.skin, { host: slot.host })
                onLoaded: {
                    // The pop-up keeps its own size but never outgrows the view.
                    item.width = Qt.binding(() => Math.min(item.implicitWidth, layer.width - 2 * Theme.spacing))
                    item.height = Qt.binding(() => Math.min(item.implicitHeight, layer.height - 2 * Theme.spacing))
                    item.forceActiveFocus()
                }
            }
        }
    }
}
