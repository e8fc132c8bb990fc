// The attendee list's cost with the list showing: the first change set of
// 5,000 participants over that of 500 ("sync", target 12), and one
// participant's mood change among 5,000 over the same among 50, seen by a
// presenter ("change", target 5). Prints "NAME RATIO TARGET", then the raw
// values; benchmarks/attendees-sync.sh and attendees-change.sh run it.

#include "features/participants/AttendeeList.h"
#include "features/participants/SlotStore.h"
#include "features/participants/UserSlot.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ParticipantsPlugin)

using namespace Qt::StringLiterals;

namespace {

// The meeting's connection, answering the list's connect call at once.
class Connection : public QObject, public session::ServerCalls
{
    Q_OBJECT
    Q_INTERFACES(session::ServerCalls)
public:
    void call(const QString &, QObject *context, ResultHandler onResult, FaultHandler, amf::Elements) override
    {
        if (context && onResult)
            onResult(true);
    }
};

class Slots : public participants::SlotStore
{
public:
    amf::Value slot(const QString &name) const override { return m_slots.value(name); }
    void writeSlot(const QString &name, const amf::Value &value) override { m_slots.insert(name, value); }
    QHash<QString, amf::Value> m_slots;
};

amf::Value record(int id, double status)
{
    return amf::Value::object({{u"uniqueID"_s, id},
                               {u"name"_s, u"Participant %1"_s.arg(id, 5, 10, QChar(u'0'))},
                               {u"status"_s, status},
                               {u"priority"_s, 20},
                               {u"deviceType"_s, u"desktop"_s},
                               {u"hasSelectedPhone"_s, id % 2 == 0}});
}

// One list, shown in a window, with `count` participants; returns the first change set's time.
struct Bench
{
    explicit Bench(int count)
    {
        session::PL_ModelLocator::releaseAll();
        auto &model = *session::PL_ModelLocator::getInstance();
        model.setIsPresenter(true);
        model.setUniqueUserId(1);
        model.currentUser()->setUniqueID(1);
        model.setPlNetConnection(&connection);
        list = std::make_unique<participants::AttendeeList>([this](participants::AttendeeList &) { return &store; });
        list->onConnect();
        view.engine()->addImportPath(u"qrc:/"_s);
        view.setInitialProperties({{u"host"_s, QVariant::fromValue(list.get())}});
        view.setSource(QUrl(u"qrc:/Velmora/Participants/AttendeeListSkin.qml"_s));
        view.resize(320, 800);
        view.show();
        changes.push_back({{}, u"clear"_s});
        for (int id = 1; id <= count; ++id) {
            const QString name = participants::UserSlot::slotName(id);
            store.m_slots.insert(name, record(id, 0));
            changes.push_back({name, u"change"_s});
        }
    }
    double sync()
    {
        QElapsedTimer timer;
        timer.start();
        list->merge(changes);
        QCoreApplication::processEvents();
        return timer.nsecsElapsed() / 1e6;
    }
    double change(int id, double status)
    {
        const QString name = participants::UserSlot::slotName(id);
        store.m_slots.insert(name, record(id, status));
        QElapsedTimer timer;
        timer.start();
        list->merge({{name, u"change"_s}});
        QCoreApplication::processEvents();
        return timer.nsecsElapsed() / 1e6;
    }

    Connection connection;
    Slots store;
    std::unique_ptr<participants::AttendeeList> list;
    QQuickView view;
    std::vector<rtmp::SharedObject::Change> changes;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double syncMs(int count)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i)
        times.push_back(Bench(count).sync());
    return median(times);
}

double changeMs(int count)
{
    Bench bench(count);
    bench.sync();
    std::vector<double> times;
    for (int i = 0; i < 41; ++i)
        times.push_back(bench.change(count / 2, i % 2 ? 1 : 0)); // a hand raised and lowered: the row moves
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    const QString which = app.arguments().value(1);
    if (which == u"sync") {
        const double large = syncMs(5000), small = syncMs(500);
        std::printf("attendees-sync %.2f 12\n", large / small);
        std::printf("  first change set: 5000 participants %.1f ms, 500 participants %.1f ms\n", large, small);
    } else if (which == u"change") {
        const double large = changeMs(5000), small = changeMs(50);
        std::printf("attendees-change %.2f 5\n", large / small);
        std::printf("  one change: among 5000 %.3f ms, among 50 %.3f ms\n", large, small);
    } else {
        std::fprintf(stderr, "attendees: say sync or change\n");
        return 2;
    }
    session::PL_ModelLocator::releaseAll();
    return 0;
}

#include "main.moc"
