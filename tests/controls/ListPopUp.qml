pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import Velmora.Controls

// A light dialog with a drop-down and a button, for the pop-up layer's tests.
DialogFrame {
    id: frame
    required property QtObject host
    property int chosen: -1
    property int pressed: 0
    objectName: "listPopUp"
    title: "Results"

    Basic.ComboBox {
        id: list
        objectName: "list"
        implicitHeight: Theme.touchTarget
        model: ["Totals", "Percentages", "Nothing"]
        delegate: Basic.ItemDelegate {
            id: entry
            required property string modelData
            required property int index
            objectName: "entry" + index
            width: list.width
            height: Theme.touchTarget
            text: entry.modelData
        }
        onActivated: (index) => frame.chosen = index
    }
    TouchButton {
        objectName: "press"
        text: "Press"
        onClicked: frame.pressed++
    }
}
