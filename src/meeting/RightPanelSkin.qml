import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Meeting

// The stage: the webcam strip and the content area in a column, or the
// nothing-shared screen, and the sub-navigation strip sliding over the top.
Item {
    id: skin
    required property RightPanel host
    // Where the shared screen goes in full screen, and whether it is there.
    property Item maximizedContainer: null
    property bool screenShareMaximized: false
    objectName: "rightPanel"
    clip: true

    readonly property bool videoOn: host.state === RightPanel.VideoOnly || host.state === RightPanel.BothVideoAndContent
    readonly property bool contentOn: host.state === RightPanel.ContentOnly || host.state === RightPanel.BothVideoAndContent

    // On touch there is no pointer to leave the strip: a tap beside it counts.
    TapHandler {
        enabled: skin.host.subNavShown
        onTapped: (point) => {
            if (point.position.y > strip.y + strip.height)
                skin.host.pointerLeftStrip()
        }
    }

    ColumnLayout {
        id: contentVGroup
        anchors.fill: parent
        anchors.topMargin: skin.host.subNavPresent ? strip.height + strip.y : 0
        spacing: 0
        Behavior on anchors.topMargin { NumberAnimation { duration: Theme.durationNormal; easing.type: Easing.OutCubic } }

        NothingSharedScreenSkin {
            host: skin.host.nothingSharedScreen
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: skin.host.state === RightPanel.NothingShared && skin.host.nothingSharedScreen.visible
        }
        Loader {
            id: videoConference
            objectName: "videoConference"
            Layout.fillWidth: true
            Layout.fillHeight: skin.host.state === RightPanel.VideoOnly
            Layout.preferredHeight: skin.host.state === RightPanel.BothVideoAndContent ? 120 : 0
            visible: skin.videoOn
            // The webcam strip, a part of the screen whose type the panel does not know.
            readonly property var conference: skin.host.videoConference
            active: conference !== null && conference.skin !== undefined
            // The strip may exist before the stage is drawn.
            function load() { if (active) setSource(conference.skin, { host: conference }) }
            onActiveChanged: load()
            Component.onCompleted: load()
        }
        ContentSharingSkin {
            host: skin.host.contentShare
            maximizedContainer: skin.maximizedContainer
            screenShareMaximized: skin.screenShareMaximized
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: skin.contentOn
        }
        Item {
            // Keeps the column's shape while nothing at all is drawn.
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: skin.host.state === RightPanel.NothingShared && !skin.host.nothingSharedScreen.visible
        }
    }

    Item {
        id: strip
        objectName: "subNavigation"
        visible: skin.host.subNavPresent
        width: parent.width
        height: 100
        y: skin.host.subNavShown ? 0 : -height
        Behavior on y { NumberAnimation { duration: Theme.durationNormal; easing.type: Easing.OutCubic } }
        HoverHandler {
            id: hover
            onHoveredChanged: if (!hovered) skin.host.pointerLeftStrip()
        }
        Loader {
            anchors.fill: parent
            active: skin.host.subNavPresent
            Component.onCompleted: if (skin.host.subNavPresent) setSource(skin.host.subNavigationSkin, { host: skin.host.subNavigation })
        }
    }
}
