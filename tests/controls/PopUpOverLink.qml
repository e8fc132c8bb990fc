import QtQuick
import Velmora.Controls

// A link that fills the view, under the pop-up layer: whatever a tap lands
// on inside a pop-up lies over the link, as the poll window lies over the
// links of the screen beneath it.
Item {
    id: root
    width: 800
    height: 600
    required property LinkButton link
    required property PopUpLayer popUps
    property int overClicks: 0

    LinkButtonSkin {
        objectName: "link"
        host: root.link
        anchors.fill: parent
    }
    // A button drawn straight over the link, as a dialog's button lies over
    // the stage: a touch on it is its own.
    TouchButton {
        objectName: "overLink"
        anchors { right: parent.right; bottom: parent.bottom; margins: Theme.spacing }
        text: "Over"
        onClicked: root.overClicks++
    }
    PopUpLayerSkin { host: root.popUps }
}
