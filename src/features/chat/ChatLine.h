#pragma once

// Turns one chat message, as its sender typed it, into the rich text of its
// line: every character shows as typed, and web addresses become links. The
// addresses are found in the typed text and each piece is escaped afterwards,
// so an ampersand inside an address stays part of it.

#include <QList>
#include <QString>

namespace chat {

// One web address found in a text.
struct TextLink
{
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const TextLink &, const TextLink &) = default;
};

// The text as the content of one XML text node (&, < and > as entities),
// without leading and trailing white space.
QString htmlEscape(const QString &text);

// The addresses in `text`, left to right, without overlaps; linear in the
// text's length.
QList<TextLink> findLinks(QStringView text);

// Where a found address leads: addresses without a scheme get "http://".
QString linkTarget(QStringView link);

// The line's markup: the trimmed text, escaped, with its addresses as anchors.
QString messageMarkup(const QString &message);

} // namespace chat
