import QtQuick
import Velmora.Controls

// A labelled single-line field of the join screen's light card. It is made of
// plain items, so that the join screen needs nothing from the toolkit's
// library of controls.
Column {
    id: field
    property alias label: caption.text
    property alias text: input.text
    property alias placeholderText: placeholder.text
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
        font.weight: Font.DemiBold
        color: Theme.textMuted
    }
    Rectangle {
        width: parent.width
        height: Theme.touchTarget + 4
        radius: Theme.radiusSmall
        color: Theme.dialogSunken
        border.width: input.activeFocus ? 2 : 1
        border.color: input.activeFocus ? Theme.accent : Theme.dialogBorder

        TextInput {
            id: input
            objectName: field.fieldName
            anchors { fill: parent; leftMargin: Theme.spacing; rightMargin: Theme.spacing }
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            color: Theme.text
            selectionColor: Theme.accent
            selectedTextColor: Theme.textOnAccent
            selectByMouse: true
            Accessible.role: Accessible.EditableText
            Accessible.name: caption.text
            onTextEdited: field.edited(text)
            onAccepted: field.accepted()
        }
        PlainText {
            id: placeholder
            anchors { fill: input }
            verticalAlignment: Text.AlignVCenter
            visible: input.text.length === 0 && input.preeditText.length === 0
            wrapMode: Text.NoWrap
            color: Theme.textMuted
        }
    }
}
