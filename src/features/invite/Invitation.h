#pragma once

// The rules of an invitation: which address lists the server is given, and
// the mail a free account's meeting writes in the device's mail client.

#include <QString>
#include <QUrl>

namespace invite {

// Whether `text` (already trimmed) is a list of valid addresses: split at
// commas when it holds one, otherwise at spaces; every piece, trimmed, must
// be an address, so an empty piece fails.
bool isAddressList(const QString &text);

// One address, by the usual rules: a local part, one "@", and a dotted domain.
bool isEmailAddress(const QString &address);

struct MailInvitation
{
    QString audiencePath;
    QString dialInNumber;
    QString accessCode; // "#" is appended when it holds none
    QString publicSite; // the service's public web address, closing the mail
};

// The "mailto:" address; every value is percent-encoded, so a "#" or "&" in
// it stays inside the mail's body.
QUrl mailtoAddress(const MailInvitation &mail);

} // namespace invite
