#include "WelcomeScreen.h"

#include "controls/PopUpLayer.h"
#include "session/LocalSharedObjectManager.h"
#include "session/PL_ModelLocator.h"

namespace audio {

WelcomeScreen::WelcomeScreen(QObject *parent) : QObject(parent) {}

WelcomeScreen::~WelcomeScreen() = default;

void WelcomeScreen::pressContinue()
{
    if (!m_callInfo)
        m_callInfo = std::make_unique<ConferenceCallInfo>();
    m_joinCall = true;
    Q_EMIT stateChanged();
}

void WelcomeScreen::pressBack()
{
    m_joinCall = false;
    Q_EMIT stateChanged();
}

void WelcomeScreen::pressClose()
{
    if (!m_joinCall)
        return; // the first page has no close
    if (auto *local = session::PL_ModelLocator::getInstance()->localSharedObjectManager())
        local->setSessionOnlyLocalVariable(session::LocalSharedObjectManager::WELCOME_SCREEN_FINISHED.toString(), true);
    if (auto *layer = controls::PopUpLayer::main())
        layer->close(this);
}

} // namespace audio
