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

    LinkButtonSkin {
        objectName: "link"
        host: root.link
        anchors.fill: parent
    }
    PopUpLayerSkin { host: root.popUps }
}
