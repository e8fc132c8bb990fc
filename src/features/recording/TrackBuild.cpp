#include "TrackBuild.h"

#include "platform/composition/CompositeElement.h"
#include "platform/composition/GapElement.h"
#include "platform/composition/Player.h"
#include "session/PL_ModelLocator.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace recording {
namespace {

bool named(const RecordingCommand &c, QStringView name) { return c.commandName && *c.commandName == name; }

bool isTimelineCommand(const RecordingCommand &c)
{
    return named(c, u"startRecording") || named(c, u"endRecording") || named(c, u"editedBeginningPoint") ||
        named(c, u"editedEndPoint");
}

// The recording's start, end and viewer's edit points, written into the model.
// The recording's end is advanced by a second in the command itself, so that
// its last moment can be reached. Without a start or an end marker the first
// and the last command stand in.
void setTimeline(session::PL_ModelLocator &m, const RecordingScript &all, const RecordingScript &items)
{
    std::optional<double> start, beginning, end, viewerEnd;
    bool editedEnd = false;
    for (const auto &c : items) {
        if (named(*c, u"startRecording") && !beginning) {
            start = beginning = c->commandTime;
            m.setRecordingBeginningPointTime(c->commandTime);
        } else if (named(*c, u"editedBeginningPoint")) {
            beginning = c->commandTime;
            m.setEditedBeginningPoint_recording_command_offset(c->commandTime);
            m.setRecordingBeginningPointTime(c->commandTime);
        } else if (named(*c, u"editedEndPoint")) {
            viewerEnd = c->commandTime;
            editedEnd = true;
            m.setRecordingEndPointTime(c->commandTime);
        } else if (named(*c, u"endRecording")) {
            c->commandTime += 1;
            end = c->commandTime;
            if (!editedEnd) {
                viewerEnd = end;
                m.setRecordingEndPointTime(c->commandTime);
            }
        }
    }
    if (!start)
        start = all.empty() ? 0 : all.front()->commandTime;
    if (!beginning) {
        beginning = start;
        m.setRecordingBeginningPointTime(*start);
    }
    if (!end) {
        double last = *start;
        for (const auto &c : all)
            last = std::max(last, c->commandTime);
        end = last + 1;
    }
    if (!viewerEnd) {
        viewerEnd = end;
        m.setRecordingEndPointTime(*end);
    }
    const double total = std::max(0.0, *end - *start);
    m.setTotalDuration(total);
    m.setTotalScrubberDuration(m.rootVariableVO()->showAgenda() ? total : std::max(0.0, *viewerEnd - *beginning));
}

} // namespace

TrackBuild TrackBuild::timelineOnly()
{
    TrackBuild tracks;
    tracks.isTrackCommand = [](const RecordingCommand &c, int version) {
        return (version == 1 || version == 2) && isTimelineCommand(c);
    };
    tracks.build = [](int version, const RecordingScript &items, const RecordingScript &script) {
        if (version != 1 && version != 2)
            return false;
        session::PL_ModelLocator &m = *session::PL_ModelLocator::getInstance();
        setTimeline(m, script, items);
        auto track = std::make_unique<composition::SerialElement>();
        track->append(std::make_unique<composition::GapElement>(qint64(std::llround(m.totalDuration() * 1000))));
        auto root = std::make_unique<composition::ParallelElement>();
        root->append(std::move(track));
        m.setTrackPlayer(new composition::Player(m.scheduler(), std::move(root)));
        return true;
    };
    return tracks;
}

} // namespace recording
