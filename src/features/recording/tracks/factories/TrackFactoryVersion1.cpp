/*
 * Turns a recording's commands into a player over parallel tracks, each a series of gaps and
 * streams on the recording's timeline. Every track is gathered in a builder: a start command adds
 * the gap up to its time, and the matching stop, or the recording's end, adds a stream as long as
 * the segment. The finished track joins the root composition and its container is registered for
 * the views. The duration track goes first, because it settles the recording's end and the model's
 * timeline. A stream that cannot be played gives way to a gap of equal length, so later segments
 * keep their times.
 */
#include "features/recording/tracks/factories/TrackFactoryVersion1.h"

#include "features/recording/tracks/Logging.h"
#include "features/recording/tracks/PreloadingProxyElement.h"
#include "features/recording/tracks/factories/TrackTime.h"
#include "platform/composition/CompositeElement.h"
#include "platform/composition/GapElement.h"
#include "platform/composition/MediaContainer.h"
#include "platform/composition/Player.h"
#include "session/PL_ModelLocator.h"
#include "session/ScreenSharingVO.h"
#include "session/TrackUtilities.h"

using namespace Qt::StringLiterals;

namespace recording {

using composition::SerialElement;
using composition::StreamElement;
using session::TrackUtilities;

namespace {

// Copies the command into a record for the model; a missing name becomes an empty string.
amf::Value commandRecord(const RecordingCommand &command)
{
    return amf::Value::object({{u"commandName"_s, command.commandName.value_or(QString())},
                               {u"commandTime"_s, command.commandTime},
                               {u"commandNameCustom"_s, command.commandNameCustom},
                               {u"commandArguments"_s, command.commandArguments}});
}

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

// A command without a name equals no name, so it fails every test made through here.
bool is(const RecordingCommand &command, QStringView name) { return command.commandName == name; }

} // namespace

// Each builder starts with an empty track of its own, which addTrack later moves out.
TrackFactoryVersion1::TrackBuilder::TrackBuilder() : track(std::make_unique<SerialElement>()) {}

TrackFactoryVersion1::TrackFactoryVersion1()
{
    const session::PL_RootVariableVO &launch = *model().rootVariableVO();
    const QString host = launch.srv();
    // On such a host the address is the host followed directly by the event key; on others the
    // recorder application stands between them. The same flag is handed to each stream resource,
    // so address and flag have to stay in step.
    m_isCDN = host.contains(u"streams.") || host.contains(u"streams2.");
    const QString application = m_isCDN ? QString() : RECORDER_APPLICATION + u"/"_s;
    m_rtmpConnectionString = u"rtmp://"_s + host + u"/"_s + application + launch.eventKey();
    m_mediaFactory = std::make_unique<composition::MediaFactory>(model().scheduler());
}

TrackFactoryVersion1::~TrackFactoryVersion1() = default;

composition::MediaContainer *TrackFactoryVersion1::getRootContainer() const { return m_rootContainer.get(); }

QString TrackFactoryVersion1::sessionFolder() const { return model().rootVariableVO()->presentationSessionId(); }

QString TrackFactoryVersion1::countOf(const amf::Value &count) { return amf::numberToString(count.toNumber()); }

void TrackFactoryVersion1::logNoStart(const RecordingCommand &stop) const
{
    // metaObject() is virtual, so a subclass with its own Q_OBJECT logs under its own class name.
    qCDebug(lcTracks) << metaObject()->className() << NO_STARTING_COMMAND << stop.commandName.value_or(QString())
                      << stop.commandTime;
}

void TrackFactoryVersion1::processTrackArray(const RecordingScript &commands)
{
    m_mediaFactory = std::make_unique<composition::MediaFactory>(model().scheduler());
    auto root = std::make_unique<composition::ParallelElement>();
    // The player takes over the root composition, and this plain pointer is how the tracks are
    // added to it afterwards.
    m_root = root.get();
    auto player = std::make_unique<composition::Player>(model().scheduler(), std::move(root));
    player->setAutoPlay(false);
    if (m_bufferTimeMs)
        player->setBufferTime(*m_bufferTimeMs);
    model().setTrackPlayer(player.release()); // the model owns it from here
    // This must come before the other tracks: it advances the time of endRecording and fixes the
    // end at which segments without a stop are closed.
    m_root->append(createMainDurationElement(commands));
    createConferenceCallSerialElement(commands);
    createScreenSharingSerialElement(commands);
    createVidConfSerialAndParallelElements(commands);
    m_rootContainer = std::make_unique<composition::MediaContainer>(m_root, QSizeF(320, 240), true);
    qCDebug(lcTracks) << metaObject()->className() << "built" << m_root->children().size() << "tracks";
}

// Works out two spans: the whole recording, from startRecording to endRecording, and the viewer's
// part, which edited points may narrow. It changes the script itself, adding one second to
// endRecording, so a second run over the same commands would add another. With a start at 0,
// edited points at 10 and 50 and an end at 59, the recording runs 60 seconds and the viewer's part
// 40.
std::unique_ptr<SerialElement> TrackFactoryVersion1::createMainDurationElement(const RecordingScript &commands)
{
    session::PL_ModelLocator &m = model();
    const RecordingCommand *start = nullptr;
    const RecordingCommand *end = nullptr;
    bool beginningSet = false;
    bool editedEndSeen = false;
    for (const auto &command : commands) {
        if (is(*command, u"startRecording")) {
            // Once a beginning is set, a later startRecording changes nothing.
            if (beginningSet)
                continue;
            beginningSet = true;
            start = command.get();
            m.setRecordingBeginningPointTime(command->commandTime);
        } else if (is(*command, u"editedBeginningPoint")) {
            // An edited beginning moves where the viewer starts but leaves the start used for the
            // total length alone.
            beginningSet = true;
            m.setHas_editedBeginningPoint_recording_command(commandRecord(*command));
            m.setEditedBeginningPoint_recording_command_offset(command->commandTime);
            m.setRecordingBeginningPointTime(command->commandTime);
        } else if (is(*command, u"editedEndPoint")) {
            editedEndSeen = true;
            m.setHas_editedEndPoint_recording_command(commandRecord(*command));
            m.setRecordingEndPointTime(command->commandTime);
        } else if (is(*command, u"endRecording")) {
            // The script that the replay and the bar read carries the advanced time.
            command->commandTime += 1;
            end = command.get();
            // The edited end wins in either order: seen earlier, it blocks this line; seen later,
            // it overwrites the value set here.
            if (!editedEndSeen)
                m.setRecordingEndPointTime(command->commandTime);
        }
    }
    // Without its markers the recording runs from its first command to its last.
    const double first = commands.empty() ? 0 : commands.front()->commandTime;
    const double last = commands.empty() ? 0 : commands.back()->commandTime;
    const double startTime = start ? start->commandTime : first;
    const double endTime = end ? end->commandTime : last;
    if (!start) {
        qCDebug(lcTracks) << metaObject()->className() << "no start of the recording; its first command stands in";
        if (!beginningSet)
            m.setRecordingBeginningPointTime(startTime);
    }
    if (!end) {
        qCDebug(lcTracks) << metaObject()->className() << "no end of the recording; its last command stands in";
        if (!editedEndSeen)
            m.setRecordingEndPointTime(endTime);
    }
    const qint64 totalMs = trackTime::lengthMs(startTime, endTime);
    m_endSeconds = endTime;
    m.setTotalDuration(double(totalMs) / 1000);
    const double viewerMs = double(trackTime::lengthMs(m.recordingBeginningPointTime(), m.recordingEndPointTime()));
    // With the agenda shown the bar spans the whole recording, otherwise only the viewer's part:
    // 60 or 40 seconds in the example above.
    m.setTotalScrubberDuration(m.rootVariableVO()->showAgenda() ? m.totalDuration() : viewerMs / 1000);
    auto track = std::make_unique<SerialElement>();
    // One gap over the full length gives the composition the recording's length even when no
    // stream reaches its end.
    track->append(std::make_unique<composition::GapElement>(totalMs));
    return track;
}

// Fills the track from where it now ends up to the given time. If the track has reached 5 seconds
// and the next segment starts at 12, a gap of 7000 ms is added.
void TrackFactoryVersion1::addGap(TrackBuilder &builder, double seconds)
{
    // A start timed before the end of the segment before it counts as following it directly.
    if (const qint64 ms = trackTime::lengthMs(builder.reached, seconds); ms > 0) {
        builder.track->append(std::make_unique<composition::GapElement>(ms));
        // Grows by the whole milliseconds just appended instead of jumping to the requested time,
        // so that it stays equal to the sum of the lengths on the track and rounding does not pile
        // up.
        builder.reached += double(ms) / 1000;
    }
}

// Appends one segment and returns its stream, or null when a gap had to stand in. The returned
// pointer is not the caller's to delete: the proxy on the track owns the stream.
StreamElement *TrackFactoryVersion1::addStream(TrackBuilder &builder, const QString &path, double clipStart,
                                               int deblocking, double recordedSeconds)
{
    const qint64 recordedMs = trackTime::gapMs(recordedSeconds);
    // Advanced before the stream is tried, since the segment takes up the same time whether it
    // becomes a stream or a gap.
    builder.reached += double(recordedMs) / 1000;
    composition::StreamingURLResource resource;
    resource.url = m_rtmpConnectionString + u"/"_s + path;
    resource.clipStartMs = trackTime::gapMs(clipStart);
    // It plays for as long as the segment took, so that a file a little longer or shorter than that (each
    // loses its clip start) moves nothing after it on the track.
    if (recordedMs > 0)
        resource.durationMs = recordedMs;
    resource.urlIncludesFMSApplicationInstance = !m_isCDN;
    // Holds only for the first stream over the limit, because the count moves past it just below;
    // the warning is therefore given once.
    if (m_streams == kMaxStreams)
        qCWarning(lcTracks) << metaObject()->className() << "the recording names more than" << kMaxStreams
                            << "streams; the rest stay silent";
    // Every request is counted, even one for which no element can be made, and over the limit the
    // media factory is not asked at all.
    std::unique_ptr<StreamElement> stream =
        ++m_streams > kMaxStreams ? nullptr : m_mediaFactory->createMediaElement(resource);
    if (!stream) {
        qCDebug(lcTracks) << metaObject()->className() << "cannot play" << resource.url << "- its time stays empty";
        builder.track->append(std::make_unique<composition::GapElement>(recordedMs));
        return nullptr;
    }
    StreamElement *element = stream.get();
    element->setSmoothing(true);
    element->setDeblocking(deblocking);
    if (m_bufferTimeMs)
        element->setBufferTime(*m_bufferTimeMs);
    // Settings and error handler are in place before the proxy is made, because making the proxy
    // can already start the loading.
    connect(element, &StreamElement::mediaError, this, [this, element](const composition::MediaError &error) {
        onMediaElementError(element, error);
    });
    auto proxy = std::make_unique<PreloadingProxyElement>(std::move(stream), model().scheduler());
    // Noted while the pointer is still held here; if the stream fails later, its gap is given this
    // length.
    m_recordedMs[proxy.get()] = recordedMs;
    builder.track->append(std::move(proxy));
    return element;
}

// Finishes a builder, which must not be used afterwards because its track has moved into the root
// composition. An empty track is added and registered too, so the key has a container even when
// the recording has no such media.
void TrackFactoryVersion1::addTrack(TrackBuilder &builder, const QString &key, QSizeF size, bool fillsParent)
{
    SerialElement *track = builder.track.get();
    m_root->append(std::move(builder.track));
    m_containers.push_back(std::make_unique<composition::MediaContainer>(track, size, fillsParent));
    TrackUtilities::mediaElementsArray().insert(key, m_containers.back().get());
}

// Lays out the call audio. A start or resume while a segment is open is ignored, so a start at 10,
// a resume at 15 and a stop at 30 give a gap of 10 seconds and one segment of 20.
void TrackFactoryVersion1::createConferenceCallSerialElement(const RecordingScript &commands)
{
    TrackBuilder builder;
    const RecordingCommand *open = nullptr;
    const auto addSegment = [&](double until) {
        const QString path = sessionFolder() + u"/"_s + TrackUtilities::AUDIO_CHAT;
        // The length is measured from the opening command, so this has to run before the segment
        // is marked closed.
        if (StreamElement *stream = addStream(builder, path, m_audioChatStartTime, 0, until - open->commandTime))
            TrackUtilities::mediaElementsArray().insert(TrackUtilities::AUDIO_CHAT.toString(), stream);
        open = nullptr;
    };
    for (const auto &command : commands) {
        if (is(*command, u"startPremiereCallRecording") || is(*command, u"resumePremiereCallRecording")) {
            if (open)
                continue;
            open = command.get();
            addGap(builder, command->commandTime);
        } else if (is(*command, u"stopPremiereCallRecording")) {
            if (!open) {
                logNoStart(*command);
                continue;
            }
            addSegment(command->commandTime);
        }
    }
    // A call that was never stopped lasts until the recording ends.
    if (open)
        addSegment(recordingEnd());
    addTrack(builder, TrackUtilities::CONFERENCE_CALL.toString(), QSizeF(1, 1), false);
}

// Lays out the shared screen. Unlike the call audio, a new start replaces an open one: starts at
// 10 and 15 and a stop at 30 leave 15 seconds of gap, then one segment of 15 seconds.
void TrackFactoryVersion1::createScreenSharingSerialElement(const RecordingScript &commands)
{
    TrackBuilder builder;
    const RecordingCommand *open = nullptr;
    const auto addShare = [&](double until) {
        session::ScreenSharingVO record;
        record.loadFromRecordingCommandArguments(open->commandArguments);
        const QString name = session::determineStreamNameFromScreenSharingVO(record);
        // The "mp4:" prefix has to stand before the folder, so it is taken off and put back in
        // front: "mp4:a.mp4" in folder S becomes "mp4:S/a.mp4", while a plain "a" becomes "S/a".
        // The registry keeps the name as it was recorded.
        const QString bare = name.startsWith(u"mp4:") ? name.mid(4) : name;
        const QString path = bare.contains(u"mp4") ? QString(u"mp4:"_s + sessionFolder() + u"/"_s + bare)
                                                   : QString(sessionFolder() + u"/"_s + name);
        if (StreamElement *stream = addStream(builder, path, 0, 0, until - open->commandTime))
            TrackUtilities::mediaElementsArray().insert(name, stream);
        open = nullptr;
    };
    for (const auto &command : commands) {
        if (is(*command, u"client_PLScreenShare_Start")) {
            open = command.get(); // a share still open gets no stream
            addGap(builder, command->commandTime);
        } else if (is(*command, u"client_PLScreenShare_Stop")) {
            if (!open) {
                logNoStart(*command);
                continue;
            }
            addShare(command->commandTime);
        }
    }
    if (open)
        addShare(recordingEnd());
    addTrack(builder, TrackUtilities::SCREEN_SHARING.toString(), QSizeF(1, 1), true);
}

// Lists each seat once, in the order of its first start that has sound or picture at once or gains
// one before its stop. A seat that never shows either gets no track.
QStringList TrackFactoryVersion1::seatsWithTrack(const RecordingScript &commands) const
{
    QStringList seats;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const RecordingCommand &command = *commands[i];
        if (!is(command, u"vidConfStartPublish"))
            continue;
        const amf::Value &record = command.commandArguments;
        const QString seat = textOf(record[u"seat"]);
        if (seats.contains(seat))
            continue;
        if (isTrue(record[u"a"]) || isTrue(record[u"v"]) || findFirstAorVStartForSeat(seat, commands, i, command))
            seats.append(seat);
    }
    return seats;
}

