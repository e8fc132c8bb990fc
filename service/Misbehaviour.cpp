/*
 * Holds the current misbehaviour mode, converts modes to and from their names, announces changes
 * and drop requests by signal, and makes the junk bytes.
 */
#include "Misbehaviour.h"

#include "ServiceLog.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace service {

std::optional<Misbehaviour::Mode> Misbehaviour::parse(const QString &name)
{
    // Comparing with name() keeps both directions in step; a new mode must join this list and the
    // switch below.
    for (Mode mode : {Mode::Normal, Mode::Refuse, Mode::Stall, Mode::Rubbish}) {
        if (name == Misbehaviour::name(mode))
            return mode;
    }
    return std::nullopt;
}

QString Misbehaviour::name(Mode mode)
{
    switch (mode) {
    case Mode::Normal:
        return u"normal"_s;
    case Mode::Refuse:
        return u"refuse"_s;
    case Mode::Stall:
        return u"stall"_s;
    case Mode::Rubbish:
        return u"rubbish"_s;
    }
    return {};
}

void Misbehaviour::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    // Stored before the signal, so a directly connected slot that calls mode() already sees the
    // new value.
    m_mode = mode;
    qCInfo(lcService) << "misbehaviour:" << name(mode);
    Q_EMIT modeChanged(mode);
}

void Misbehaviour::dropAll()
{
    qCInfo(lcService) << "dropping every connection";
    Q_EMIT dropRequested();
}

QByteArray Misbehaviour::rubbish(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // 0xff first: no RTMP version, no XML, no AMF marker starts with it.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i == 0 ? 0xff : QRandomGenerator::global()->bounded(256));
    return bytes;
}

} // namespace service
