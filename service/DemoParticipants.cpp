#include "DemoParticipants.h"

#include "DemoSlides.h"
#include "DemoWebcam.h"

using namespace Qt::StringLiterals;

namespace service {

namespace {

// Who says what, in turn; a line whose speaker is away is passed over.
struct Line
{
    int speaker; // 1 Bruno, 2 Chiara
    const char *text;
};

constexpr Line kLines[] = {
    {1, "Hi everybody, can you see my camera?"},
    {2, "Yes, loud and clear. Good morning!"},
    {1, "Ada, could you go back a page later?"},
    {2, "The slides look sharp on my tablet."},
    {1, "I will send the notes round after the meeting."},
    {2, "Is anybody else dialled in by phone?"},
    {1, "Coffee break in ten minutes?"},
    {2, "Thanks, that was helpful."},
};

// The moods in turn: a question, agreement, disagreement, fine again.
constexpr int kMoods[] = {1, 4, 0, 5, 0};

} // namespace

DemoParticipants::DemoParticipants(device::Scheduler &scheduler, Settings settings, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_settings(std::move(settings))
{
    const auto person = [this](const QString &name, double id, bool presenter) {
        return std::make_unique<ScriptedParticipant>(
            m_scheduler,
            ScriptedParticipant::Person{name, name.toLower() + u"@demo.velmora.example"_s, id, presenter},
            m_settings.meeting);
    };
    m_ada = person(u"Ada"_s, 9001, true);
    m_bruno = person(u"Bruno"_s, 9002, false);
    m_chiara = person(u"Chiara"_s, 9003, false);
    m_slides = std::make_unique<DemoSlides>(m_scheduler, *m_ada, m_settings.web, m_settings.pageTurnMs);
    m_webcam = std::make_unique<DemoWebcam>(m_scheduler, *m_bruno);
    connect(m_ada.get(), &ScriptedParticipant::joined, this, &DemoParticipants::presenterJoined);
}

DemoParticipants::~DemoParticipants() = default;

void DemoParticipants::start()
{
    m_ada->start();
    m_bruno->start();
    m_chiara->start();
    chatLater(m_settings.chatMs / 5);
    m_scheduler.every(this, m_settings.moodMs, [this] { changeMood(); });
}

void DemoParticipants::presenterJoined()
{
    if (!m_welcomed) {
        m_welcomed = true;
        m_ada->say(u"Welcome! Make yourself at home; the slides turn on their own."_s);
    }
    // The presenter opens the chat to attendees, as a presenter does with the chat's switch,
    // unless somebody has set it already: a closed chat stays closed. Once a visit, so that
    // a refused write is not sent again at every change.
    rtmp::SharedObject *main = m_ada->mainObject();
    connect(main, &rtmp::SharedObject::sync, this, [main, tried = false]() mutable {
        if (tried || !main->isConnected())
            return;
        tried = true;
        if (main->property(u"chat_status"_s).isUndefined())
            main->setProperty(u"chat_status"_s, true);
    });
}

void DemoParticipants::chatLater(int ms)
{
    m_scheduler.after(this, ms, [this] {
        chat();
        // Not like clockwork: each pause is somewhere between two thirds and four thirds of the usual.
        const int spread = m_settings.chatMs * 2 / 3;
        const int offset = int(m_nextLine * 7919 % 101) * spread / 100;
        chatLater(m_settings.chatMs - spread / 2 + offset);
    });
}

void DemoParticipants::chat()
{
    const Line &line = kLines[m_nextLine++ % std::size(kLines)];
    ScriptedParticipant &speaker = line.speaker == 1 ? *m_bruno : *m_chiara;
    speaker.say(QString::fromUtf8(line.text));
}

void DemoParticipants::changeMood()
{
    const int mood = kMoods[m_nextMood++ % std::size(kMoods)];
    (m_nextMood % 2 ? *m_chiara : *m_bruno).setMood(mood);
}

} // namespace service
