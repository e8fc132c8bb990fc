import QtQuick
import QtQuick.Layouts
import Velmora.ControlBar
import Velmora.Controls
import Velmora.Meeting
import Velmora.Recording

// The meeting screen: the backdrop, then the working area with the control
// bar on top and the left panel beside the stage, the waiting screen until
// the working area shows, and the meeting's own pop-ups over all of it.
FocusScope {
    id: skin
    required property ConnectedApplication host
    objectName: "connectedApplication"
    visible: host.visible
    focus: true

    Keys.onReleased: (event) => skin.host.keyReleased(event.key, event.modifiers)

    MeetingBackdrop {
        id: backgroundGroup
        objectName: "backgroundGroup"
        anchors.fill: parent
        backgroundSource: skin.host.backgroundSource
        logoSource: skin.host.logoSource
        backgroundBlur: skin.host.backgroundBlur
        logoBlur: skin.host.logoBlur
        opacity: skin.host.backgroundOpacity
    }

    ColumnLayout {
        id: mainAppContainer
        objectName: "mainAppContainer"
        anchors.fill: parent
        visible: skin.host.initComplete
        spacing: 0

        Item {
            id: sessionControls
            objectName: "sessionControls"
            Layout.fillWidth: true
            Layout.preferredHeight: skin.host.controlBar ? 50 : 0
            visible: skin.host.controlBarAreaVisible && skin.host.controlBar !== null
            z: 2
            Loader {
                anchors.fill: parent
                active: skin.host.controlBar !== null
                onActiveChanged: if (active) setSource(skin.host.controlBarSkin, { host: skin.host.controlBar })
                Component.onCompleted: if (active) setSource(skin.host.controlBarSkin, { host: skin.host.controlBar })
            }
        }

        Item {
            id: middleContainer
            objectName: "middleContainer"
            Layout.fillWidth: true
            Layout.fillHeight: true

            readonly property AppLayoutManager layout: skin.host.layoutManager
            // Only what stands in the panel counts: a docked list leaves no empty column behind,
            // and a list the layout hides (in playback, or in the recorder instance) takes no room.
            readonly property bool listInPanel: skin.host.userListScreen !== null && !skin.host.userListHidden
                && !(layout && (layout.attendeeListDocked || !layout.attendeeListShown))
            readonly property bool chatInPanel: skin.host.chatScreen !== null
                && !(layout && (layout.chatDocked || !layout.chatShown))
            readonly property bool panelHasContent: listInPanel || chatInPanel
            readonly property bool panelInLayout: skin.host.leftPanelShown && panelHasContent
            readonly property int panelWidth: Math.max(210, Math.min(280, Math.round(width * 0.28)))

            Rectangle {
                id: leftPanel
                objectName: "leftPanel"
                width: middleContainer.panelWidth
                height: parent.height
                // The host keeps the panel at its hidden place until the start has settled.
                x: middleContainer.panelInLayout && skin.host.leftPanelX === 0 ? 0 : -width
                visible: middleContainer.panelHasContent && x > -width
                color: Theme.surface
                Behavior on x { NumberAnimation { duration: Theme.durationNormal; easing.type: Easing.OutCubic } }

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 1
                    Loader {
                        id: userListScreen
                        objectName: "userListScreen"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: active && middleContainer.listInPanel
                        active: skin.host.userListScreen !== null && !(skin.host.layoutManager && skin.host.layoutManager.attendeeListDocked)
                        onActiveChanged: if (active) setSource(skin.host.userListSkin, { host: skin.host.userListScreen })
                        Component.onCompleted: if (active) setSource(skin.host.userListSkin, { host: skin.host.userListScreen })
                    }
                    Loader {
                        id: chatScreen
                        objectName: "chatScreen"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: active && middleContainer.chatInPanel
                        active: skin.host.chatScreen !== null && !(skin.host.layoutManager && skin.host.layoutManager.chatDocked)
                        onActiveChanged: if (active) setSource(skin.host.chatSkin, { host: skin.host.chatScreen })
                        Component.onCompleted: if (active) setSource(skin.host.chatSkin, { host: skin.host.chatScreen })
                    }
                }
                DragHandler {
                    target: null
                    xAxis.enabled: true
                    yAxis.enabled: false
                    onActiveChanged: if (!active) skin.host.swipeLeftPanel(centroid.position.x - centroid.pressPosition.x)
                }
            }
            // A swipe from the left edge brings a hidden panel back.
            Item {
                objectName: "leftPanelEdge"
                width: Theme.spacingLarge
                height: parent.height
                visible: middleContainer.panelHasContent && !middleContainer.panelInLayout
                DragHandler {
                    target: null
                    yAxis.enabled: false
                    onActiveChanged: if (!active) skin.host.swipeLeftPanel(centroid.position.x - centroid.pressPosition.x)
                }
            }

            Loader {
                id: stage
                anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
                anchors.left: leftPanel.visible ? leftPanel.right : parent.left
                active: skin.host.rightPanel !== null
                sourceComponent: RightPanelSkin {
                    // Unbound, as Qt 6.4's Loader refuses components bound to their file: the QML tools take the engine's word for the ids reached from here.
                    host: skin.host.rightPanel // qmllint disable unqualified
                    maximizedContainer: maximizedStateContainer // qmllint disable unqualified
                    screenShareMaximized: skin.host.layoutManager !== null && skin.host.layoutManager.screenShareFullScreen // qmllint disable unqualified
                }
            }

            // The docked attendee list and chat hang under the control bar,
            // tucked away until their bar button slides them out.
            Item {
                id: dock
                objectName: "dock"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: Math.round(skin.height / 3)
                clip: true
                z: 3

                component DockedPanel: Rectangle {
                    id: frame
                    // The attendee list or the chat, which share no type but a few names.
                    required property var panel
                    required property url panelSkin
                    required property bool docked
                    readonly property bool open: docked && panel !== null && panel.isDockedAndShowing
                    readonly property Item content: loader.item as Item
                    required property bool chat
                    // Side by side and touching, wide enough for the list's header with its switches.
                    readonly property rect place: skin.host.dockedPanelPlace(chat, dock.width) // qmllint disable unqualified
                    x: place.x
                    width: place.width
                    height: dock.height // qmllint disable unqualified
                    // How far out it has slid. Only the slide is animated: a new window size moves
                    // a tucked panel with the dock at once, so none of it peeks out meanwhile.
                    property real shown: open ? 1 : 0
                    Behavior on shown { NumberAnimation { duration: Theme.durationNormal; easing.type: Easing.OutCubic } }
                    y: -height * (1 - shown)
                    // Tucked away above the clip, still drawn for the bar's picture of it.
                    radius: Theme.radius
                    color: Theme.surface
                    border.color: Theme.divider
                    Loader {
                        id: loader
                        anchors { fill: parent; margins: 1 }
                        active: frame.docked && frame.panel !== null
                        onActiveChanged: if (active) setSource(frame.panelSkin, { host: frame.panel })
                        Component.onCompleted: if (active) setSource(frame.panelSkin, { host: frame.panel })
                    }
                }
                DockedPanel {
                    id: dockedList
                    objectName: "dockedAttendeeList"
                    chat: false
                    panel: skin.host.userListScreen
                    panelSkin: skin.host.userListSkin
                    docked: skin.host.layoutManager !== null && skin.host.layoutManager.attendeeListDocked
                }
                DockedPanel {
                    id: dockedChat
                    objectName: "dockedChat"
                    chat: true
                    panel: skin.host.chatScreen
                    panelSkin: skin.host.chatSkin
                    docked: skin.host.layoutManager !== null && skin.host.layoutManager.chatDocked
                }
            }
        }

        // The playback bar along the foot of a replayed meeting.
        Loader {
            id: playbackBar
            objectName: "playbackBar"
            Layout.fillWidth: true
            Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
            visible: active
            active: skin.host.playbackBar !== null
            onActiveChanged: if (active) setSource(skin.host.playbackBarSkin, { host: skin.host.playbackBar })
            Component.onCompleted: if (active) setSource(skin.host.playbackBarSkin, { host: skin.host.playbackBar })
        }
    }

    // A moment after a panel moves, the bar flies a picture of it into its
    // button, or out of the button to the panel's new place.
    Connections {
        target: skin.host.layoutManager
        function onMovedToDock(panel) {
            const bar = skin.host.controlBar as PL_SessionControl
            const list = panel === AppLayoutManager.AttendeeList
            if (bar)
                bar.moveToDock(list ? dockedList : dockedChat, list ? bar.btnAttendees : bar.btnChat)
        }
        function onMovedFromDock(panel) {
            const bar = skin.host.controlBar as PL_SessionControl
            const list = panel === AppLayoutManager.AttendeeList
            const placed = list ? userListScreen.item : chatScreen.item
            if (bar && placed)
                bar.moveFromDock(placed, list ? bar.btnAttendees : bar.btnChat, list ? leftPanel : placed)
        }
    }

    // The shared screen in full screen: over the whole meeting screen, bar included.
    Item {
        id: maximizedStateContainer
        objectName: "maximizedStateContainer"
        anchors.fill: parent
        visible: skin.host.initComplete
    }

    // The recording's composition, once the playback bar has it.
    Item {
        id: trackObjectContainer
        objectName: "trackObjectContainer"
        anchors.fill: parent
        readonly property QtObject root: skin.host.playbackBar ? (skin.host.playbackBar as Scrubber).trackRoot : null
        onRootChanged: if (root && root instanceof Item) root.parent = trackObjectContainer
    }

    // The waiting screen shows until the working area does, never over it.
    AttendeeWaitingScreenSkin {
        anchors.fill: parent
        host: skin.host.attendeeWaitingScreen
        visible: !skin.host.initComplete && opacity > 0
    }

    PopUpLayerSkin {
        host: skin.host.popUpLayer
    }

    // The bar's flights into and out of its buttons, over everything else.
    Loader {
        anchors.fill: parent
        active: skin.host.controlBar !== null
        sourceComponent: DockFlightLayer { bar: skin.host.controlBar as PL_SessionControl } // qmllint disable unqualified
    }
}
