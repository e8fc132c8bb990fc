import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.Controls

// The meeting's background picture with the co-brand logo, each blurred by
// the amount its owner gives. A picture that does not load leaves the calm
// stage colour; the blur is drawn once and costs nothing while it stands.
Item {
    id: backdrop
    property url backgroundSource
    property url logoSource
    property real backgroundBlur: 0
    property real logoBlur: 0

    Rectangle { anchors.fill: parent; color: Theme.stage }

    Image {
        id: picture
        objectName: "imgBackground"
        anchors.fill: parent
        source: backdrop.backgroundSource
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: status === Image.Ready && backdrop.backgroundBlur === 0
    }
    FastBlur {
        objectName: "imgBackgroundBlur"
        anchors.fill: picture
        source: picture
        radius: backdrop.backgroundBlur * 4
        visible: picture.status === Image.Ready && backdrop.backgroundBlur > 0
    }
    Image {
        id: logo
        objectName: "imgCoBrandedLogo"
        anchors { right: parent.right; bottom: parent.bottom; margins: Theme.spacingLarge }
        width: Math.min(sourceSize.width, 200)
        height: Math.min(sourceSize.height, 80)
        fillMode: Image.PreserveAspectFit
        source: backdrop.logoSource
        asynchronous: true
        visible: status === Image.Ready && backdrop.logoBlur === 0
    }
    FastBlur {
        anchors.fill: logo
        source: logo
        radius: backdrop.logoBlur * 4
        visible: logo.status === Image.Ready && backdrop.logoBlur > 0
    }
}
