import QtQuick
import Velmora.Controls
import Velmora.ControlBar

// A meeting screen reduced to what the bar touches: the strip at the top of
// the stage, the bar at the bottom, the flight layer and the dialogs above.
Rectangle {
    id: scene
    required property PL_SessionControl bar
    required property SessionControlSubNav strip
    required property PopUpLayer popUps

    color: Theme.stage

    SessionControlSubNavSkin {
        objectName: "strip"
        host: scene.strip
        anchors { left: parent.left; right: parent.right; top: parent.top }
    }
    PlainText {
        anchors.centerIn: parent
        text: "Stage"
        color: Theme.textMutedOnDark
        font.pixelSize: Theme.fontTitle
    }
    ControlBarSkin {
        host: scene.bar
        height: implicitHeight
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
    }
    DockFlightLayer { bar: scene.bar; anchors.fill: parent }
    PopUpLayerSkin { host: scene.popUps; anchors.fill: parent }
}
