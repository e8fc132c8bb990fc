import QtQuick
import Velmora.Controls
import Velmora.Meeting

// The frame every meeting dialog wears: the light card of the client's
// dialogs, hidden for good when the dialog must not show (the recorder
// instance), half transparent while the dialog is disabled.
DialogFrame {
    id: frame
    required property PL_ModalDialogPanel dialog

    title: dialog.title
    visible: dialog.visible
    opacity: dialog.enabled ? 1 : 0.5
    enabled: dialog.enabled
    onCloseRequested: dialog.closeDialogBox()
}
