#pragma once

// A sane check of an e-mail address as a person types it: a local part, one
// "@", and a domain name of at least two labels, within the lengths that mail
// systems accept. Quoted local parts and address literals, legal but never
// typed by anyone joining a meeting, are refused.

#include <QStringView>

namespace web {

bool isValidEmailAddress(QStringView address);

} // namespace web
