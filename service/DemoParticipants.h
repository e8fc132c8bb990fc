#pragma once

// The demo meeting's scripted participants, so that one person who joins it
// sees a living meeting: Ada presents the tour's slides, Bruno shows his
// webcam, and Bruno and Chiara chat now and then and change their moods.
// Each is a real client of the media server; they leave with the service.

#include "ScriptedParticipant.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace service {

class DemoSlides;
class DemoWebcam;

class DemoParticipants : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        QUrl meeting; // rtmp://127.0.0.1:port/application of the demo meeting
        QUrl web;     // the plain HTTP address of the service
        int pageTurnMs = 20'000;
        int chatMs = 25'000; // between two lines, give or take a third
        int moodMs = 45'000;
    };

    DemoParticipants(device::Scheduler &scheduler, Settings settings, QObject *parent = nullptr);
    ~DemoParticipants() override;

    void start();

private:
    void presenterJoined();
    void chatLater(int ms);
    void chat();
    void changeMood();

    device::Scheduler &m_scheduler;
    Settings m_settings;
    std::unique_ptr<ScriptedParticipant> m_ada;
    std::unique_ptr<ScriptedParticipant> m_bruno;
    std::unique_ptr<ScriptedParticipant> m_chiara;
    std::unique_ptr<DemoSlides> m_slides;
    std::unique_ptr<DemoWebcam> m_webcam;
    size_t m_nextLine = 0;
    size_t m_nextMood = 0;
    bool m_welcomed = false;
};

} // namespace service
