import QtQuick
import Velmora.Controls

// A single-line text input that shows its host's prompt on top of the empty
// text while the host asks for "prompting". The prompt display is made the
// first time it is needed.
Item {
    id: skin
    required property PromptingTextInput host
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
        color: Theme.dialog
        border.width: textDisplay.activeFocus ? 2 : 1
        border.color: textDisplay.activeFocus ? Theme.accent : Theme.dialogBorder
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
        color: Theme.text
        selectionColor: Theme.accentSoft
        selectedTextColor: Theme.text
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: skin.host.prompt
        onTextEdited: skin.host.text = text
        onActiveFocusChanged: skin.host.focused = activeFocus
    }
    // The display takes the prompt when it is made and at every change.
    Binding {
        target: promptLoader.item
        property: "text"
        value: skin.host.prompt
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
            color: Theme.textMuted
        }
    }
}
