/*
 * Keeps no copy of the encoder switch: the getter reads the model, toggleEncodeH264 writes to it,
 * and the model's field signal is passed on to the skin. Whether the switch may be used is settled
 * once, from the version text given to the constructor.
 */
#include "meeting/EasterEggModal.h"

#include "session/PL_ModelLocator.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace meeting {

EasterEggModal::EasterEggModal(const QString &runtimeVersion, std::function<void()> onClosed, QObject *parent)
    : PL_ModalDialogPanel(tr("Easter Egg Settings"), parent), m_switchEnabled(versionAllowsSwitch(runtimeVersion)),
      m_onClosed(std::move(onClosed))
{
    connect(session::PL_ModelLocator::getInstance(),
            &session::PL_ModelLocator::fieldChanged,
            this,
            [this](const QString &field) {
                // The model reports its fields by name through one signal, so the others are
                // filtered out here.
                if (field == u"encodeH264")
                    Q_EMIT encodeH264Changed();
            });
}

bool EasterEggModal::versionAllowsSwitch(const QString &version)
{
    static const QRegularExpression pattern(u"11."_s);
    return pattern.match(version).hasMatch();
}

bool EasterEggModal::encodeH264() const { return session::PL_ModelLocator::getInstance()->encodeH264(); }

QUrl EasterEggModal::skin() const { return QUrl(u"qrc:/Velmora/Meeting/EasterEggModalSkin.qml"_s); }

void EasterEggModal::toggleEncodeH264()
{
    // The skin can call this directly, so the permission is checked here as well.
    if (!m_switchEnabled)
        return;
    auto *model = session::PL_ModelLocator::getInstance();
    model->setEncodeH264(!model->encodeH264());
}

void EasterEggModal::pressClose()
{
    closeDialogBox();
    if (m_onClosed)
        m_onClosed();
}

} // namespace meeting
