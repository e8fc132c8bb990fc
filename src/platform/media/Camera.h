#pragma once

// One opened camera: it delivers pictures while it runs, to whoever listens
// and to an optional preview surface. Real cameras and the test picture look
// the same from outside except for their names.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QVideoFrame>
#include <QVideoSink>

namespace media {

class Camera : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    using QObject::QObject;

    virtual QString name() const = 0;
    // The wanted picture size and rate; a camera without that mode takes the
    // nearest size, favouring the size over the rate.
    virtual void setCaptureMode(QSize size, int framesPerSecond) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // Also shows the pictures on `sink`; null shows them nowhere.
    void setPreviewSink(QVideoSink *sink) { m_preview = sink; }

Q_SIGNALS:
    void frameCaptured(const QVideoFrame &frame);
    void activeChanged();

protected:
    void deliver(const QVideoFrame &frame)
    {
        if (m_preview)
            m_preview->setVideoFrame(frame);
        Q_EMIT frameCaptured(frame);
    }

private:
    QPointer<QVideoSink> m_preview;
};

} // namespace media
