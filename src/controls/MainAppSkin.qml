import QtQuick
import QtQuick.Layouts
import Velmora.Controls

// The skin of the application: a background whose colour and opacity follow
// the `backgroundColor` and `backgroundAlpha` styles, the content, and, in
// the control-bar states, the control-bar area above the content.
Item {
    id: skin
    default property alias content: contentGroup.data
    property alias topContent: topGroup.data
    property alias controlBarContent: controlBarGroup.data
    property bool withControlBar: false
    // Styles.
    property color backgroundColor: "#ffffff"
    property real backgroundAlpha: 1
    readonly property string skinState: (enabled ? "normal" : "disabled") + (withControlBar ? "WithControlBar" : "")

    objectName: "mainAppSkin"
    opacity: enabled ? 1 : Theme.opacityDisabled

    Rectangle {
        objectName: "backgroundRect"
        anchors.fill: parent
        color: "transparent"
        Rectangle {
            objectName: "bgRectFill"
            anchors.fill: parent
            color: skin.backgroundColor
            opacity: skin.backgroundAlpha
        }
    }
    ColumnLayout {
        objectName: "mainGroup"
        anchors.fill: parent
        spacing: 0
        ColumnLayout {
            objectName: "controlBarArea"
            visible: skin.withControlBar
            Layout.fillWidth: true
            spacing: 0
            Item {
                id: topGroup
                objectName: "topGroup"
                Layout.fillWidth: true
                implicitHeight: childrenRect.height
            }
            Item {
                id: controlBarGroup
                objectName: "controlBarGroup"
                Layout.fillWidth: true
                implicitHeight: childrenRect.height
            }
        }
        Item {
            id: contentGroup
            objectName: "contentGroup"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
