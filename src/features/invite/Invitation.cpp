/*
 * Plain functions of their arguments check the addresses typed for an invitation and write the
 * mail address for a free account's meeting.
 */
#include "features/invite/Invitation.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace invite {

bool isEmailAddress(const QString &address)
{
    static const QRegularExpression pattern(
        u"^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
        u"(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)+$"_s);
    return address.size() <= 254 && pattern.match(address).hasMatch();
}

bool isAddressList(const QString &text)
{
    const QStringList pieces = text.split(text.contains(u',') ? u',' : u' ');
    for (const QString &piece : pieces) {
        if (!isEmailAddress(piece.trimmed()))
            return false;
    }
    return true;
}

QUrl mailtoAddress(const MailInvitation &mail)
{
    const auto encoded = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    QString code = mail.accessCode;
    // "1234" goes out as "1234%23".
    if (!code.contains(u'#'))
        code += u'#';
    const QString address = u"mailto:?Subject=Meeting%20Invitation&body=Please%20join%20my%20online%20meeting%20"
                            u"happening%20now:%0A"_s +
        encoded(mail.audiencePath) + u"%0A%0ADial%20"_s + encoded(mail.dialInNumber) + u",%20and%20enter%20"_s +
        encoded(code) + u"%0A"_s + QString(58, u'-') + u"%0A"_s + u"Free%20Web%20Conferencing%20-%20"_s +
        encoded(mail.publicSite);
    return QUrl(address, QUrl::StrictMode);
}

} // namespace invite
