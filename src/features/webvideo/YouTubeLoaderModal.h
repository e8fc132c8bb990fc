#pragma once

// The dialog "Play a YouTube Video": one link entry over the meeting screen.
// A video announced on the bus, by this dialog or anybody, makes the web
// video the meeting's shared content and closes it; so does any change of
// what the content area shows, Cancel, Close and the meeting's end.

#include "YouTubePresenterControl.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace controls {
class PopUpLayer;
}

namespace webvideo {

class YouTubeLoaderModal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with YouTubeLoaderModal::open")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool shown READ isShown CONSTANT)
    Q_PROPERTY(webvideo::YouTubePresenterControl *control READ control CONSTANT)

public:
    explicit YouTubeLoaderModal(VideoLinks links, QObject *parent = nullptr);

    // A new dialog on `layer`, which owns it; centred by the layer.
    static YouTubeLoaderModal *open(controls::PopUpLayer &layer);

    QString title() const { return QStringLiteral("Play a YouTube Video"); }
    // Never in the recorder instance, so nothing of it is recorded.
    bool isShown() const;
    YouTubePresenterControl *control() { return &m_control; }

    // Cancel, and what every close comes to.
    Q_INVOKABLE void close();

private:
    void onVideoChosen();

    YouTubePresenterControl m_control;
    QPointer<controls::PopUpLayer> m_layer;
    bool m_closed = false;
};

} // namespace webvideo
