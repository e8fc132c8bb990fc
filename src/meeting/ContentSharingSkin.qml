pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Meeting

// The content area: the panel that draws a shared screen, the web video or
// slides, one at a time. Where no panel is provided for what is shared, the
// area names what is being shared.
Item {
    id: skin
    required property ContentSharing host
    property Item maximizedContainer: null
    property bool screenShareMaximized: false
    objectName: "contentShare"

    readonly property QtObject shownPanel: host.state === ContentSharing.ScreenSharingOn ? host.screenShare
        : host.state === ContentSharing.YouTubeOn ? host.youTube
        : host.state === ContentSharing.FlexPaperOn ? host.flexPaper : null

    component PanelLoader: Loader {
        required property QtObject panel
        required property url panelSkin
        required property int shownIn
        anchors.fill: parent
        visible: skin.host.state === shownIn
        active: panel !== null && String(panelSkin) !== ""
        onActiveChanged: if (active) setSource(panelSkin, { host: panel })
        Component.onCompleted: if (active) setSource(panelSkin, { host: panel })
    }

    PanelLoader {
        objectName: "screenShare"
        // In full screen the shared screen leaves the area for the whole meeting screen.
        parent: skin.screenShareMaximized && skin.maximizedContainer ? skin.maximizedContainer : skin
        panel: skin.host.screenShare
        panelSkin: skin.host.screenShareSkin
        shownIn: ContentSharing.ScreenSharingOn
    }
    PanelLoader {
        objectName: "youTubeContainer"
        panel: skin.host.youTube
        panelSkin: skin.host.youTubeSkin
        shownIn: ContentSharing.YouTubeOn
    }
    PanelLoader {
        objectName: "flexPaper"
        panel: skin.host.flexPaper
        panelSkin: skin.host.flexPaperSkin
        shownIn: ContentSharing.FlexPaperOn
    }

    Rectangle {
        anchors { fill: parent; margins: Theme.spacing }
        radius: Theme.radius
        color: Theme.surface
        visible: skin.host.state !== ContentSharing.NothingOn && skin.shownPanel === null
        ColumnLayout {
            anchors.centerIn: parent
            spacing: Theme.spacingSmall
            Icon {
                Layout.alignment: Qt.AlignHCenter
                size: 48
                color: Theme.textMutedOnDark
                name: skin.host.state === ContentSharing.ScreenSharingOn ? "screen_share"
                    : skin.host.state === ContentSharing.YouTubeOn ? "smart_display" : "slideshow"
            }
            PlainText {
                objectName: "contentKind"
                Layout.alignment: Qt.AlignHCenter
                color: Theme.textMutedOnDark
                text: skin.host.state === ContentSharing.ScreenSharingOn ? qsTr("A screen is being shared")
                    : skin.host.state === ContentSharing.YouTubeOn ? qsTr("A video is being shared")
                    : qsTr("Slides are being shown")
            }
        }
    }
}
