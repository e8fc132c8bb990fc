import QtQuick
import Velmora.Controls

// A button over another tappable surface, as a panel's button lies over the
// strip beneath it: a tap on the button must reach the button alone.
Item {
    id: root
    width: 400
    height: 300
    property int buttonClicks: 0
    property int tapsBeneath: 0

    Rectangle {
        objectName: "beneath"
        anchors.fill: parent
        color: "#202830"
        TapHandler { onTapped: root.tapsBeneath++ }
    }
    TouchButton {
        objectName: "button"
        x: 100
        y: 100
        text: "Hide"
        onClicked: root.buttonClicks++
    }
}
