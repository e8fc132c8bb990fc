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
    property int buttonBeneathClicks: 0

    Rectangle {
        objectName: "beneath"
        anchors.fill: parent
        color: "#202830"
        TapHandler { onTapped: root.tapsBeneath++ }
    }
    // A button of the view beneath, where the button above lies over it.
    TouchButton {
        objectName: "buttonBeneath"
        x: 100
        y: 100
        text: "Join by phone"
        onClicked: root.buttonBeneathClicks++
    }
    TouchButton {
        objectName: "button"
        x: 100
        y: 100
        text: "Hide"
        // Gone once used, as a begin button is once the thing has begun.
        onClicked: { root.buttonClicks++; visible = false }
    }
}
