#pragma once

// How the dial-in panel lays out the access code and the audio PIN: one tile
// a character, with breaks (shown as empty entries) that group the digits so
// that they can be read out and typed.

#include <QString>
#include <QStringList>

namespace audio::DialInTiles {

// The access code: "#" appended when it has none; a break before "#" and
// after "*"; after the third digit always and after the sixth when the code
// has more than seven characters. Empty for an empty code.
QStringList accessCode(const QString &code);
// The PIN: a tile a character, a break before "#" and after "*".
QStringList audioPin(const QString &pin);
// The participant's PIN: the prefix, the id raised by the offset, then "#".
QString buildAudioPin(const QString &prefix, qint64 offset, double uniqueID);

} // namespace audio::DialInTiles
