pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Polls

// The poll window: the stored polls for presenters, the running poll for
// everybody. It never grows past the stage, so it fits at every size, and
// its title bar drags it about, always inside the window.
ModalDialogFrame {
    id: skin
    required property PollContainer host
    readonly property LivePoll live: host.theLivePoll
    readonly property PollListAddEdit list: host.pollListAddEdit
    dialog: host

    objectName: "pollComponent"
    // Never past the screen: what does not fit scrolls inside.
    width: Math.min(implicitWidth, Window.width - 2 * Theme.spacing)
    height: Math.min(implicitHeight, Window.height - 2 * Theme.spacing)
    onCloseRequested: host.endVoting()

    // Everything but the buttons scrolls, so the window fits the stage at every size.
    Flickable {
        id: scroller
        Layout.fillWidth: true
        Layout.fillHeight: true
        // The pop-up layer narrows the window to the stage on small screens.
        Layout.preferredWidth: Theme.dialogMaxWidth - 2 * Theme.spacingLarge
        Layout.preferredHeight: pollBody.implicitHeight
        contentHeight: pollBody.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: pollBody
            width: scroller.width
            spacing: Theme.spacing

            RowLayout {
                width: pollBody.width
                PlainText {
                    objectName: "statusText"
                    text: skin.host.statusText
                    color: Theme.textMuted
                    Layout.fillWidth: true
                }
                PlainText {
                    objectName: "txtAllowAttendees"
                    visible: skin.host.isPresenter
                    text: qsTr("Attendees see")
                    color: Theme.textMuted
                    wrapMode: Text.NoWrap
                }
                Basic.ComboBox {
                    objectName: "cboShowResults"
                    visible: skin.host.isPresenter
                    implicitHeight: Theme.touchTarget
                    id: cboShowResults
                    model: [qsTr("Totals and percentages"), qsTr("Percentages only"), qsTr("No results")]
                    currentIndex: skin.host.resultsEntry >= 0 ? skin.host.resultsEntry : 2
                    delegate: Basic.ItemDelegate {
                        id: entryDelegate
                        required property string modelData
                        required property int index
                        objectName: "resultsEntry" + index
                        width: cboShowResults.width
                        height: Theme.touchTarget
                        highlighted: cboShowResults.highlightedIndex === index
                        contentItem: PlainText { text: entryDelegate.modelData; verticalAlignment: Text.AlignVCenter }
                    }
                    Accessible.name: qsTr("Results attendees see")
                    onActivated: (index) => skin.host.chooseResults(index)
                }
            }

            // The stored polls and their forms.
            Column {
                visible: skin.host.state === PollContainer.List
                width: pollBody.width
                spacing: Theme.spacingSmall

                ListView {
                    objectName: "listPolls"
                    visible: skin.list.state === PollListAddEdit.List
                    width: parent.width
                    height: Math.min(contentHeight, 260)
                    clip: true
                    model: skin.list.rows
                    currentIndex: skin.list.currentSelected
                    delegate: Rectangle {
                        id: pollRow
                        required property int index
                        objectName: "pollRow" + index
                        required property string label
                        required property var options
                        required property var shares
                        width: ListView.view.width
                        height: Math.max(Theme.touchTarget, rowColumn.implicitHeight + Theme.spacingSmall * 2)
                        color: ListView.isCurrentItem ? Theme.accentSoft : "transparent"
                        radius: Theme.radiusSmall
                        Accessible.role: Accessible.ListItem
                        Accessible.name: label
                        Column {
                            id: rowColumn
                            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: Theme.spacingSmall }
                            PlainText { text: pollRow.label; font.weight: Font.DemiBold; width: parent.width }
                            Repeater {
                                model: 5
                                PlainText {
                                    id: share
                                    required property int index
                                    objectName: "lblPercent" + (share.index + 1)
                                    visible: pollRow.options[share.index].length > 0
                                    text: pollRow.options[share.index] + "  " + pollRow.shares[share.index]
                                    color: Theme.textMuted
                                    font.pixelSize: Theme.fontSmall
                                    width: rowColumn.width
                                }
                            }
                        }
                        TapHandler { onTapped: skin.list.select(pollRow.index) }
                        // Each row ends in a thin line.
                        BlackLine {
                            objectName: "rowSeparator"
                            strokeColor: Theme.dialogBorder
                            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                            height: 1
                        }
                    }
                }
                Row {
                    visible: skin.list.state === PollListAddEdit.List
                    spacing: Theme.spacingSmall
                    TouchButton { objectName: "btnAddPoll"; kind: TouchButton.Kind.Secondary; text: qsTr("Add"); onClicked: skin.list.addPoll() }
                    TouchButton {
                        objectName: "btnEditPoll"; kind: TouchButton.Kind.Secondary; text: qsTr("Edit")
                        enabled: skin.list.currentSelected >= 0
                        onClicked: skin.list.editPoll()
                    }
                    TouchButton {
                        objectName: "btnDeletePoll"; kind: TouchButton.Kind.Danger; text: qsTr("Delete")
                        enabled: skin.list.currentSelected >= 0
                        onClicked: skin.list.deletePoll()
                    }
                }
                Column {
                    objectName: "pollForm"
                    visible: skin.list.state !== PollListAddEdit.List
                    width: parent.width
                    spacing: Theme.spacingSmall
                    Basic.TextField {
                        objectName: skin.list.state === PollListAddEdit.Add ? "txtNewQuestion" : "txtQuestion"
                        width: parent.width
                        implicitHeight: Theme.touchTarget
                        placeholderText: qsTr("Question")
                        text: skin.list.question
                        Accessible.name: qsTr("Question")
                        onTextEdited: skin.list.question = text
                    }
                    Repeater {
                        model: 5
                        RowLayout {
                            id: formRow
                            required property int index
                            width: parent.width
                            Basic.TextField {
                                // Named only while its form shows: the running poll's choices are "AnswerN" too.
                                objectName: skin.list.state === PollListAddEdit.Add ? "txtNewAnswer" + (formRow.index + 1)
                                          : skin.list.state === PollListAddEdit.Edit ? "Answer" + (formRow.index + 1) : ""
                                Layout.fillWidth: true
                                implicitHeight: Theme.touchTarget
                                placeholderText: qsTr("Answer %1").arg(formRow.index + 1)
                                text: skin.list.answers[formRow.index]
                                Accessible.name: placeholderText
                                onTextEdited: skin.list.setAnswer(formRow.index + 1, text)
                            }
                            PlainText {
                                objectName: "Answer" + (formRow.index + 1) + "Votes"
                                visible: skin.list.state === PollListAddEdit.Edit
                                text: skin.list.voteLabels.length > formRow.index ? skin.list.voteLabels[formRow.index] : ""
                                color: Theme.textMuted
                                wrapMode: Text.NoWrap
                            }
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        spacing: Theme.spacingSmall
                        TouchButton {
                            objectName: skin.list.state === PollListAddEdit.Add ? "btnCancelNewPoll" : "btnCancelChanges"
                            kind: TouchButton.Kind.Quiet; text: qsTr("Cancel")
                            onClicked: skin.list.cancel()
                        }
                        TouchButton {
                            objectName: skin.list.state === PollListAddEdit.Add ? "btnSaveNewPoll" : "btnSaveChanges"
                            text: qsTr("Save")
                            onClicked: skin.list.state === PollListAddEdit.Add ? skin.list.saveNewPoll() : skin.list.saveChanges()
                        }
                    }
                }
            }

            // The running poll.
            Column {
                objectName: "votingContainer"
                visible: skin.host.state === PollContainer.Voting
                width: pollBody.width
                spacing: Theme.spacingSmall
                PlainText {
                    objectName: "txtTopicLabel"
                    text: skin.live.poll ? skin.live.poll.pollTopic : ""
                    font.pixelSize: Theme.fontLarge
                    font.weight: Font.DemiBold
                    width: parent.width
                }
                Repeater {
                    model: 5
                    Column {
                        id: answerRow
                        required property int index
                        objectName: "formItem" + (index + 1)
                        visible: skin.live.rowsShown[index] === true
                        width: parent.width
                        Basic.RadioButton {
                            id: choice
                            objectName: "Answer" + (answerRow.index + 1)
                            checked: skin.live.myVote === answerRow.index + 1
                            enabled: !skin.live.voted
                            implicitHeight: Theme.touchTarget
                            // The text places the indicator; the label below draws it, as plain text.
                            text: skin.live.poll ? skin.live.poll.options[answerRow.index] : ""
                            contentItem: PlainText {
                                objectName: "TextAnswer" + (answerRow.index + 1)
                                leftPadding: choice.indicator.width + choice.spacing
                                verticalAlignment: Text.AlignVCenter
                                text: choice.text
                            }
                            onClicked: skin.live.choose(answerRow.index + 1)
                        }
                        SparkProgressBarSkin {
                            objectName: "resultValue" + (answerRow.index + 1)
                            host: skin.live.barAt(answerRow.index + 1)
                            // What the bar's label reads, for whoever checks the results.
                            readonly property string resultText: host.text
                            visible: host.visible
                            width: parent.width
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        objectName: "votingbtnBox"
        Layout.alignment: Qt.AlignRight
        TouchButton {
            objectName: "btnBeginVoting"
            visible: skin.host.state === PollContainer.List && skin.host.isPresenter
            text: qsTr("Start Voting")
            enabled: skin.host.canStartVoting
            onClicked: skin.host.beginVoting()
        }
        TouchButton {
            objectName: "btnCloseVoting"
            visible: skin.host.isPresenter
            kind: TouchButton.Kind.Secondary
            text: skin.host.closeVotingLabel
            onClicked: skin.host.state === PollContainer.List ? skin.host.endVoting() : skin.host.stopVoting()
        }
        TouchButton {
            objectName: "btnSubmit"
            visible: skin.host.canSubmit
            enabled: skin.live.myVote > 0
            text: qsTr("Submit")
            onClicked: skin.host.submit()
        }
    }

    // The title bar, but for its close control, moves the window.
    Item {
        objectName: "pollTitleDrag"
        parent: skin
        anchors { left: parent.left; top: parent.top; right: parent.right; rightMargin: Theme.touchTarget + Theme.spacingSmall }
        height: Theme.touchTarget + Theme.spacingSmall
        DragHandler {
            id: titleDrag
            objectName: "pollDragHandler"
            target: null
            // Scene positions: the bar moves under the finger as the window follows it.
            property point last: Qt.point(0, 0)
            onActiveChanged: last = centroid.scenePosition
            onCentroidChanged: {
                if (!active)
                    return
                const now = centroid.scenePosition
                skin.host.dragBy(now.x - last.x, now.y - last.y, Qt.size(skin.width, skin.height))
                last = now
            }
        }
    }
}
