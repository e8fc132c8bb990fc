import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.ScreenShare

// The strip over a shared screen: the sharer's name, fit or actual size, full screen.
Rectangle {
    id: skin
    required property ScreenSharingDisplayControls host
    required property ScreenShareDisplay display

    height: 50
    width: row.implicitWidth + 2 * Theme.spacingSmall
    radius: Theme.radius
    color: Theme.surfaceRaised
    border.color: Theme.divider

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spacingSmall

        PlainText {
            objectName: "lblUserName"
            Layout.maximumWidth: 320
            Layout.leftMargin: Theme.spacing
            color: Theme.textOnDark
            wrapMode: Text.NoWrap
            text: skin.host.userName
        }
        StripButton {
            objectName: "btnFitScreen"
            icon: !skin.display.actualSize ? "zoom_in" : "zoom_out"
            label: !skin.display.actualSize
                   ? qsTr("Actual size") : qsTr("Fit to screen")
            onPressed: skin.host.pressFit()
        }
        StripButton {
            objectName: "btnMaximize"
            icon: skin.display.opaqueBackground ? "fullscreen_exit" : "fullscreen"
            label: skin.display.opaqueBackground ? qsTr("Leave full screen") : qsTr("Full screen")
            onPressed: skin.host.pressMaximize()
        }
    }

    component StripButton: Rectangle {
        id: button
        required property string icon
        required property string label
        signal pressed()

        implicitWidth: Theme.touchTarget
        implicitHeight: Theme.touchTarget
        radius: Theme.radiusSmall
        color: tap.pressed ? Theme.barButtonMarker : hover.hovered ? Theme.surfaceHover : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: button.pressed()

        Icon { anchors.centerIn: parent; name: button.icon; color: Theme.textOnDark }
        HoverHandler { id: hover }
        ButtonTapHandler { id: tap; onClicked: button.pressed() }
    }
}
