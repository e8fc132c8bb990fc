#pragma once

// The dialog shown when the capture applet answers that it may not run: the
// presenter must first allow it. Its one button asks the host to unload the
// capture plug-in and closes the dialog.

#include "session/PL_ModalDialogPanel.h"

#include <QtQml/qqmlregistration.h>

namespace screenshare {

class JavaPermissionArrow : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the presenter display")
    Q_PROPERTY(QString body READ body CONSTANT)
    Q_PROPERTY(QSize dialogSize READ dialogSize CONSTANT)

public:
    static constexpr QStringView TITLE = u"Java permission is required";
    static constexpr int WIDTH = 450;
    static constexpr int HEIGHT = 250;

    explicit JavaPermissionArrow(QObject *parent = nullptr);

    // A new dialog, modal and centred over the meeting screen; null without a screen to open on.
    static JavaPermissionArrow *open();
    // Closes `dialog` if it is still open.
    static void close(JavaPermissionArrow *dialog);

    QString body() const;
    QSize dialogSize() const { return {WIDTH, HEIGHT}; }
    QUrl skin() const override;

    Q_INVOKABLE void pressButton();
};

} // namespace screenshare