void TrackFactoryVersion1::createVidConfSerialAndParallelElements(const RecordingScript &commands)
{
    // The list is complete before the loop body runs, so the changes made to the commands below do
    // not affect which seats are chosen.
    for (const QString &seat : seatsWithTrack(commands)) {
        TrackBuilder builder;
        RecordingCommand *open = nullptr;
        const auto addSegment = [&](double until) {
            // Each publish has its own stream: seat "x" with count 3 in folder S is read from
            // "S/x.3".
            const QString path = sessionFolder() + u"/"_s + seat + u"."_s + countOf(open->commandArguments[u"count"]);
            addStream(builder, path, m_vidConfStartTime, 2, until - open->commandTime);
            open = nullptr;
        };
        for (std::size_t i = 0; i < commands.size(); ++i) {
            RecordingCommand &command = *commands[i];
            if (textOf(command.commandArguments[u"seat"]) != seat)
                continue;
            if (is(command, u"vidConfStartPublish")) {
                // A start while another is open takes its place; the earlier one gets no stream
                // and the next gap covers its time.
                open = &command;
                amf::Value &record = command.commandArguments;
                if (isFalse(record[u"a"]) && isFalse(record[u"v"])) {
                    // Moved, in the script itself, to when the seat was first seen or heard.
                    if (const RecordingCommand *change = findFirstAorVStartForSeat(seat, commands, i, command)) {
                        command.commandTime = change->commandTime;
                        if (isTrue(change->commandArguments[u"v"]))
                            record.set(u"v"_s, true);
                        if (isTrue(change->commandArguments[u"a"]))
                            record.set(u"a"_s, true);
                    }
                }
                if (isTrue(record[u"a"]) || isTrue(record[u"v"]))
                    addGap(builder, command.commandTime);
                else
                    open = nullptr;
            } else if (is(command, u"vidConfStopPublish")) {
                if (!open) {
                    logNoStart(command);
                    continue;
                }
                addSegment(command.commandTime);
            }
        }
        if (open)
            addSegment(recordingEnd());
        addTrack(builder, seat, QSizeF(320, 240), true);
    }
}

