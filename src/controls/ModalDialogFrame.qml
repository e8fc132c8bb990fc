import QtQuick
import Velmora.Controls

// The frame every meeting dialog wears: the light card of the client's
// dialogs, drawn for its dialog, hidden for good when the dialog must not
// show (the recorder instance), half transparent while the dialog is
// disabled, and moved from the middle only when the dialog says so.
DialogFrame {
    id: frame
    // The dialog (a PL_ModalDialogPanel, a type that the controls below it cannot name) this frame draws.
    required property var dialog

    title: dialog.title
    visible: dialog.visible
    opacity: dialog.enabled ? 1 : Theme.opacityDisabled
    enabled: dialog.enabled
    transform: Translate { x: frame.dialog.offset.x; y: frame.dialog.offset.y }
    // The close control's handler is the dialog's own (each skin sets it).
}
