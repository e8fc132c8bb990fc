#pragma once

// The base of the meeting's dialogs: a title, a body drawn by the dialog's own
// skin and an optional row of buttons. The base gives every dialog one life:
// it opens over the meeting screen's pop-up layer, closes through
// closeDialogBox(), closes by itself when the meeting ends and never shows in
// the recorder instance, so nothing of it lands in what is recorded. The
// layer's skin keeps every pop-up centred, also when the window turns.

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace controls {
class PopUpLayer;
}

namespace meeting {

class PL_ModalDialogPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its opener")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit PL_ModalDialogPanel(QString title, QObject *parent = nullptr);
    ~PL_ModalDialogPanel() override;

    // Opens `dialog` on `layer` with its skin and runs its creation handler.
    // Returns the dialog, which the layer owns, so that an opener can close it later.
    template <typename Dialog>
    static Dialog *open(controls::PopUpLayer &layer, std::unique_ptr<Dialog> dialog, bool modal = true)
    {
        Dialog *raw = dialog.get();
        openPanel(layer, std::unique_ptr<PL_ModalDialogPanel>(dialog.release()), modal);
        return raw;
    }

    QString title() const { return m_title; }
    bool isVisible() const { return m_visible; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Whether the layer still shows the dialog.
    bool isOpen() const;

    // Takes the dialog and its shade away.
    Q_INVOKABLE void closeDialogBox();

    // The QML skin that draws this dialog.
    virtual QUrl skin() const = 0;

Q_SIGNALS:
    void visibleChanged();
    void enabledChanged();

protected:
    // Runs once the dialog is on the layer. An override calls the base first:
    // without it the dialog neither hides in the recorder instance nor closes
    // at the meeting's end.
    virtual void creationCompleteHandler();

private:
    static void openPanel(controls::PopUpLayer &layer, std::unique_ptr<PL_ModalDialogPanel> dialog, bool modal);

    QString m_title;
    QPointer<controls::PopUpLayer> m_layer;
    bool m_visible = true;
    bool m_enabled = true;
};

} // namespace meeting