// Finds the first command, from the given index on, that turns on sound or picture for the seat
// within the same publish. The search ends with null at the stop that carries the start's count; a
// stop with another count belongs to another publish and is passed over. The result points into
// the script.
const RecordingCommand *TrackFactoryVersion1::findFirstAorVStartForSeat(const QString &seat,
                                                                        const RecordingScript &commands,
                                                                        std::size_t from,
                                                                        const RecordingCommand &start) const
{
    const QString count = textOf(start.commandArguments[u"count"]);
    for (std::size_t i = from; i < commands.size(); ++i) {
        const RecordingCommand &command = *commands[i];
        const amf::Value &record = command.commandArguments;
        if (textOf(record[u"seat"]) != seat)
            continue;
        if (is(command, u"FCAVPresence.SOVideoPlaying") && isTrue(record[u"v"]))
            return &command;
        if (is(command, u"FCAVPresence.SOAudioPlaying") && isTrue(record[u"a"]))
            return &command;
        if (is(command, u"vidConfStopPublish") && textOf(record[u"count"]) == count)
            return nullptr;
    }
    return nullptr;
}

// Takes a failed stream out of the composition, except when its connection was lost.
void TrackFactoryVersion1::onMediaElementError(StreamElement *element, const composition::MediaError &error)
{
    qCDebug(lcTracks) << metaObject()->className() << "media error" << error.name() << error.message << error.detail;
    // A stream lost while it plays keeps its place: the rest of its time passes silently.
    if (error.errorID == composition::MediaError::ConnectionLost)
        return;
    if (!findAndRemoveStreamingURLResource(element->resource()))
        qCDebug(lcTracks) << metaObject()->className() << "no proxy plays" << element->resource().url;
    // Cleared last, because the search above needs the address. A further error from this element
    // then carries an empty resource and finds nothing to replace.
    element->setResource({});
}

