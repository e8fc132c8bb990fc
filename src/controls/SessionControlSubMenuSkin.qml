import QtQuick
import Velmora.Controls

// The holder of one sub-navigation panel of the control bar: its children side
// by side, with no border or background of its own. Disabled looks the same
// as enabled, so a panel does not change when it is switched off.
Item {
    id: skin
    default property alias content: contentGroup.data
    property alias spacing: contentGroup.spacing

    objectName: "sessionControlSubMenu"
    implicitWidth: contentGroup.implicitWidth
    implicitHeight: contentGroup.implicitHeight

    Row {
        id: contentGroup
        objectName: "contentGroup"
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacing
    }
}
