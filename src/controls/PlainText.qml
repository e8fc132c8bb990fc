import QtQuick

// Text from anywhere, shown as typed: never parsed as markup, so a name that
// holds "<img>" loads nothing.
Text {
    textFormat: Text.PlainText
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontBody
    color: Theme.text
    wrapMode: Text.Wrap
    elide: Text.ElideRight
}
