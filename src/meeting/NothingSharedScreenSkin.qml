import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Meeting

// The stage while nothing is shown: the meeting's title (editable by
// presenters), host, date and time, and two ways to the audio set-up.
Item {
    id: skin
    required property NothingSharedScreen host
    objectName: "nothingSharedScreen"
    visible: host.visible

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingLarge, 640)
        spacing: Theme.spacing

        // The title: a field for presenters to edit in, shown wrapped over
        // two lines at most while nobody types, so a long one is never cut
        // at its start.
        Item {
            Layout.fillWidth: true
            implicitHeight: title.activeFocus ? title.implicitHeight : Math.max(title.implicitHeight, shownTitle.implicitHeight)
            // For a presenter, the whole title shows that it can be edited.
            HoverHandler { id: titleHover; enabled: skin.host.canEditTitle }
            Rectangle {
                anchors.fill: parent
                radius: Theme.radiusSmall
                color: "transparent"
                border.color: titleHover.hovered && !title.activeFocus ? Theme.divider : "transparent"
            }
            Basic.TextField {
                id: title
                objectName: "lblTitle"
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                readOnly: !skin.host.canEditTitle
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontHeadline
                font.weight: Font.DemiBold
                // Away from the keyboard the title shows in full below, wrapped.
                color: activeFocus ? Theme.textOnDark : "transparent"
                placeholderText: skin.host.canEditTitle ? qsTr("Name this meeting") : ""
                placeholderTextColor: Theme.textMutedOnDark
                horizontalAlignment: TextInput.AlignHCenter
                selectByMouse: true
                maximumLength: 1000
                Accessible.name: qsTr("Meeting title")
                background: Rectangle {
                    color: title.activeFocus ? Theme.surfaceRaised : "transparent"
                    radius: Theme.radiusSmall
                    border.color: title.activeFocus ? Theme.accent : "transparent"
                }
                // The echo of one's own typing must not move the caret: the
                // field takes the slot's text only while nobody types in it.
                Component.onCompleted: text = skin.host.info.meetingTitle
                Connections {
                    target: skin.host.info
                    function onChanged() {
                        if (!title.activeFocus && title.text !== skin.host.info.meetingTitle)
                            title.text = skin.host.info.meetingTitle
                    }
                }
                onTextEdited: skin.host.editTitle(text)
                onEditingFinished: focus = false
            }
            PlainText {
                id: shownTitle
                objectName: "titleText"
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                visible: !title.activeFocus
                text: title.text
                font: title.font
                color: Theme.textOnDark
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                TapHandler {
                    enabled: skin.host.canEditTitle
                    onTapped: title.forceActiveFocus()
                }
            }
        }
        PlainText {
            objectName: "lblPresenter"
            text: skin.host.info.presenterName.length > 0 ? qsTr("Hosted by %1").arg(skin.host.info.presenterName) : ""
            visible: text.length > 0
            color: Theme.textOnDark
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        PlainText {
            objectName: "lblDate"
            text: skin.host.info.meetingWhen
            visible: text.length > 0
            color: Theme.textMutedOnDark
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Flow {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacingLarge
            Layout.maximumWidth: parent.width
            spacing: Theme.spacing
            LinkButtonSkin {
                objectName: "lnkAudioSetup"
                host: skin.host.audioSetupLink
                darkGround: true
            }
            LinkButtonSkin {
                objectName: "lnkDialIn"
                host: skin.host.dialInLink
                darkGround: true
            }
        }
    }
}
