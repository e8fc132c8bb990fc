/*
 * Runs a two-page dialog whose page is one flag, m_joinCall, from which the state name follows.
 * Continue and back flip the flag, set the matching title and then emit stateChanged.
 */
#include "WelcomeScreen.h"

#include "controls/PopUpLayer.h"
#include "session/LocalSharedObjectManager.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace audio {

WelcomeScreen::WelcomeScreen(QObject *parent) : PL_ModalDialogPanel(TITLE_INVITE.toString(), parent) {}

WelcomeScreen::~WelcomeScreen() = default;

WelcomeScreen *WelcomeScreen::open(controls::PopUpLayer *layer) { return openNew<WelcomeScreen>(layer); }

QString WelcomeScreen::meetingUrl() const { return session::PL_ModelLocator::getInstance()->audiencePath(); }

QUrl WelcomeScreen::skin() const { return QUrl(u"qrc:/Velmora/Audio/WelcomeScreenSkin.qml"_s); }

void WelcomeScreen::pressContinue()
{
    // Must exist before stateChanged, which also announces callInfo. It is kept on going back, so
    // a second visit shows the same object.
    if (!m_callInfo)
        m_callInfo = std::make_unique<ConferenceCallInfo>();
    m_joinCall = true;
    setTitle(TITLE_JOIN_CALL.toString());
    Q_EMIT stateChanged();
}

void WelcomeScreen::pressBack()
{
    m_joinCall = false;
    setTitle(TITLE_INVITE.toString());
    Q_EMIT stateChanged();
}

void WelcomeScreen::pressClose()
{
    if (!m_joinCall)
        return; // the first page has no close
    // Without a local store nothing is recorded, but the dialog still closes.
    if (auto *local = session::PL_ModelLocator::getInstance()->localSharedObjectManager())
        local->setSessionOnlyLocalVariable(session::LocalSharedObjectManager::WELCOME_SCREEN_FINISHED.toString(), true);
    closeDialogBox();
}

} // namespace audio
