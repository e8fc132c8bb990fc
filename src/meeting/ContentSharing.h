#pragma once

// The part of the stage that shows what is shared: a screen, the web video or
// slides, one at a time, screen before video before slides. It is the only
// writer of the model's contentIsBeingShared and announces every change of it
// on the bus as "onContentChange".

#include "meeting/ScreenPart.h"

#include <QMetaEnum>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace session {
class BusEvent;
}

namespace meeting {

class ContentSharing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the stage")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    // The three panels and their skins; a panel no folder provides is null.
    Q_PROPERTY(QObject *screenShare READ screenShare CONSTANT)
    Q_PROPERTY(QUrl screenShareSkin READ screenShareSkin CONSTANT)
    Q_PROPERTY(QObject *youTube READ youTube NOTIFY youTubeChanged)
    Q_PROPERTY(QUrl youTubeSkin READ youTubeSkin NOTIFY youTubeChanged)
    Q_PROPERTY(QObject *flexPaper READ flexPaper CONSTANT)
    Q_PROPERTY(QUrl flexPaperSkin READ flexPaperSkin CONSTANT)

public:
    enum class State { NothingOn, ScreenSharingOn, YouTubeOn, FlexPaperOn };
    Q_ENUM(State)

    // The makers of the panels that draw a shared screen, the web video and slides.
    struct Panels
    {
        ScreenPartMaker screenShare;
        ScreenPartMaker youTube;
        ScreenPartMaker flexPaper;
    };

    // `fadeBackground` takes the meeting screen's background out of sight (true) or back.
    explicit ContentSharing(std::function<void(bool)> fadeBackground, Panels panels = {}, QObject *parent = nullptr);
    ~ContentSharing() override;

    State state() const { return m_state; }
    QObject *screenShare() const { return m_screenShare.object.get(); }
    QUrl screenShareSkin() const { return m_screenShare.skin; }
    QObject *youTube() const { return m_youTube.object.get(); }
    QUrl youTubeSkin() const { return m_youTube.skin; }
    QObject *flexPaper() const { return m_flexPaper.object.get(); }
    QUrl flexPaperSkin() const { return m_flexPaper.skin; }

    // Subscribes on the current bus; in a live meeting evaluates once more.
    void creationComplete();
    // Re-reads the sharing slots, updates the model and announces a change.
    void checkLayout(const session::BusEvent *event = nullptr);

    static State stateFor(bool screen, bool video, bool slides);

Q_SIGNALS:
    void stateChanged();
    void youTubeChanged();

private:
    // Shows one kind of content by its order, updates the model and announces a change.
    void show(bool screen, bool video, bool slides);
    void reannounce();
    void setState(State next);

    std::function<void(bool)> m_fadeBackground;
    ScreenPartMaker m_makeYouTube;
    ScreenPart m_screenShare;
    ScreenPart m_youTube;
    ScreenPart m_flexPaper;
    bool m_showScreenSharing = false;
    bool m_showYouTube = false;
    bool m_showDocument = false;
    State m_state = State::NothingOn;
};

} // namespace meeting
