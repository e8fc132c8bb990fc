import QtQuick

// Shows one skin at its own size on the meeting screen's dark ground, for the
// skin tests: the skin gets `host` and any further properties in `extra`.
Rectangle {
    id: frame
    required property url skin
    // Null for a skin that has no host.
    required property QtObject host
    property var extra: ({})
    readonly property alias item: loader.item

    color: "#0f1317"

    Loader {
        id: loader
        objectName: "loader"
        x: 200
        y: 150
        Component.onCompleted: setSource(frame.skin, frame.host ? Object.assign({ host: frame.host }, frame.extra) : frame.extra)
    }
}
