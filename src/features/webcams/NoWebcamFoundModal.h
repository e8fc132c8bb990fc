#pragma once

// The notice that no webcam was found. At most one is open, and none opens
// while the participant broadcasts. Its button sends it into the control
// bar's webcam button, where the participant tries again.

#include "session/PL_ModalDialogPanel.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace webcams {

class NoWebcamFoundModal : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with showModal")
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    static constexpr QStringView kTitle = u"No Webcam found";
    // How long the notice stays after its button, for the flight's snapshot.
    static constexpr int kSnapshotMs = 120;

    // `broadcasting` is whether the participant is on air now.
    static void showModal(bool broadcasting);
    static void hideModal();
    static NoWebcamFoundModal *theModal();

    QString message() const;
    QUrl skin() const override;

    // The notice's button; `snapshot` is the notice as drawn, which flies into the bar.
    Q_INVOKABLE void pressOk(QQuickItem *snapshot = nullptr);

private:
    NoWebcamFoundModal();

    bool m_leaving = false;
};

} // namespace webcams
