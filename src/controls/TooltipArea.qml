import QtQuick
import QtQuick.Templates as T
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
    // Off where the control's own tap handling reports its long presses.
    property bool showOnLongPress: true
    readonly property TooltipHost host: tipHost
    property alias text: tipHost.text
    property alias direction: tipHost.direction
    property alias offsetX: tipHost.offsetX
    property alias offsetY: tipHost.offsetY
    property alias placed: tipHost.placed
    property alias fullForm: tipHost.fullForm
    property alias plain: tipHost.plain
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
        onTipChanged: {
            if (tipHost.tip) {
                tipLoader.setSource(Qt.resolvedUrl("CustomTooltipSkin.qml"), { host: tipHost.tip })
                popup.open()
            } else {
                popup.close()
                tipLoader.source = ""
            }
        }
    }
    HoverHandler {
        enabled: area.active
        onHoveredChanged: {
            const corner = area.control.mapToItem(null, 0, 0)
            tipHost.pointerHovered(hovered, Qt.rect(corner.x, corner.y, area.control.width, area.control.height),
                                   area.mapToItem(null, point.position.x, point.position.y))
        }
    }
    // Touches move the pointer too; the host keeps them from counting as hovering.
    PointHandler {
        enabled: area.active
        acceptedDevices: PointerDevice.TouchScreen
        onActiveChanged: tipHost.setTouching(active)
    }
    TapHandler {
        enabled: area.active && area.showOnLongPress
        longPressThreshold: Theme.longPress / 1000
        onLongPressed: area.showAt(point.position)
    }
    T.Popup {
        id: popup
        readonly property Item tipItem: tipLoader.item as Item
        parent: T.Overlay.overlay
        x: tipHost.tip ? tipHost.tip.x : 0
        y: tipHost.tip ? tipHost.tip.y : 0
        // Sized by the tip itself: it reports that size to its host for placing.
        width: tipItem ? tipItem.implicitWidth : 0
        height: tipItem ? tipItem.implicitHeight : 0
        padding: 0
        // A tip beside a control at the window's edge stays wholly inside the window.
        margins: Theme.spacingSmall
        background: null
        focus: false
        // A tap anywhere else puts the tip away.
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        onClosed: tipHost.hide()

        Loader { id: tipLoader }
    }
}
