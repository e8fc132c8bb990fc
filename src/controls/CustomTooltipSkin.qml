import QtQuick
import Velmora.Controls

// The tooltip: a light card of the client's own rich text with a pointer on the
// side its direction names, over a soft shadow. Hidden pointers take no room.
// It reports its size so the host can place it, and presses and hovering.
Item {
    id: skin
    required property CustomTooltip host
    readonly property string direction: host.tooltipDirection
    readonly property bool pointsUp: direction === "top" || direction === "top left" || direction === "top right"
    readonly property int pointer: Theme.tooltipPointer

    objectName: "customTooltip"
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    // Drawn once the host has put it in its place.
    opacity: host.placed ? 1 : 0
    Accessible.role: Accessible.ToolTip
    Accessible.name: textContainer.text

    function report() { skin.host.setMeasuredSize(implicitWidth, implicitHeight) }
    onImplicitWidthChanged: report()
    onImplicitHeightChanged: report()
    Component.onCompleted: report()

    component Pointer: Item {
        id: pointerItem
        // Where the square's centre sits on the clipped strip: its other half shows.
        property real centreX: width / 2
        property real centreY: height / 2
        clip: true
        z: 1
        Rectangle {
            width: Theme.tooltipPointer * Math.SQRT2
            height: width
            x: pointerItem.centreX - width / 2
            y: pointerItem.centreY - height / 2
            rotation: 45
            color: Theme.tooltip
            border.color: Theme.tooltipBorder
            antialiasing: true
        }
    }

    Column {
        id: column
        spacing: -1

        Item {
            objectName: "pointerTopStrip"
            visible: skin.pointsUp
            width: row.width
            height: skin.pointer
            z: 1
            Pointer {
                objectName: "pointerTop"
                visible: skin.direction === "top"
                width: 2 * skin.pointer; height: skin.pointer
                x: (parent.width - width) / 2
                centreY: height
            }
            Pointer {
                objectName: "pointerTopLeft"
                visible: skin.direction === "top left"
                width: 2 * skin.pointer; height: skin.pointer
                x: Theme.spacing
                centreY: height
            }
            Pointer {
                objectName: "pointerTopRight"
                visible: skin.direction === "top right"
                width: 2 * skin.pointer; height: skin.pointer
                x: parent.width - width - Theme.spacing
                centreY: height
            }
        }
        Row {
            id: row
            spacing: -1
            Pointer {
                objectName: "pointerLeft"
                visible: skin.direction === "left"
                width: skin.pointer; height: 2 * skin.pointer
                anchors.verticalCenter: parent.verticalCenter
                centreX: width
            }
            Rectangle {
                id: rectToolTipContainer
                objectName: "rectToolTipContainer"
                width: textContainer.width + 2 * Theme.spacing
                height: skin.host.fixedHeight > 0 ? skin.host.fixedHeight - (skin.pointsUp ? skin.pointer - 1 : 0)
                                                 : textContainer.implicitHeight + 2 * Theme.spacingSmall + 2
                radius: Theme.radiusSmall
                color: Theme.tooltip
                border.color: Theme.tooltipBorder

                // The soft shadow beneath the card.
                Rectangle {
                    objectName: "shadow"
                    z: -1
                    anchors.fill: parent
                    anchors.margins: -2
                    anchors.topMargin: 0
                    anchors.bottomMargin: -5
                    radius: parent.radius + 2
                    color: Theme.shadow
                    opacity: 0.22
                }
                Text {
                    id: textContainer
                    objectName: "textContainer"
                    // The client's own fixed markup: "<br/>" and bold spans.
                    textFormat: Text.RichText
                    text: skin.host.tooltipText
                    width: Math.min(implicitWidth, Theme.tooltipMaxWidth)
                    anchors.centerIn: parent
                    wrapMode: Text.Wrap
                    color: Theme.tooltipText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    lineHeight: 1.15
                }
            }
            Pointer {
                objectName: "pointerRight"
                visible: skin.direction === "right"
                width: skin.pointer; height: 2 * skin.pointer
                anchors.verticalCenter: parent.verticalCenter
                centreX: 0
            }
        }
        Item {
            visible: skin.direction === "bottom"
            width: row.width
            height: skin.pointer
            Pointer {
                objectName: "pointerBottom"
                width: 2 * skin.pointer; height: skin.pointer
                x: (parent.width - width) / 2
                centreY: 0
            }
        }
    }

    HoverHandler { onHoveredChanged: skin.host.setHovered(hovered) }
    TapHandler { onTapped: skin.host.press() }
}
