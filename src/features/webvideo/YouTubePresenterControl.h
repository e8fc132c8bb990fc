#pragma once

// Where a presenter pastes the link of a web video: it finds the video's id
// in the link and announces it on the bus as "ON_YOUTUBE_LOAD", or says that
// the link is no valid one. What was typed is remembered on the device,
// valid or not, and shown again the next time. It stands in the video
// panel, where Close ends the shared video, and in the loader dialog.

#include "VideoLinks.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace webvideo {

class YouTubePresenterControl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the video panel and the loader dialog")
    Q_PROPERTY(QString howToCopyLabel READ howToCopyLabel CONSTANT)
    Q_PROPERTY(QString linkText READ linkText WRITE setLinkText NOTIFY linkTextChanged)
    Q_PROPERTY(bool inModal READ inModal WRITE setInModal NOTIFY inModalChanged)
    // Whether the control glides to its new place when the panel's layout moves it.
    Q_PROPERTY(bool moveAnimated READ moveAnimated NOTIFY moveAnimatedChanged)

public:
    // The local store's key of the text last typed.
    static constexpr QStringView STORE_KEY = u"YouTubeVideoID";

    YouTubePresenterControl(VideoLinks links, QObject *parent = nullptr);

    // The hint for an operating system of that name.
    static QString hintFor(const QString &operatingSystem);

    QString howToCopyLabel() const { return m_hint; }
    QString linkText() const { return m_linkText; }
    void setLinkText(const QString &text);
    bool inModal() const { return m_inModal; }
    void setInModal(bool inModal);
    bool moveAnimated() const { return m_moveAnimated; }
    void setMoveAnimated(bool animated);

    // Load: remembers the text, then announces the video or refuses the link.
    Q_INVOKABLE void load();
    Q_INVOKABLE void close();

Q_SIGNALS:
    // Close was pressed; the container decides what that means.
    void onClose();
    void linkTextChanged();
    void inModalChanged();
    void moveAnimatedChanged();

private:
    VideoLinks m_links;
    QString m_hint;
    QString m_linkText;
    bool m_inModal = false;
    bool m_moveAnimated = false;
};

} // namespace webvideo
