#pragma once

// The dialog shown when the capture applet answers that it may not run: the
// presenter must first allow it. Its one button asks the host to unload the
// capture plug-in and closes the dialog.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace screenshare {

class JavaPermissionArrow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the presenter display")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString body READ body CONSTANT)

public:
    static JavaPermissionArrow *open();
    static void close(JavaPermissionArrow *dialog);

    QString title() const;
    QString body() const;

    Q_INVOKABLE void pressButton();

private:
    JavaPermissionArrow();
};

} // namespace screenshare
