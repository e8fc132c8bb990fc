/*
 * Turns short tables of timed lines into recording scripts and logs what their replay raises on
 * the message bus. A test builds a script, registers the event types it cares about, lets the
 * clock run and then compares the log with plain strings. The log, the set of registered types and
 * the pop-up layer live in the fixture and start empty on each set-up.
 */
#pragma once

// A playback-mode model on a manual clock, with the main shared object's
// in-memory store, a script built from a table, and a record of every bus
// event that the replay raises.

#include "../../session/SessionFixture.h"

#include "controls/PopUpLayer.h"
#include "features/recording/RecordingCommand.h"
#include "session/MeetingEvent.h"
#include "session/SharedObjectProxy.h"

#include <QSet>

namespace testing_support {

// One row of a script table. A blank name stands for a command without a name, and the argument is
// an empty string unless given, not null.
struct Line
{
    double time;
    QString name;
    amf::Value argument = amf::Value(QString());
    QString label = {};
};

// Keeps the table's order and doesn't sort by time, so the caller has to list the lines in the
// order the replay needs.
inline recording::RecordingScript scriptOf(const std::vector<Line> &lines)
{
    recording::RecordingScript out;
    for (const Line &l : lines)
        out.push_back(std::make_shared<recording::RecordingCommand>(
            l.time, l.name.isEmpty() ? std::nullopt : std::optional<QString>(l.name), l.argument, l.label));
    return out;
}

inline amf::Value seat(const QString &name, const QString &speaker = QString())
{
    return amf::Value::object(
        {{QStringLiteral("seat"), amf::Value(name)}, {QStringLiteral("speaker"), amf::Value(speaker)}});
}

class PlaybackTest : public SessionTest
{
protected:
    void SetUp() override
    {
        // The mode is set before anything is attached, as configuring sets up the model that the
        // store is then given to. The lists are cleared because a test may call SetUp again, and
        // types left in heard would then never be listened for on the new model.
        configure(session::PL_RootVariableVO::HostParameters{{QStringLiteral("pb"), QStringLiteral("1")}});
        controls::PopUpLayer::setMain(&layer);
        model().setPlMainSharedObject(&store);
        heard.clear();
        raised.clear();
    }
    void TearDown() override
    {
        model().setPlMainSharedObject(nullptr);
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }

    // Records the events of these types, as "name=argument".
    void hear(std::initializer_list<QStringView> types)
    {
        for (const QStringView type : types) {
            // Each type gets one listener; a second one would log its events twice.
            if (heard.contains(type.toString()))
                continue;
            heard.insert(type.toString());
            model().messageTarget()->listen(type, &listener, [this](const session::BusEvent &e) {
                // A container is logged by its seat field alone, so a publish event for seat A
                // reads as the name, an equals sign and A.
                raised.push_back(
                    e.type() + u'=' +
                    (e.eventData().isContainer() ? e.eventData()[u"seat"].toString() : e.eventData().toString()));
            });
        }
    }
    void hearScript(const recording::RecordingScript &script)
    {
        for (const auto &c : script)
            if (c->commandName)
                hear({*c->commandName});
    }
    // What the replay raised on the frames so far, then forgotten.
    std::vector<QString> takeRaised()
    {
        // Runs a frame first, so events that wait for one are in the log. The exchange empties it,
        // and the next call returns only newer events.
        scheduler.runFrame();
        return std::exchange(raised, {});
    }
    QString alertTitle() const
    {
        if (layer.rowCount() == 0)
            return {};
        // The last row is the topmost pop-up, so an alert is found only while nothing lies above
        // it.
        QObject *box = layer.index(layer.rowCount() - 1).data(controls::PopUpLayer::HostRole).value<QObject *>();
        return box->property("title").toString();
    }

    controls::PopUpLayer layer;
    session::SharedObjectProxy store{QString(), nullptr};
    QObject listener;
    QSet<QString> heard;
    std::vector<QString> raised;
};

} // namespace testing_support
