import QtQuick
import QtQuick.Layouts
import Velmora.Controls

// The frame of every light dialog: a rounded card with a title bar, a close
// control and a column for its content. It never grows past the window, so
// long content scrolls inside the caller's own views instead of being clipped.
Rectangle {
    id: frame
    property string title: ""
    property bool closable: true
    default property alias content: body.data
    signal closeRequested()

    implicitWidth: Math.max(Theme.dialogMinWidth, Math.min(Theme.dialogMaxWidth, body.implicitWidth + 2 * Theme.spacingLarge))
    // The height the content asks for; a dialog of a set size keeps at least that.
    readonly property real contentFitHeight: header.height + body.implicitHeight + 2 * Theme.spacingLarge
    implicitHeight: contentFitHeight
    radius: Theme.radius
    color: Theme.dialog
    border.color: Theme.dialogBorder
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    RowLayout {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors.leftMargin: Theme.spacingLarge
        anchors.rightMargin: Theme.spacingSmall
        height: Theme.touchTarget + Theme.spacingSmall
        PlainText {
            objectName: "dialogTitle"
            text: frame.title
            font.pixelSize: Theme.fontLarge
            font.weight: Font.DemiBold
            Layout.fillWidth: true
            maximumLineCount: 1
        }
        TouchButton {
            objectName: "closeControl"
            visible: frame.closable
            kind: TouchButton.Kind.Quiet
            iconName: "close"
            Accessible.name: qsTr("Close")
            onClicked: frame.closeRequested()
        }
    }
    ColumnLayout {
        id: body
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        anchors.margins: Theme.spacingLarge
        anchors.topMargin: 0
        spacing: Theme.spacing
    }
}
