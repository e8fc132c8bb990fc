pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import QtQuick.Window
import Velmora.Controls
import Velmora.ScreenShare

// "What Would You Like To Share?": a monitor or one window, and a quality.
ModalDialogFrame {
    id: skin
    required property ScreenSharingPreferencesModal host
    dialog: host

    objectName: "screenSharingPreferencesModal"
    // At least its minimum width and, on a slow connection, its own height; never past the window.
    width: Math.min(Math.max(implicitWidth, host.minimumWidth), Window.width - 2 * Theme.spacing)
    height: Math.min(host.dialogHeight > 0 ? host.dialogHeight : implicitHeight, Window.height - 2 * Theme.spacing)
    readonly property bool narrow: width < 640
    onCloseRequested: host.cancel()

    ColumnLayout {
        id: body
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: Theme.spacing

        GridLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            columns: skin.narrow || skin.host.state === ScreenSharingPreferencesModal.Mac ? 1 : 2
            columnSpacing: Theme.spacingLarge
            rowSpacing: Theme.spacing

            ColumnLayout {
                objectName: "monitorBorderContainer"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: Theme.spacingSmall
                PlainText {
                    text: qsTr("A whole screen")
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: 3
                    TouchButton {
                        required property int index
                        objectName: "btnMonitor" + (index + 1)
                        Layout.fillWidth: true
                        visible: skin.host.monitorShown[index]
                        iconName: "desktop_windows"
                        text: skin.host.monitorLabels[index]
                        onClicked: skin.host.chooseMonitor(index)
                    }
                }
            }

            ColumnLayout {
                objectName: "applicationBorderContainer"
                visible: skin.host.state === ScreenSharingPreferencesModal.Windows
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: Theme.spacingSmall
                PlainText {
                    text: qsTr("One window")
                    font.weight: Font.DemiBold
                }
                Rectangle {
                    objectName: "appSelection"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredHeight: 200
                    Layout.minimumHeight: 3 * Theme.touchTarget
                    radius: Theme.radiusSmall
                    color: Theme.dialogSunken
                    border.color: Theme.dialogBorder

                    Basic.BusyIndicator {
                        objectName: "loadingApplicationListUI"
                        anchors.centerIn: parent
                        running: skin.host.loadingWindows
                        visible: running
                    }
                    ListView {
                        id: windowList
                        objectName: "listApps"
                        anchors.fill: parent
                        anchors.margins: 1
                        clip: true
                        model: skin.host.windows
                        currentIndex: skin.host.selectedRow
                        Accessible.role: Accessible.List
                        Accessible.name: qsTr("Windows")
                        Basic.ScrollBar.vertical: Basic.ScrollBar {}
                        delegate: Rectangle {
                            id: row
                            required property int index
                            required property var modelData
                            readonly property bool selected: ListView.isCurrentItem

                            objectName: "windowRow" + index
                            width: ListView.view.width
                            height: Theme.touchTarget
                            color: selected ? Theme.accentSoft : hover.hovered ? Theme.dialog : "transparent"
                            Accessible.role: Accessible.ListItem
                            Accessible.name: modelData.label
                            Accessible.selected: selected
                            PlainText {
                                anchors.fill: parent
                                anchors.leftMargin: Theme.spacing
                                anchors.rightMargin: Theme.spacing
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                wrapMode: Text.NoWrap
                                maximumLineCount: 1
                                text: row.modelData.label
                            }
                            HoverHandler { id: hover }
                            TapHandler {
                                onTapped: skin.host.selectRow(row.index)
                                onDoubleTapped: skin.host.doubleClickRow(row.index)
                            }
                        }
                    }
                }
                TouchButton {
                    objectName: "btnShareApp"
                    Layout.fillWidth: true
                    enabled: skin.host.selectedRow >= 0
                    iconName: "web_asset"
                    text: skin.host.selectedRow >= 0 ? skin.host.shareAppLabel : qsTr("Choose a window to share")
                    onClicked: skin.host.shareApp()
                }
            }
        }

        RowLayout {
            objectName: "radioQuality"
            spacing: Theme.spacing
            PlainText { text: qsTr("Quality") }
            Basic.RadioButton {
                objectName: "radioHigh"
                text: qsTr("High")
                checked: skin.host.quality === ScreenSharingPreferencesModal.HighQuality
                onToggled: if (checked) skin.host.quality = ScreenSharingPreferencesModal.HighQuality
                implicitHeight: Theme.touchTarget
            }
            Basic.RadioButton {
                objectName: "radioLow"
                text: qsTr("Low, for a slow connection")
                checked: skin.host.quality === ScreenSharingPreferencesModal.LowQuality
                onToggled: if (checked) skin.host.quality = ScreenSharingPreferencesModal.LowQuality
                implicitHeight: Theme.touchTarget
            }
        }

        PlainText {
            objectName: "lowBandwidth"
            Layout.fillWidth: true
            visible: skin.host.isSlowScreenSharing
            color: Theme.danger
            text: qsTr("Your connection is slow: viewers will see your screen change about once a second.")
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            PlainText {
                objectName: "txtRecommendPresentations"
                Layout.fillWidth: true
                color: Theme.accent
                font.underline: true
                text: qsTr("Showing slides? Share a presentation instead: it stays sharp for everybody.")
                Accessible.role: Accessible.Link
                Accessible.name: text
                ButtonTapHandler { onClicked: skin.host.recommendPresentations() }
            }
            TouchButton {
                objectName: "btnCancel"
                kind: TouchButton.Kind.Secondary
                text: qsTr("Cancel")
                onClicked: skin.host.cancel()
            }
        }
    }
}
