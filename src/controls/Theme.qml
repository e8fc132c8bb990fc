pragma Singleton
import QtQuick

// Every colour, size and duration of the client. The meeting screen is dark
// and calm; dialogs are light; one accent colour marks what can be pressed.
QtObject {
    // Surfaces of the meeting screen.
    readonly property color stage: "#0f1317"
    readonly property color surface: "#171d23"
    readonly property color surfaceRaised: "#212932"
    readonly property color surfaceHover: "#2a343f"
    readonly property color divider: "#2e3843"
    readonly property color textOnDark: "#eef2f6"
    readonly property color textMutedOnDark: "#a9b3be"

    // Dialogs and the join screen.
    readonly property color dialog: "#ffffff"
    readonly property color dialogSunken: "#f2f4f7"
    readonly property color dialogBorder: "#d9dee5"
    readonly property color text: "#18202b"
    readonly property color textMuted: "#566170"
    readonly property color scrim: "#99000000"

    // The brand marks of the service and its two partners.
    readonly property color brandKestova: "#1d7f74"
    readonly property color brandSandrel: "#8a4fc9"

    // The accent and the states.
    readonly property color accent: "#2f6bdf"
    readonly property color accentPressed: "#2558bb"
    readonly property color accentSoft: "#e4ecfc"
    readonly property color textOnAccent: "#ffffff"
    readonly property color danger: "#c8322f"
    readonly property color success: "#23844b"
    readonly property color warning: "#b86e00"

    // The tooltip: a light card that stands out on the dark screen.
    readonly property color tooltip: "#f4f6f9"
    readonly property color tooltipBorder: "#c9d1db"
    readonly property color tooltipText: "#18202b"
    readonly property color shadow: "#000000"
    readonly property int tooltipMaxWidth: 280
    readonly property int tooltipPointer: 8

    // The control bar's buttons.
    readonly property color barButtonHover: "#1f2830"
    readonly property color barButtonMarker: "#2b3a4c"
    readonly property color barButtonLabel: "#c5ced8"
    readonly property color barButtonLabelActive: "#ffffff"
    readonly property color badge: "#c8322f"
    readonly property color attention: "#f0b429"
    readonly property color recording: "#e5484d"

    // Dimming of disabled and resting controls.
    readonly property real opacityDisabled: 0.5
    readonly property real opacityBarDisabled: 0.4
    readonly property real opacityResting: 0.5
    readonly property real opacityQuiet: 0.75

    // Type.
    readonly property string fontFamily: "Inter"
    readonly property string iconFamily: "Material Icons"
    readonly property int fontTiny: 11
    readonly property int fontSmall: 13
    readonly property int fontBody: 15
    readonly property int fontLarge: 17
    readonly property int fontTitle: 22
    readonly property int fontHeadline: 28

    // Geometry.
    readonly property int touchTarget: 44
    readonly property int iconSize: 24
    readonly property int radius: 10
    readonly property int radiusSmall: 6
    readonly property int spacingSmall: 6
    readonly property int spacing: 12
    readonly property int spacingLarge: 20
    readonly property int dialogMinWidth: 320
    readonly property int dialogMaxWidth: 560

    // Motion.
    readonly property int durationFast: 120
    readonly property int durationNormal: 220
    readonly property int durationSlow: 400
    // A finger held this long on a control brings up its tooltip.
    readonly property int longPress: 500
}
