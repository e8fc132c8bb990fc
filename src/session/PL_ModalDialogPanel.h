#pragma once

// The base of the meeting's dialogs: a title, a body drawn by the dialog's own
// skin and an optional row of buttons. The base gives every dialog one life:
// it opens on a pop-up layer, closes through closeDialogBox(), closes by
// itself when the meeting ends, goes back to the middle of the view whenever
// the view changes size, and never shows in the recorder instance, so that
// nothing of it lands in what is recorded.

#include "controls/PopUpLayer.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <utility>

namespace session {

class PL_ModalDialogPanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    // Where the dialog stands, from the middle of the view; only a dialog that
    // may be moved leaves the middle.
    Q_PROPERTY(QPointF offset READ offset NOTIFY offsetChanged)

public:
    explicit PL_ModalDialogPanel(QString title = {}, QObject *parent = nullptr);
    ~PL_ModalDialogPanel() override;

    // Opens `dialog` on `layer` with its skin (a shade beneath it when
    // `modal`) and runs its creation handler. Returns the dialog, which the
    // layer owns, so that an opener can close it later.
    template <typename Dialog>
    static Dialog *open(controls::PopUpLayer &layer, std::unique_ptr<Dialog> dialog, bool modal = true)
    {
        Dialog *raw = dialog.get();
        openPanel(layer, std::unique_ptr<PL_ModalDialogPanel>(dialog.release()), modal);
        return raw;
    }

    // A new `Dialog` made of `args` over `layer`, or over shellLayer() when
    // none is given; null without either.
    template <typename Dialog, typename... Args>
    static Dialog *openNew(controls::PopUpLayer *layer, Args &&...args)
    {
        if (!layer)
            layer = shellLayer();
        if (!layer)
            return nullptr;
        return open(*layer, std::make_unique<Dialog>(std::forward<Args>(args)...));
    }

    // Where the meeting's dialogs open: the meeting screen's pop-ups, or the
    // application's while there is no meeting screen; null without either.
    static controls::PopUpLayer *shellLayer();

    QString title() const { return m_title; }
    bool isVisible() const { return m_visible; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QPointF offset() const { return m_offset; }
    // Whether a layer still shows the dialog.
    bool isOpen() const;
    // The layer the dialog was opened on, while it lasts.
    controls::PopUpLayer *layer() const { return m_layer; }

    // Takes the dialog and its shade away.
    Q_INVOKABLE void closeDialogBox();

    // The QML skin that draws this dialog.
    virtual QUrl skin() const = 0;

Q_SIGNALS:
    void titleChanged();
    void visibleChanged();
    void enabledChanged();
    void offsetChanged();

protected:
    // Runs once the dialog is on its layer. An override calls the base first:
    // without it the dialog neither hides in the recorder instance, nor
    // closes at the meeting's end, nor goes back to the middle on a resize.
    virtual void creationCompleteHandler();
    // For a dialog that acts with a presenter's rights: it goes when the
    // server makes the participant an attendee.
    void closeOnDemotion();
    // Back to the middle of the view.
    void centre();
    void setTitle(const QString &title);
    void setOffset(QPointF offset);
    // Only a dialog that must show even in the recorder instance shows itself again.
    void setVisible(bool visible);

private:
    static void openPanel(controls::PopUpLayer &layer, std::unique_ptr<PL_ModalDialogPanel> dialog, bool modal);

    QString m_title;
    QPointer<controls::PopUpLayer> m_layer;
    QPointF m_offset;
    bool m_visible = true;
    bool m_enabled = true;
};

} // namespace session
