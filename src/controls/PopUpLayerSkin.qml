import QtQuick
import Velmora.Controls

// Shows the pop-ups of a layer over the whole view, the latest on top. A modal
// pop-up puts a scrim behind it that takes every press, so the view beneath is
// blocked; each pop-up is centred and kept inside the view when it resizes.
Item {
    id: popUps
    objectName: "popUpLayer"
    required property PopUpLayer host
    anchors.fill: parent

    // Dialogs centre themselves again when the view changes size.
    Binding {
        target: popUps.host
        property: "viewSize"
        value: Qt.size(popUps.width, popUps.height)
    }

    Repeater {
        model: popUps.host
        delegate: Item {
            id: slot
            required property QtObject host
            required property url skin
            required property bool modal
            required property int index
            anchors.fill: parent
            // The model's order is the stacking order, also after a pop-up is brought to the front.
            z: slot.index

            Rectangle {
                anchors.fill: parent
                visible: slot.modal
                color: Theme.scrim
                PressCatcher { anchors.fill: parent }
            }
            // A pop-up keeps every press on itself, the bare parts of its card
            // included, from what lies beneath it: the catcher lies under the
            // pop-up's content and moves with the pop-up.
            Component {
                id: catcher
                PressCatcher {
                    anchors.fill: parent
                    z: -1
                }
            }
            // The pop-up takes its own size and follows it as its content changes;
            // a skin that may outgrow the view caps itself.
            Loader {
                id: loader
                objectName: "popUpSlot"
                anchors.centerIn: parent
                focus: true
                Component.onCompleted: setSource(slot.skin, { host: slot.host })
                onLoaded: {
                    const popUp = loader.item as Item
                    catcher.createObject(popUp)
                    popUp.forceActiveFocus()
                }
            }
        }
    }
}
