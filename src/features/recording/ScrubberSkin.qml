pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Recording

// The playback bar along the foot of the meeting screen: the play toggle,
// the time, the scrub bar with its cue points above it, and the volume.
Rectangle {
    id: skin
    required property Scrubber host
    objectName: "scrubber"
    implicitHeight: Theme.touchTarget + 2 * Theme.spacing
    color: Theme.surface
    border.color: Theme.divider
    enabled: host.ready
    opacity: enabled ? 1 : Theme.opacityDisabled

    RowLayout {
        anchors { fill: parent; leftMargin: Theme.spacing; rightMargin: Theme.spacing }
        spacing: Theme.spacing

        TouchButton {
            objectName: "btnPlay"
            kind: TouchButton.Kind.Quiet
            overDark: true
            checkable: false
            iconName: skin.host.playing ? "pause" : "play_arrow"
            Accessible.name: skin.host.playToolTip
            Accessible.checkable: true
            Accessible.checked: skin.host.playing
            onClicked: skin.host.pressPlay()
            TooltipArea { text: skin.host.playToolTip }
        }

        PlainText {
            objectName: "timeLabel"
            text: skin.host.timeLabel
            color: Theme.textMutedOnDark
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.NoWrap
        }

        Item {
            id: scrubArea
            Layout.fillWidth: true
            Layout.fillHeight: true

            Basic.Slider {
                id: objScrubber
                objectName: "objScrubber"
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; verticalCenterOffset: 6 }
                height: Theme.touchTarget
                from: 0
                to: Math.max(skin.host.maximum, 0.001)
                live: true
                Accessible.name: qsTr("Position in the recording")
                Binding on value {
                    when: !objScrubber.pressed
                    value: skin.host.value
                    restoreMode: Binding.RestoreNone
                }
                onPressedChanged: pressed ? skin.host.dragStarted() : skin.host.dragEnded(value)
                onMoved: skin.host.dragMoved(value)
                onXChanged: skin.host.setBarGeometry(x, width)
                onWidthChanged: skin.host.setBarGeometry(x, width)
                Component.onCompleted: skin.host.setBarGeometry(x, width)

                background: Rectangle {
                    x: objScrubber.leftPadding
                    y: objScrubber.topPadding + objScrubber.availableHeight / 2 - height / 2
                    width: objScrubber.availableWidth
                    height: 4
                    radius: 2
                    color: Theme.divider
                    Rectangle {
                        width: objScrubber.visualPosition * parent.width
                        height: parent.height
                        radius: 2
                        color: Theme.accent
                    }
                }
                handle: Rectangle {
                    x: objScrubber.leftPadding + objScrubber.visualPosition * (objScrubber.availableWidth - width)
                    y: objScrubber.topPadding + objScrubber.availableHeight / 2 - height / 2
                    width: 18
                    height: 18
                    radius: 9
                    color: objScrubber.pressed ? Theme.accentPressed : Theme.textOnDark
                    border.color: Theme.accent
                }
            }

            // The markers, placed by the bar over the scrub bar's track.
            Item {
                id: scrubBarContainer
                objectName: "scrubBarContainer"
                x: objScrubber.x
                y: objScrubber.y + objScrubber.height / 2 - 2
                Repeater {
                    // Qt 6.4's QML tools know no list of objects but a QQmlListProperty.
                    model: skin.host.cuePoints // qmllint disable type
                    delegate: Item {
                        id: marker
                        required property CuePointItem modelData
                        readonly property bool up: modelData.state.startsWith("upArrow")
                        readonly property bool over: modelData.state.endsWith("Over")
                        // The marker's own size, 16 pixels, centred on its place.
                        readonly property int size: 16
                        objectName: "cuePoint"
                        // A touch area around the small arrow.
                        x: modelData.x - objScrubber.x + marker.size / 2 - Theme.touchTarget / 2
                        y: modelData.y - Theme.touchTarget / 2 + marker.size / 2
                        width: Theme.touchTarget
                        height: Theme.touchTarget
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.label

                        // The font's arrow fills about half its box: a 16 pixel arrow.
                        Icon {
                            id: arrow
                            anchors.centerIn: parent
                            name: marker.up ? "arrow_drop_up" : "arrow_drop_down"
                            size: marker.size * 2
                            color: marker.modelData.color
                            scale: marker.over ? 1.25 : 1
                        }
                        HoverHandler { onHoveredChanged: marker.modelData.rollOver(hovered) }
                        TooltipArea {
                            control: arrow
                            text: marker.modelData.toolTip
                            direction: "bottom"
                        }
                    }
                }
            }
        }

        TouchButton {
            objectName: "btnMute"
            kind: TouchButton.Kind.Quiet
            overDark: true
            iconName: skin.host.muted || skin.host.volume === 0 ? "volume_off" : "volume_up"
            Accessible.name: skin.host.muted ? qsTr("Unmute") : qsTr("Mute")
            onClicked: skin.host.setMuted(!skin.host.muted)
        }
        Basic.Slider {
            id: appVolumeBar
            objectName: "appVolumeBar"
            Layout.preferredWidth: Math.min(120, skin.width / 8)
            Layout.preferredHeight: Theme.touchTarget
            from: 0
            to: 1
            value: skin.host.volume
            Accessible.name: qsTr("Volume")
            onMoved: skin.host.setVolume(value)
            background: Rectangle {
                x: appVolumeBar.leftPadding
                y: appVolumeBar.topPadding + appVolumeBar.availableHeight / 2 - height / 2
                width: appVolumeBar.availableWidth
                height: 4
                radius: 2
                color: Theme.divider
                Rectangle {
                    width: appVolumeBar.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: skin.host.muted ? Theme.textMutedOnDark : Theme.accent
                }
            }
            handle: Rectangle {
                x: appVolumeBar.leftPadding + appVolumeBar.visualPosition * (appVolumeBar.availableWidth - width)
                y: appVolumeBar.topPadding + appVolumeBar.availableHeight / 2 - height / 2
                width: 16
                height: 16
                radius: 8
                color: Theme.textOnDark
            }
        }
    }
}
