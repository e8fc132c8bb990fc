import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Webcams

// The coaching overlay over the whole window while the privacy panel asks
// for the camera: first where to allow, then that the panel can be closed.
// Coming back over it, by pointer or by a tap, ends it once access is given.
Item {
    id: skin
    required property AllowDenyOverlay host

    objectName: "displayAllowDenyFullScreen"
    // As large as the layer's place for it (its loader's parent); the layer
    // keeps a margin around pop-ups, which the backdrop reaches past.
    readonly property Item place: skin.parent ? skin.parent.parent : null
    implicitWidth: skin.place ? skin.place.width : 0
    implicitHeight: skin.place ? skin.place.height : 0

    Rectangle {
        anchors.fill: parent
        anchors.margins: -Theme.spacing
        color: "black"
        opacity: 0.9
    }

    // The participant is back from the panel once it has gone and the pointer
    // is over the overlay, or on a tap once it has gone.
    function returned() {
        if (hover.hovered && !skin.host.panelShown)
            skin.host.pointerEntered()
    }
    HoverHandler {
        id: hover
        onHoveredChanged: skin.returned()
    }
    Connections {
        target: skin.host
        function onPanelShownChanged() { skin.returned() }
    }
    TapHandler {
        onTapped: if (!skin.host.panelShown) skin.host.pointerEntered()
    }

    ColumnLayout {
        id: containerUnderAllowBox
        objectName: "containerUnderAllowBox"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: Theme.spacingLarge
        width: Math.min(parent.width - 2 * Theme.spacingLarge, 560)
        spacing: Theme.spacing

        Icon {
            objectName: skin.host.allowed ? "grpSettingsRememberImage" : "arrowAllow"
            Layout.alignment: Qt.AlignHCenter
            name: skin.host.allowed ? "check_circle" : "arrow_downward"
            size: 3 * Theme.iconSize
            color: skin.host.allowed ? Theme.success : Theme.attention
        }
        PlainText {
            objectName: "txtMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textOnDark
            font.pixelSize: Theme.fontTitle
            text: skin.host.allowed ? qsTr("Your camera may be used now.")
                                    : qsTr("Allow the camera in the panel below to show your webcam.")
        }
        PlainText {
            objectName: "txtAfterAllow"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            visible: skin.host.allowed
            color: Theme.textMutedOnDark
            text: qsTr("With \u201cRemember my answer\u201d ticked you are not asked again in later meetings.")
        }
        RowLayout {
            id: leftPanel
            objectName: "leftPanel"
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.spacingSmall
            opacity: skin.host.allowed ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: Theme.durationNormal } }
            Icon {
                objectName: "grpSettingsCloseImage"
                name: "touch_app"
                color: Theme.textMutedOnDark
            }
            PlainText {
                color: Theme.textMutedOnDark
                text: qsTr("Tap anywhere to go on.")
            }
        }
    }

    RowLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingLarge
        spacing: Theme.spacing
        TouchButton {
            // Shows the panel once more when it has been closed without an answer.
            kind: TouchButton.Kind.Secondary
            overDark: true
            visible: !skin.host.panelShown && !skin.host.allowed
            text: qsTr("Show the panel again")
            onClicked: skin.host.showPanelAgain()
        }
        TouchButton {
            objectName: "btnCancel"
            kind: TouchButton.Kind.Quiet
            overDark: true
            visible: !skin.host.allowed
            text: qsTr("Cancel")
            onClicked: skin.host.close()
        }
        TouchButton {
            objectName: "btnClose"
            visible: skin.host.allowed
            text: qsTr("Done")
            onClicked: skin.host.close()
        }
    }
}
