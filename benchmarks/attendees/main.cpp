// The attendee list's cost with the meeting screen showing, as a presenter
// with the chat open sees it: the first change set of 5,000 participants
// over that of 500 ("sync", target 12), and one participant's mood change
// among 5,000 over the same among 50 ("change", target 5). Prints "NAME
// RATIO TARGET", then the raw values; benchmarks/attendees-sync.sh and
// attendees-change.sh run it.

#include "features/chat/PL_TextChat.h"
#include "features/participants/AttendeeList.h"
#include "features/participants/SlotStore.h"
#include "features/participants/UserSlot.h"
#include "meeting/ConnectedApplication.h"
#include "meeting/ShellParts.h"
#include "platform/device/QtScheduler.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"
#include "session/SharedObjectProxy.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

// The modules are linked in statically, so each plugin must be named here for its QML types to be
// found at run time.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_MeetingPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ChatPlugin)

using namespace Qt::StringLiterals;

namespace {

// The meeting's connection, answering the list's connect call at once.
class Connection : public QObject, public session::ServerCalls
{
    Q_OBJECT
    Q_INTERFACES(session::ServerCalls)
public:
    // The handler runs inside the call itself, before call returns. Without a context or a handler
    // nothing happens, and the fault handler is never used.
    void call(const QString &, QObject *context, ResultHandler onResult, FaultHandler, amf::Elements) override
    {
        if (context && onResult)
            onResult(true);
    }
};

// A slot store in memory. A name that was never written reads as a default value, and a write
// tells nobody: the bench announces changes itself through merge.
class Slots : public participants::SlotStore
{
public:
    amf::Value slot(const QString &name) const override { return m_slots.value(name); }
    void writeSlot(const QString &name, const amf::Value &value) override { m_slots.insert(name, value); }
    QHash<QString, amf::Value> m_slots;
};

// The number is padded to five digits, so id 7 becomes "Participant 00007" and names sort as text
// in the order of their ids. Even ids have a phone selected, odd ones do not.
amf::Value record(int id, double status)
{
    return amf::Value::object({{u"uniqueID"_s, id},
                               {u"name"_s, u"Participant %1"_s.arg(id, 5, 10, QChar(u'0'))},
                               {u"status"_s, status},
                               {u"priority"_s, 20},
                               {u"deviceType"_s, u"desktop"_s},
                               {u"hasSelectedPhone"_s, id % 2 == 0}});
}

// The process's processor time in milliseconds: the work, without the waits for the next frame.
double cpuMs()
{
    // Counts all threads of the process. A reading of 2 s and 500,000,000 ns gives 2500 ms; only
    // the difference of two readings means anything here.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The meeting screen of a presenter, shown in a window, whose attendee list holds
// `count` participants once the first change set is merged.
struct Bench
{
    explicit Bench(int count)
    {
        // The model is shared by the whole process, so what an earlier bench left in it must go
        // before this one configures its own scheduler.
        session::PL_ModelLocator::releaseAll();
        session::PL_ModelLocator::configure({&scheduler, {}, {}, {}, {}});
        auto &model = *session::PL_ModelLocator::getInstance();
        model.setIsPresenter(true);
        model.setUniqueUserId(1);
        model.currentUser()->setUniqueID(1);
        model.setPlNetConnection(&connection);
        model.setPlMainSharedObject(&mainObject);

        meeting::ConnectedApplication::Parts parts = meeting::featureParts({});
        parts.attendeeList = [this](QObject *) {
            auto made =
                std::make_unique<participants::AttendeeList>([this](participants::AttendeeList &) { return &store; });
            // The part takes ownership below; this pointer only borrows the list and is valid as
            // long as the shell keeps the part.
            list = made.get();
            return meeting::ConnectedApplication::Part{std::move(made),
                                                       QUrl(u"qrc:/Velmora/Participants/AttendeeListSkin.qml"_s)};
        };
        // The chat reads its recipients from the attendee list.
        parts.chat = [this](QObject *) {
            // Uses the list pointer, so the attendee list's factory must have run before this one.
            auto chat = std::make_unique<chat::PL_TextChat>();
            chat->setAttendeeList(list->rows());
            return meeting::ConnectedApplication::Part{std::move(chat), QUrl(u"qrc:/Velmora/Chat/ChatSkin.qml"_s)};
        };
        shell = std::make_unique<meeting::ConnectedApplication>(scheduler, std::move(parts));
        // Relies on the shell having made its attendee list while it was constructed; until then
        // the pointer is null.
        list->onConnect();
        view.engine()->addImportPath(u"qrc:/"_s);
        // The skin gets its host as an initial property, which has to be set before the source is
        // loaded.
        view.setInitialProperties({{u"host"_s, QVariant::fromValue(shell.get())}});
        view.setSource(meeting::ConnectedApplication::skin());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 800);
        view.show();
        QCoreApplication::processEvents();
        // A change carries a name and a kind but no value, so the records go into the store first.
        // With the clear in front, 500 participants make 501 changes. Nothing is merged until
        // sync, which keeps this preparation out of the measured time.
        changes.push_back({{}, u"clear"_s});
        for (int id = 1; id <= count; ++id) {
            const QString name = participants::UserSlot::slotName(id);
            store.m_slots.insert(name, record(id, 0));
            changes.push_back({name, u"change"_s});
        }
    }
    ~Bench()
    {
        // The screen goes first because its host property points at the shell; resetting the shell
        // then also ends the list it holds.
        view.setSource({});
        shell.reset();
    }
    double sync()
    {
        // Covers the merge and the drawing that follows. Meant for one call per bench, as a second
        // would merge the same records again.
        const double start = cpuMs();
        list->merge(changes);
        settle();
        return cpuMs() - start;
    }
    // Until the screen has drawn what the change set brought.
    void settle()
    {
        bool drawn = false;
        const QMetaObject::Connection swapped =
            QObject::connect(&view, &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
        // Asks for a frame even if the change set altered nothing visible, so that there is a swap
        // to wait for. The wait gives up after 500 ms instead of hanging when no frame comes.
        view.update();
        QElapsedTimer waited;
        waited.start();
        while (!drawn && waited.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        // The handler writes to a local variable, so it must be gone before this method returns.
        QObject::disconnect(swapped);
    }
    double change(int id, double status)
    {
        const QString name = participants::UserSlot::slotName(id);
        // The store has to hold the new record before the merge names it. Building the record
        // stays outside the clock.
        store.m_slots.insert(name, record(id, status));
        const double start = cpuMs();
        list->merge({{name, u"change"_s}});
        settle();
        return cpuMs() - start;
    }

    // Members are destroyed in reverse order, so the scheduler, connection and store declared here
    // outlive the shell and the view that use them.
    device::QtScheduler scheduler;
    Connection connection;
    session::SharedObjectProxy mainObject{u"pelorin_presentation"_s, nullptr};
    Slots store;
    participants::AttendeeList *list = nullptr;
    std::unique_ptr<meeting::ConnectedApplication> shell;
    QQuickView view;
    std::vector<rtmp::SharedObject::Change> changes;
};

// Sorts its own copy and takes the middle: index 2 of 5 values, index 20 of 41. The values must
// not be empty; an even count would give the upper of the two middle ones.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double syncMs(int count)
{
    constexpr int kRuns = 5;
    std::vector<double> times;
    times.reserve(kRuns);
    // Each run builds a new bench, since only the first change set counts. Building it and tearing
    // it down fall outside the time sync takes.
    for (int i = 0; i < kRuns; ++i)
        times.push_back(Bench(count).sync());
    return median(times);
}

// The list scrolled to its middle, where the changing participant's row stands.
QQuickItem *scrolledList(Bench &bench)
{
    QQuickItem *list = bench.view.rootObject()->findChild<QQuickItem *>(u"plUserList"_s);
    if (list)
        list->setProperty("contentY", list->property("contentHeight").toDouble() / 2);
    // Draws the scrolled view now, so that its cost does not land in the first measured change.
    bench.settle();
    return list;
}

double changeMs(int count, bool *scrollKept)
{
    Bench bench(count);
    bench.sync();
    // The left panel slides in a while after the screen is built.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 3500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QQuickItem *list = scrolledList(bench);
    const double scrolledTo = list ? list->property("contentY").toDouble() : -1;
    // The participant is number 2500 of 5000, or 25 of 50. The status alternates 0, 1, 0 and, the
    // count being odd, ends on 0 as it began, so the scroll position is compared with the row's
    // status back at its start.
    constexpr int kChanges = 41;
    std::vector<double> times;
    times.reserve(kChanges);
    for (int i = 0; i < kChanges; ++i)
        times.push_back(bench.change(count / 2, i % 2 ? 1 : 0)); // a hand raised and lowered: the row moves
    *scrollKept = list && list->property("contentY").toDouble() == scrolledTo;
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    // Both must be set before the application and its first window exist, as Qt reads them while
    // starting up. No display or graphics card is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    const QString which = app.arguments().value(1);
    if (which == u"sync") {
        // Ten times the participants: a cost in step with their number gives a ratio near 10, just
        // under the target, while a quadratic one would near 100.
        const double large = syncMs(5000), small = syncMs(500);
        std::printf("attendees-sync %.2f 12\n", large / small);
        std::printf("  first change set: 5000 participants %.1f ms, 500 participants %.1f ms\n", large, small);
    } else if (which == u"change") {
        bool keptLarge = false, keptSmall = false;
        // A hundred times the participants: work that walks the whole list on each change would
        // push the ratio towards 100, far above the target of 5.
        const double large = changeMs(5000, &keptLarge), small = changeMs(50, &keptSmall);
        std::printf("attendees-change %.2f 5\n", large / small);
        std::printf("  one change: among 5000 %.3f ms, among 50 %.3f ms\n", large, small);
        std::printf("  the list %s its scroll position through the changes\n",
                    keptLarge && keptSmall ? "keeps" : "loses");
        // A lost scroll position fails the run whatever the ratio, after the figures are printed.
        // A missing list counts as lost too.
        if (!keptLarge || !keptSmall)
            return 1;
    } else {
        std::fprintf(stderr, "attendees: say sync or change\n");
        return 2;
    }
    session::PL_ModelLocator::releaseAll();
    return 0;
}

#include "main.moc"
