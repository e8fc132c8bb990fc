import QtQuick
import Velmora.Controls

// A single-line text input that shows its host's prompt on top of the empty
// text while the host asks for "prompting". The prompt display is made the
// first time it is needed. On a dark panel it is drawn dark (`overDark`).
Item {
    id: skin
    required property PromptingTextInput host
    property bool overDark: false
    // What a screen reader says the field is for; the prompt unless told.
    property string accessibleName: host.prompt
    // Enter in the field.
    signal accepted()
    // The skin's own prompt, for a host that gives none of its own.
    readonly property string defaultMessage: qsTr("Type your message here")
    property alias textInput: textDisplay
    readonly property string skinState: host.skinStateName

    objectName: "promptingTextInput"
    implicitWidth: 240
    implicitHeight: 32
    height: Math.max(22, implicitHeight)
    width: Math.max(100, implicitWidth)
    opacity: host.skinState === PromptingTextInput.Disabled ? Theme.opacityDisabled : 1

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: Theme.radiusSmall
        color: skin.overDark ? Theme.surfaceRaised : Theme.dialog
        border.width: textDisplay.activeFocus ? 2 : 1
        border.color: textDisplay.activeFocus ? Theme.accent : skin.overDark ? Theme.divider : Theme.dialogBorder
    }
    // Beneath it, a touch target of full size.
    TapHandler { onTapped: textDisplay.forceActiveFocus() }

    TextInput {
        id: textDisplay
        objectName: "textDisplay"
        anchors.fill: parent
        anchors.leftMargin: Theme.spacing
        anchors.rightMargin: Theme.spacing
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        enabled: skin.host.enabled
        text: skin.host.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        color: skin.overDark ? Theme.textOnDark : Theme.text
        selectionColor: Theme.accentSoft
        selectedTextColor: Theme.text
        activeFocusOnTab: true
        // A steady caret: a blinking one would redraw an idle screen for ever. It
        // reads the field it stands in, its parent, since this file stays unbound
        // for the prompt's Loader below and so the caret cannot name the field.
        cursorDelegate: Rectangle {
            readonly property TextInput field: parent as TextInput
            width: 2
            color: field ? field.color : "transparent"
            visible: field !== null && field.cursorVisible
        }
        Accessible.role: Accessible.EditableText
        Accessible.name: skin.accessibleName
        onTextEdited: skin.host.text = text
        onAccepted: skin.accepted()
        onActiveFocusChanged: skin.host.focused = activeFocus
    }
    // The display takes the prompt and its colour when it is made and at every
    // change. Qt 6.4's Loader refuses a component bound to its file, so the
    // display cannot reach this skin's ids itself.
    Binding {
        target: promptLoader.item
        property: "text"
        value: skin.host.prompt
        when: promptLoader.item !== null
    }
    Binding {
        target: promptLoader.item
        property: "color"
        value: skin.overDark ? Theme.textMutedOnDark : Theme.textMuted
        when: promptLoader.item !== null
    }
    Loader {
        id: promptLoader
        objectName: "myPromptDisplayLoader"
        anchors.fill: textDisplay
        // Made on the first visit to "prompting", then kept.
        active: false
        visible: skin.host.skinState === PromptingTextInput.Prompting
        onVisibleChanged: if (visible) active = true
        Component.onCompleted: if (visible) active = true
        sourceComponent: Text {
            objectName: "myPromptDisplay"
            // The prompt is set by the client, never by the participant.
            textFormat: Text.StyledText
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }
    }
}
