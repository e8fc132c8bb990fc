import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Participants

// The own mood in the control bar; a tap opens the mood panel.
RowLayout {
    id: skin
    required property MoodSetting host

    objectName: "moodSetting"
    Layout.minimumWidth: 64
    implicitHeight: Theme.touchTarget
    Accessible.role: Accessible.Button
    Accessible.name: host.toolTip

    Icon { objectName: "currentMood"; name: skin.host.glyph; color: Theme.textOnDark }
    PlainText { objectName: "buttonText"; text: qsTr("Mood"); color: Theme.barButtonLabel; wrapMode: Text.NoWrap }
    TapHandler { onTapped: skin.host.press() }
}
