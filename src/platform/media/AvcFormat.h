#pragma once

// H.264 as FLV carries it: the encoder speaks Annex B (start codes), a video
// tag wants the decoder configuration record once and then NAL units with
// four-byte lengths.

#include <QByteArray>

namespace media {

// NAL units of an Annex B stream, each behind its four-byte length.
QByteArray avcLengthPrefixed(const QByteArray &annexB);
// The decoder configuration record from the Annex B parameter sets (SPS and
// PPS); empty when either is missing.
QByteArray avcDecoderConfiguration(const QByteArray &annexB);

} // namespace media
