#pragma once

// The dialog "Play a YouTube Video": one link entry over the meeting screen.
// A video announced on the bus, by this dialog or anybody, makes the web
// video the meeting's shared content and closes it; so does any change of
// what the content area shows, Cancel, Close and the meeting's end.

#include "YouTubePresenterControl.h"
#include "session/PL_ModalDialogPanel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace controls {
class PopUpLayer;
}

namespace webvideo {

class YouTubeLoaderModal : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with YouTubeLoaderModal::open")
    Q_PROPERTY(webvideo::YouTubePresenterControl *control READ control CONSTANT)

public:
    explicit YouTubeLoaderModal(VideoLinks links, QObject *parent = nullptr);

    // A new dialog on `layer`, which owns it; centred by the layer.
    static YouTubeLoaderModal *open(controls::PopUpLayer &layer);

    YouTubePresenterControl *control() { return &m_control; }
    QUrl skin() const override;

    // Cancel, and what every close comes to.
    Q_INVOKABLE void close();

private:
    void onVideoChosen();

    YouTubePresenterControl m_control;
    bool m_closed = false;
};

} // namespace webvideo
