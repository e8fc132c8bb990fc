#pragma once

// The track factory of version-1 recordings, and of any script that names no
// version. Its webcam segments run from a seat's "vidConfStartPublish" to the
// seat's next "vidConfStopPublish", each stream named by the seat and the
// start's count; a start with neither sound nor picture on moves to the
// seat's first sound or picture before its stop. A stream that the media
// server does not have leaves its track, and an empty element of the
// segment's recorded length takes its place, so that the segments after it
// keep their recorded times.

#include "features/recording/tracks/ITrackFactory.h"
#include "platform/amf/Value.h"
#include "platform/composition/CompositeElement.h"
#include "platform/composition/MediaContainer.h"
#include "platform/composition/MediaFactory.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace composition {
struct MediaError;
class StreamElement;
} // namespace composition

namespace recording {

class TrackFactoryVersion1 : public ITrackFactory
{
    Q_OBJECT
public:
    static constexpr QStringView RECORDER_APPLICATION = u"pelorinRecorderFlex";
    static constexpr QStringView NO_STARTING_COMMAND = u"NO STARTING COMMAND!!";
    // Each stream has a connection of its own, all opened while the composition is built: a script
    // that names more streams than this gets gaps of their recorded lengths for the rest.
    static constexpr int kMaxStreams = 256;

    TrackFactoryVersion1();
    ~TrackFactoryVersion1() override;

    composition::MediaContainer *getRootContainer() const override;
    void createConferenceCallSerialElement(const RecordingScript &commands) override;
    std::unique_ptr<composition::SerialElement> createMainDurationElement(const RecordingScript &commands) override;
    void createScreenSharingSerialElement(const RecordingScript &commands) override;
    void processTrackArray(const RecordingScript &commands) override;
    // The webcam tracks, one a seat, added to the root composition and registered by seat.
    virtual void createVidConfSerialAndParallelElements(const RecordingScript &commands);

    // The base address of the recording's streams, and whether the media host delivers content.
    QString rtmpConnectionString() const { return m_rtmpConnectionString; }
    bool isCDN() const { return m_isCDN; }
    // Clip starts, in seconds.
    double audio_chat_startTime() const { return m_audioChatStartTime; }
    double vidConf_startTime() const { return m_vidConfStartTime; }
    composition::ParallelElement *rootParallelMediaElement() const { return m_root; }

protected:
    // A track being built: its composition, and where on the recording's timeline its segments reach.
    struct TrackBuilder
    {
        std::unique_ptr<composition::SerialElement> track;
        double reached = 0; // seconds
        TrackBuilder();
    };
    // The gap from where the track has reached up to a segment's start at `seconds`.
    void addGap(TrackBuilder &builder, double seconds);
    // A segment's stream, `recordedSeconds` long in the meeting: that is where the track then reaches, and the
    // length of the gap that takes the stream's place when the media server does not have it. None when the
    // address cannot be played: a gap of that length stands in for it at once.
    composition::StreamElement *addStream(TrackBuilder &builder, const QString &path, double clipStart, int deblocking,
                                          double recordedSeconds);
    // Adds the finished track to the root composition inside a container registered under `key`.
    void addTrack(TrackBuilder &builder, const QString &key, QSizeF size, bool fillsParent);
    // The recording's end, as its main track found it.
    double recordingEnd() const { return m_endSeconds; }
    void logNoStart(const RecordingCommand &stop) const;
    // The recorded Booleans: a flag that a record lacks is neither true nor false.
    static bool isTrue(const amf::Value &flag) { return flag.isBool() && flag.boolValue(); }
    static bool isFalse(const amf::Value &flag) { return flag.isBool() && !flag.boolValue(); }
    static QString textOf(const amf::Value &value) { return value.isMissing() ? QString() : value.toString(); }
    // A stream counter as a number, so that leading zeros drop out of the stream's name.
    static QString countOf(const amf::Value &count);
    // The session id that names the recording's folder on the media server.
    QString sessionFolder() const;

    double m_audioChatStartTime = 0.01;
    double m_vidConfStartTime = 0.01;
    // Told to every stream before it plays; version 2 plays with none.
    std::optional<quint32> m_bufferTimeMs;

private:
    // The seat's first change that turns its sound or picture on, from index `from` up to the stop of `start`.
    const RecordingCommand *findFirstAorVStartForSeat(const QString &seat, const RecordingScript &commands,
                                                      std::size_t from, const RecordingCommand &start) const;
    // The seats that get a webcam track, in the order they first appear.
    QStringList seatsWithTrack(const RecordingScript &commands) const;
    void onMediaElementError(composition::StreamElement *element, const composition::MediaError &error);
    // Takes the first proxy of `resource` out of its track; false when no proxy has that address.
    bool findAndRemoveStreamingURLResource(const composition::StreamingURLResource &resource);

    QString m_rtmpConnectionString;
    bool m_isCDN = false;
    std::unique_ptr<composition::MediaFactory> m_mediaFactory;
    QPointer<composition::ParallelElement> m_root;
    // The containers of the tracks, which the registry holds weakly.
    std::vector<std::unique_ptr<composition::MediaContainer>> m_containers;
    // The recorded length, in milliseconds, of each segment's proxy.
    std::map<const composition::Element *, qint64> m_recordedMs;
    std::unique_ptr<composition::MediaContainer> m_rootContainer;
    // Proxies taken out of their tracks.
    std::vector<std::unique_ptr<composition::Element>> m_removed;
    double m_endSeconds = 0; // the recording's end, for a segment still open there
    int m_streams = 0;
};

} // namespace recording
