import QtQuick

// A glyph of the icon font, by its ligature name ("mic", "chat", "close").
Text {
    id: icon
    required property string name
    property int size: Theme.iconSize

    text: name
    textFormat: Text.PlainText
    font.family: Theme.iconFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
    Accessible.ignored: true
}
