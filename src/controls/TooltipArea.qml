import QtQuick
import QtQuick.Controls.Basic as Basic
import Velmora.Controls

// Gives the control it lies over the client's tooltip: the tip comes up at
// once on hover and after a long press, so a finger reveals what a pointer
// does. Every tooltip host of the client is one of these; its TooltipHost
// makes, places and takes away the tips.
Item {
    id: area
    // The control the tip explains; its place in the scene decides the tip's.
    property Item control: parent
    property bool active: true
    readonly property TooltipHost host: tipHost
    property alias text: tipHost.text
    property alias direction: tipHost.direction
    property alias offsetX: tipHost.offsetX
    property alias offsetY: tipHost.offsetY
    property alias placed: tipHost.placed
    property alias fullForm: tipHost.fullForm
    // A press on a full-form tip: act as if the control had been tapped.
    signal tipClicked()

    anchors.fill: parent

    function showAt(position) {
        if (!area.active || !area.control)
            return
        const corner = area.control.mapToItem(null, 0, 0)
        tipHost.show(Qt.rect(corner.x, corner.y, area.control.width, area.control.height),
                     area.mapToItem(null, position.x, position.y))
    }

    TooltipHost {
        id: tipHost
        onClicked: area.tipClicked()
        onTipChanged: tipHost.tip ? popup.open() : popup.close()
    }
    HoverHandler {
        enabled: area.active
        onHoveredChanged: {
            if (hovered)
                area.showAt(point.position)
            tipHost.setControlHovered(hovered)
        }
    }
    TapHandler {
        enabled: area.active
        longPressThreshold: Theme.longPress / 1000
        onLongPressed: area.showAt(point.position)
    }
    Basic.Popup {
        id: popup
        parent: Basic.Overlay.overlay
        x: tipHost.tip ? tipHost.tip.position.x : 0
        y: tipHost.tip ? tipHost.tip.position.y : 0
        padding: 0
        margins: -1
        background: null
        focus: false
        // A tap anywhere else puts the tip away.
        closePolicy: Basic.Popup.CloseOnEscape | Basic.Popup.CloseOnPressOutside
        onClosed: tipHost.hide()
        contentItem: Loader {
            active: tipHost.tip !== null
            sourceComponent: CustomTooltipSkin { host: tipHost.tip }
        }
    }
}
