import QtQuick
import QtQuick.Controls.Basic as Basic
import Velmora.Controls

// A labelled single-line field of the join screen's light card.
Column {
    id: field
    property alias label: caption.text
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    property alias input: input
    property string fieldName: ""
    signal edited(string text)
    signal accepted()

    spacing: Theme.spacingSmall
    width: parent ? parent.width : 300

    PlainText {
        id: caption
        font.pixelSize: Theme.fontSmall
        font.weight: Font.Medium
        color: Theme.textMuted
    }
    Basic.TextField {
        id: input
        objectName: field.fieldName
        width: parent.width
        height: Theme.touchTarget + 4
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        color: Theme.text
        placeholderTextColor: Theme.textMuted
        leftPadding: Theme.spacing
        rightPadding: Theme.spacing
        selectByMouse: true
        Accessible.name: caption.text
        background: Rectangle {
            radius: Theme.radiusSmall
            color: Theme.dialogSunken
            border.width: input.activeFocus ? 2 : 1
            border.color: input.activeFocus ? Theme.accent : Theme.dialogBorder
        }
        onTextEdited: field.edited(text)
        onAccepted: field.accepted()
    }
}