bool TrackFactoryVersion1::findAndRemoveStreamingURLResource(const composition::StreamingURLResource &resource)
{
    // There is no composition to search before processTrackArray has run.
    if (!m_root || resource.isEmpty())
        return false;
    for (const auto &child : m_root->children()) {
        auto *track = qobject_cast<SerialElement *>(child.get());
        if (!track)
            continue;
        for (std::size_t i = 0; i < track->children().size(); ++i) {
            // Gaps are no proxies, so the cast gives null and they are passed over.
            auto *proxy = qobject_cast<AsynchLoadingProxyElement *>(track->children()[i].get());
            const composition::StreamingURLResource *own = proxy ? proxy->resource() : nullptr;
            if (!own || own->url != resource.url)
                continue;
            // An empty element of the segment's recorded length keeps the segments after it at their times.
            const auto recorded = m_recordedMs.find(proxy);
            // Read before the entry is erased, which would invalidate the iterator.
            const qint64 ms = recorded == m_recordedMs.end() ? 0 : recorded->second;
            m_recordedMs.erase(proxy);
            std::unique_ptr<composition::Element> removed =
                track->replace(i, std::make_unique<composition::GapElement>(ms));
            // Kept, inert: the registry still names its stream, and it may still be telling of its error.
            m_removed.push_back(std::move(removed));
            return true;
        }
    }
    return false;
}

} // namespace recording
