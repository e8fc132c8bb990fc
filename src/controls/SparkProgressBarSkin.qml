import QtQuick
import Velmora.Controls

// A track with the bar drawn over it in proportion to value over maximum, and
// the filled-in template beneath.
Column {
    id: skin
    required property SparkProgressBar host
    property bool overDark: false
    property int horizontalAlignment: Text.AlignHCenter

    visible: host.visible
    spacing: Theme.spacingSmall
    width: 250
    Accessible.role: Accessible.ProgressBar
    Accessible.name: host.text

    Rectangle {
        objectName: "track"
        width: parent.width
        height: 8
        radius: height / 2
        color: skin.overDark ? Theme.surfaceRaised : Theme.dialogSunken
        Rectangle {
            objectName: "bar"
            width: parent.width * skin.host.fraction
            height: parent.height
            radius: parent.radius
            color: Theme.accent
            Behavior on width { NumberAnimation { duration: Theme.durationNormal } }
        }
    }
    PlainText {
        width: parent.width
        text: skin.host.text
        visible: text.length > 0
        horizontalAlignment: skin.horizontalAlignment
        color: skin.overDark ? Theme.textMutedOnDark : Theme.textMuted
        font.pixelSize: Theme.fontSmall
    }
}
