#pragma once

// The notice that no webcam was found. At most one is open, and none opens
// while the participant broadcasts.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace webcams {

class NoWebcamFoundModal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with showModal")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    static constexpr QStringView kTitle = u"No Webcam found";

    // `broadcasting` is whether the participant is on air now.
    static void showModal(bool broadcasting);
    static void hideModal();
    static NoWebcamFoundModal *theModal();

    QString title() const { return kTitle.toString(); }
    QString message() const;

    // The notice's button.
    Q_INVOKABLE void pressOk() { hideModal(); }

private:
    NoWebcamFoundModal() = default;
};

} // namespace webcams
