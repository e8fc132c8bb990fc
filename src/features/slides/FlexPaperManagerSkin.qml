pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Slides

// The slide viewer panel: the page on the dark stage, a loading view while a
// document arrives, and a bar with the page label, Refresh and, for a
// presenter, Load, Close, Previous and Next.
Rectangle {
    id: skin
    required property FlexPaperManager host
    readonly property bool loading: host.state === FlexPaperManager.LoadingDocuments

    color: Theme.stage
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Slides")

    SlideView {
        objectName: "slideView"
        // The page whose picture is on screen.
        readonly property int shownPage: skin.host.loader.imagePage
        loader: skin.host.loader
        anchors { left: skin.left; right: skin.right; top: skin.top; bottom: bar.top }
        anchors.margins: Theme.spacing
        visible: !skin.loading
    }

    Column {
        objectName: "loadingView"
        visible: skin.loading
        anchors.centerIn: parent
        spacing: Theme.spacing
        Accessible.role: Accessible.ProgressBar
        Accessible.name: loadingText.text
        PlainText {
            id: loadingText
            objectName: "loadingText"
            anchors.horizontalCenter: parent.horizontalCenter
            color: Theme.textOnDark
            text: qsTr("Loading the slides… %1%").arg(skin.host.loadProgress)
        }
        Rectangle {
            width: 240
            height: 6
            radius: 3
            color: Theme.surfaceRaised
            Rectangle {
                width: parent.width * skin.host.loadProgress / 100
                height: parent.height
                radius: parent.radius
                color: Theme.accent
            }
        }
    }

    Rectangle {
        id: bar
        anchors { left: skin.left; right: skin.right; bottom: skin.bottom }
        height: Theme.touchTarget + 2 * Theme.spacingSmall
        color: Theme.surface

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacing
            anchors.rightMargin: Theme.spacing
            spacing: Theme.spacingSmall

            TouchButton {
                objectName: "btnLoadDocument"
                visible: skin.host.canControlSlides
                kind: TouchButton.Kind.Quiet
                overDark: true
                iconName: "folder_open"
                text: skin.width > 700 ? qsTr("Load") : ""
                Accessible.name: qsTr("Load a document")
                onClicked: skin.host.load()
            }
            TouchButton {
                objectName: "btnCloseDocument"
                visible: skin.host.canControlSlides
                kind: TouchButton.Kind.Quiet
                overDark: true
                iconName: "close"
                text: skin.width > 700 ? qsTr("Close") : ""
                Accessible.name: qsTr("Stop sharing the slides")
                onClicked: skin.host.close()
            }
            Item { Layout.fillWidth: true }
            TouchButton {
                objectName: "btnPrevious"
                visible: skin.host.canControlSlides
                enabled: skin.host.loader.currentPage > 1
                kind: TouchButton.Kind.Quiet
                overDark: true
                iconName: "chevron_left"
                Accessible.name: qsTr("Previous slide")
                onClicked: skin.host.previous()
            }
            PlainText {
                objectName: "txtCurrSlide"
                text: skin.host.txtCurrSlide
                color: Theme.textOnDark
                wrapMode: Text.NoWrap
                horizontalAlignment: Text.AlignHCenter
                Layout.minimumWidth: 110
            }
            TouchButton {
                objectName: "btnNext"
                visible: skin.host.canControlSlides
                enabled: skin.host.loader.currentPage < skin.host.loader.totalPages
                kind: TouchButton.Kind.Quiet
                overDark: true
                iconName: "chevron_right"
                Accessible.name: qsTr("Next slide")
                onClicked: skin.host.next()
            }
            Item { Layout.fillWidth: true }
            TouchButton {
                objectName: "btnRefresh"
                kind: TouchButton.Kind.Quiet
                overDark: true
                iconName: "refresh"
                Accessible.name: qsTr("Load the slides again")
                onClicked: skin.host.refresh()
            }
        }
    }

    Keys.onLeftPressed: host.previous()
    Keys.onRightPressed: host.next()
}
