import QtQuick
import Velmora.Controls
import Velmora.App

// The application's one view, in the application skin: the screen of the
// current top-level state, and the pop-up layer over everything. A screen's
// skin is made when its state comes, and only the join screen's is part of
// this file: the others are not even read before they are first needed. The
// controls a screen draws live in the host all along.
MainAppSkin {
    id: skin
    required property Velmora host
    objectName: "velmora"
    // The application's background shows only between screens: the meeting's dark,
    // so that nothing flashes while one screen gives way to the next.
    backgroundColor: Theme.stage

    // The screen of a state, read and made only when the state comes.
    component ScreenLoader: Loader {
        required property string screen
        required property Velmora host
        required property bool shown
        anchors.fill: parent
        function update() {
            if (shown)
                setSource(screen, { host: host })
            else
                source = ""
        }
        onShownChanged: update()
        Component.onCompleted: update()
    }

    Loader {
        id: login
        anchors.fill: parent
        active: skin.host.state === Velmora.Login && skin.host.loginScreen !== null
        visible: active
        sourceComponent: Item {
            Rectangle { anchors.fill: parent; color: Theme.dialogSunken }
            TapHandler { onTapped: loginSkin.forceActiveFocus() }
            // Unbound, as Qt 6.4's Loader refuses components bound to their file: the QML tools take the engine's word for the ids reached from here.
            LoginScreenSkin { id: loginSkin; anchors.fill: parent; host: skin.host.loginScreen } // qmllint disable unqualified
        }
    }

    ScreenLoader { screen: "ConnectingScreen.qml"; host: skin.host; shown: skin.host.state === Velmora.Connecting || skin.host.state === Velmora.BandwidthTest }

    Loader {
        id: meetingLoader
        objectName: "groupAppContainer"
        anchors.fill: parent
        active: String(skin.host.meetingSkin).length > 0 && skin.host.meetingHost !== null
        visible: skin.host.state === Velmora.Connected
        enabled: !skin.host.meetingInert
        // The join screen held the keyboard, and it has gone: the meeting's key
        // commands work from the start, in playback too, where no dialog opens first.
        onLoaded: forceActiveFocus()
        Component.onCompleted: reload()
        function reload() {
            if (skin.host.meetingHost)
                setSource(skin.host.meetingSkin, { host: skin.host.meetingHost })
            else
                source = ""
        }
        Connections {
            target: skin.host
            function onMeetingHostChanged() { meetingLoader.reload() }
        }
    }

    ScreenLoader { screen: "LockedScreen.qml"; host: skin.host; shown: skin.host.state === Velmora.Locked }

    ScreenLoader { screen: "ErrorScreen.qml"; host: skin.host; shown: skin.host.state === Velmora.Error }

    ScreenLoader { screen: "EndedScreen.qml"; host: skin.host; shown: skin.host.state === Velmora.Ended }

    // What the dropped meeting opened stays with it, inert, until the new screen closes it.
    PopUpLayerSkin { host: skin.host.popUpLayer; enabled: !skin.host.meetingInert }
}
