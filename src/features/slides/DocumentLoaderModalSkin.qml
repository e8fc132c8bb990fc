pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import QtQuick.Dialogs
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Slides

// The document library dialog: the uploaded documents with their conversion
// state, the upload with its progress, and Open, Delete, Refresh, Cancel.
// It never grows past the window: on a narrow screen the list gets less room.
ModalDialogFrame {
    id: skin
    required property DocumentLoaderModal host
    dialog: host
    readonly property DocumentLoader library: host.library
    readonly property FileUploadComponent upload: library.uploadComponent
    readonly property bool populated: library.state === DocumentLoader.PopulatedList
    readonly property bool selectedOpens: library.selectedIndex >= 0 && populated

    objectName: "documentLoaderModal"
    implicitWidth: 750
    implicitHeight: 430
    width: Math.min(implicitWidth, Window.width - 2 * Theme.spacing)
    height: Math.min(implicitHeight, Window.height - 2 * Theme.spacing)
    onCloseRequested: host.close()

    // The documents in the list skin, bordered on the dialog's sunken fill.
    ListSkin {
        id: fileListFrame
        objectName: "fileList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: 220
        visible: skin.populated
        borderVisible: true
        borderColor: Theme.dialogBorder
        contentBackgroundColor: Theme.dialogSunken
        model: skin.library
        currentIndex: skin.library.selectedIndex
        accessibleName: qsTr("Uploaded documents")

        delegate: Rectangle {
            id: row
            required property int index
            required property string label
            required property int rowState
            required property int icon
            required property int percent
            readonly property bool selected: ListView.isCurrentItem

            objectName: "documentRow" + index
            width: ListView.view.width
            height: Theme.touchTarget + Theme.spacingSmall
            radius: Theme.radiusSmall
            color: selected ? Theme.accentSoft : "transparent"
            Accessible.role: Accessible.ListItem
            Accessible.name: label
            Accessible.selected: selected

            TapHandler {
                onTapped: skin.library.selectedIndex = row.index
                onDoubleTapped: skin.library.openRow(row.index)
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingSmall
                anchors.rightMargin: Theme.spacingSmall
                spacing: Theme.spacing
                Icon {
                    name: ["error", "hourglass_top", "picture_as_pdf", "slideshow", "description"][row.icon]
                    color: row.icon === DocumentLoader.IconError ? Theme.danger : Theme.textMuted
                }
                PlainText {
                    text: row.label
                    wrapMode: Text.NoWrap
                    Layout.fillWidth: true
                }
                Rectangle {
                    objectName: "conversionProgress"
                    visible: row.rowState === DocumentLoader.Converting
                    Layout.preferredWidth: 120
                    height: 6
                    radius: 3
                    color: Theme.dialogSunken
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: qsTr("Converting, %1%").arg(row.percent)
                    Rectangle {
                        width: parent.width * row.percent / 100
                        height: parent.height
                        radius: parent.radius
                        color: Theme.accent
                    }
                }
                TouchButton {
                    objectName: "btnMoreInfo"
                    visible: row.rowState === DocumentLoader.Error
                    kind: TouchButton.Kind.Quiet
                    text: qsTr("More info")
                    onClicked: skin.library.moreInfo(row.index)
                }
            }
        }
    }

    ColumnLayout {
        objectName: "emptyList"
        visible: !skin.populated
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: Theme.spacing
        // A layout grows only as far as a child of its own does: these keep the notice in the middle.
        Item { Layout.fillHeight: true }
        Icon {
            name: "arrow_downward"
            size: 40
            color: Theme.textMuted
            Layout.alignment: Qt.AlignHCenter
        }
        PlainText {
            text: qsTr("No documents yet. Upload a PDF or a presentation below.")
            color: Theme.textMuted
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingSmall
        TouchButton {
            objectName: "btnUpload"
            kind: TouchButton.Kind.Secondary
            iconName: "upload_file"
            text: qsTr("Upload")
            enabled: !skin.upload.isUploading
            onClicked: skin.upload.browseAndUpload()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            PlainText {
                objectName: "selectedFileName"
                text: skin.upload.selectedFileName
                visible: text.length > 0
                wrapMode: Text.NoWrap
                Layout.fillWidth: true
            }
            SparkProgressBarSkin {
                objectName: "uploadProgress"
                host: skin.upload.progress
                visible: skin.upload.isUploading
                Layout.fillWidth: true
            }
        }
        TouchButton {
            objectName: "btnRefresh"
            kind: TouchButton.Kind.Quiet
            iconName: "refresh"
            Accessible.name: qsTr("Refresh the list")
            onClicked: skin.library.refresh()
        }
        TouchButton {
            objectName: "btnDeleteFile"
            kind: TouchButton.Kind.Danger
            text: qsTr("Delete")
            enabled: skin.selectedOpens
            onClicked: skin.library.deleteSelected()
        }
        TouchButton {
            objectName: "btnOpenSelectedFile"
            text: qsTr("Open")
            enabled: skin.selectedOpens
            onClicked: skin.library.open()
        }
        TouchButton {
            objectName: "btnCancel"
            kind: TouchButton.Kind.Quiet
            text: qsTr("Cancel")
            onClicked: skin.host.close()
        }
    }

    FileDialog {
        id: picker
        title: qsTr("Choose a presentation")
        nameFilters: skin.upload.quickPicker ? skin.upload.quickPicker.nameFilters : []
        onAccepted: skin.upload.quickPicker.choose(selectedFile)
        onRejected: skin.upload.quickPicker.cancel()
    }
    Connections {
        target: skin.upload.quickPicker
        ignoreUnknownSignals: true
        function onOpened() { picker.open() }
    }
}
