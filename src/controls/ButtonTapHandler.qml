import QtQuick

// A button's tap handler: a touch on the button is the button's alone, and
// only a press that the button held makes a click. The toolkit goes on showing
// a press that something above has taken (a drop-down on a pop-up, say) to the
// handlers beneath; this one never takes such a press over, and its release
// then is no tap.
TapHandler {
    id: handler
    // Whether this press is the button's own. A handler that was refused the
    // grab still sees the release, once the one that took it lets go.
    property bool owned: false
    signal clicked()

    gesturePolicy: TapHandler.ReleaseWithinBounds
    // It takes a press over from nothing: not from an item, nor from another
    // button's handler, which the toolkit counts as a handler of another type
    // whenever it was declared with properties of its own.
    grabPermissions: PointerHandler.ApprovesTakeOverByAnything
    onGrabChanged: (transition, point) => {
        if (transition === PointerDevice.GrabExclusive)
            owned = true
        else if (transition === PointerDevice.CancelGrabExclusive
                 || transition === PointerDevice.OverrideGrabExclusive)
            owned = false
    }
    onCanceled: owned = false
    onTapped: {
        const mine = owned
        owned = false
        if (mine)
            handler.clicked()
    }
}
