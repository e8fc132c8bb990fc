/*
 * Shows the meeting's audio mode and three switches, and passes the presenter's choices on.
 * Choices go out as a server call or as writes to the main shared object, and none of them changes
 * the dialog's own fields. The display follows from the other side: a muting-state event makes
 * showMode read the shared slot again, and the model's change signals make the switches read the
 * model again.
 */
#include "MeetingAudioMutingStates.h"

#include "controls/PopUpLayer.h"
#include "session/KissMetrics.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"
#include "session/SharedObjectProxy.h"

using namespace Qt::StringLiterals;

namespace participants {

namespace {

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

} // namespace

MeetingAudioMutingStates::MeetingAudioMutingStates(QObject *parent) : PL_ModalDialogPanel(u"Meeting Options"_s, parent)
{
    closeOnDemotion();
    // The listener below reports only later changes, so the present mode is read once here.
    showMode();
    model().messageTarget()->listen(
        session::MeetingEvent::MEETING_AUDIO_MUTING_STATE, this, [this](const auto &) { showMode(); });
    auto &m = model();
    // All three model signals lead to the one switchesChanged, so a change to one switch makes QML
    // read all three again.
    for (auto signal : {&session::PL_ModelLocator::isSessionLockedChanged,
                        &session::PL_ModelLocator::entryChimesOnChanged,
                        &session::PL_ModelLocator::presenterPrivacyOnChanged})
        QObject::connect(&m, signal, this, &MeetingAudioMutingStates::switchesChanged);
}

MeetingAudioMutingStates *MeetingAudioMutingStates::open(controls::PopUpLayer *layer)
{
    return openNew<MeetingAudioMutingStates>(layer);
}

QUrl MeetingAudioMutingStates::skin() const
{
    return QUrl(u"qrc:/Velmora/Participants/MeetingAudioMutingStatesSkin.qml"_s);
}

// Keeps two values apart: m_mode always has something to show, while m_selected moves only on a
// known mode. A slot holding 2 gives mode 2 and button 1. A missing slot counts as 0, which shows
// mode 1 but leaves the selection as it was, at first -1 for no button.
void MeetingAudioMutingStates::showMode()
{
    auto *slots = qobject_cast<session::SharedSlots *>(model().plMainSharedObject());
    const amf::Value value =
        slots ? slots->getProperty(session::MeetingEvent::MEETING_AUDIO_MUTING_STATE) : amf::Value();
    const double mode = value.isMissing() ? 0 : value.toNumber();
    // Only 2 and 3 reach the cast, so fractions, negative numbers and NaN fall back to 1 and are
    // never converted to unsigned.
    const unsigned shown = (mode == 2 || mode == 3) ? unsigned(mode) : 1;
    if (mode == 1 || mode == 2 || mode == 3) {
        const int index = int(mode) - 1;
        if (index != m_selected) {
            m_selected = index;
            Q_EMIT selectedIndexChanged();
        }
    }
    if (shown != m_mode) {
        m_mode = shown;
        Q_EMIT stateChanged();
    }
}

// m_mode holds only 1, 2 or 3, so the last branch stands for 1. description reads the same field,
// which is why both share stateChanged.
QString MeetingAudioMutingStates::state() const
{
    return m_mode == 2 ? u"QA"_s : m_mode == 3 ? u"Presentation"_s : u"Unmuted"_s;
}

QString MeetingAudioMutingStates::description() const
{
    return (m_mode == 2 ? QAModeDesc : m_mode == 3 ? ListenOnlyModeDesc : UnMuteModeDesc).toString();
}

bool MeetingAudioMutingStates::locked() const { return model().isSessionLocked(); }
bool MeetingAudioMutingStates::chimes() const { return model().entryChimesOn(); }
bool MeetingAudioMutingStates::presenterPrivacy() const { return model().presenterPrivacyOn(); }

void MeetingAudioMutingStates::chooseMode(int index)
{
    // This also guards the events array below, whose order must match the buttons.
    if (index < 0 || index > 2)
        return;
    // Buttons count from 0 and modes from 1, so button 2 asks for mode 3. The selection is left
    // alone here and moves when showMode reads the new state.
    const unsigned mode = unsigned(index) + 1;
    if (auto *calls = model().serverCalls())
        calls->call(SET_MEETING_AUDIO_STATE.toString(), nullptr, {}, {}, {amf::Value(double(mode))});
    using session::KissMetricsEvents;
    static constexpr QStringView events[] = {
        KissMetricsEvents::MUTING_UNMUTED, KissMetricsEvents::MUTING_QA, KissMetricsEvents::MUTING_PRESENTATION};
    session::KissMetrics::recordEvent(events[index]);
}

void MeetingAudioMutingStates::writeSlot(QStringView name, bool value)
{
    // If the shared object is absent or of another type, the write is dropped and the switch keeps
    // showing the model's value.
    if (auto *main = qobject_cast<session::SharedObjectProxy *>(model().plMainSharedObject()))
        main->setProperty(name.toString(), amf::Value(value));
}

void MeetingAudioMutingStates::setLocked(bool checked)
{
    writeSlot(u"session_locked", checked);
    // Only locking is recorded as an event; the other two switches record both directions.
    if (checked)
        session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_LOCK);
}

void MeetingAudioMutingStates::setChimes(bool checked)
{
    writeSlot(u"entry_chimes", checked);
    session::KissMetrics::recordEvent(checked ? session::KissMetricsEvents::CHIMES_ENABLED
                                              : session::KissMetricsEvents::CHIMES_DISABLED);
}

void MeetingAudioMutingStates::setPresenterPrivacy(bool checked)
{
    writeSlot(u"presenter_privacy", checked);
    session::KissMetrics::recordEvent(checked ? session::KissMetricsEvents::PRESENTER_PRIVACY_ENABLED
                                              : session::KissMetricsEvents::PRESENTER_PRIVACY_DISABLED);
}

void MeetingAudioMutingStates::pressClose()
{
    // Emitted before closing, because the dialog does not outlive its closing.
    Q_EMIT closeRequested();
    closeDialogBox();
}

} // namespace participants
