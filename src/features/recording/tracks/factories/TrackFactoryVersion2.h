#pragma once

// The track factory of version-2 recordings. It builds what the version-1
// factory builds, but takes each webcam segment from the stream records
// "startRecordingStream" and "stopRecordingStream", which give the segment's
// length and the codec prefix its stream was stored under. On the recorder
// host its streams play from their start, and it asks for no buffer.

#include "features/recording/tracks/factories/TrackFactoryVersion1.h"

namespace recording {

class TrackFactoryVersion2 : public TrackFactoryVersion1
{
    Q_OBJECT
public:
    TrackFactoryVersion2();

    void createVidConfSerialAndParallelElements(const RecordingScript &commands) override;
};

} // namespace recording
