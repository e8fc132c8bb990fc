// Puts one attendee in a lively meeting, a presenter's webcam, slides, chat
// and a running poll, lets the service drop every connection fifty times and
// prints the attendee's resident memory after 5 and after 50 drops, its
// threads and open files at both, and whether each feature still works after
// the last. After each drop the presenter puts the webcam on the air again and
// says a line, which the attendee reads. The meeting is one of its own: in the
// demo meeting the scripted participants' webcam, slides and chat would pass
// every check on the attendee's screen even when the presenter's did not come
// back. The line it prints: "KIB5 KIB50 THREADS5 THREADS50 FDS5 FDS50 WORKING".

#include "Panels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

struct Footprint
{
    qint64 residentKib = 0;
    qsizetype threads = 0;
    qsizetype files = 0;
};

// The names of the process's threads, for telling which one is left over.
QStringList threadNames(qint64 pid)
{
    QStringList names;
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + u"/comm"_s));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll().trimmed());
    }
    names.sort();
    return names;
}

Footprint footprint(qint64 pid)
{
    Footprint f;
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                f.residentKib = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    f.threads = QDir(u"/proc/%1/task"_s.arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    f.files = QDir(u"/proc/%1/fd"_s.arg(pid)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
    return f;
}

// A thread or a file that is left over stays; one that is only passing does
// not. Qt's shared pool of worker threads, which grows to meet a burst of
// work, lets a thread go after 30 idle seconds: the fewest of the looks, once
// a second for 40 seconds, count.
Footprint settledFootprint(qint64 pid)
{
    Footprint settled = footprint(pid);
    for (int look = 0; look < 40; ++look) {
        QTest::qWait(1000);
        const Footprint now = footprint(pid);
        settled.threads = std::min(settled.threads, now.threads);
        settled.files = std::min(settled.files, now.files);
    }
    return settled;
}

void say(const QString &what) { QTextStream(stderr) << what << Qt::endl; }

// The presenter's webcam on the air again after a drop, by touch. The privacy
// panel asked the first time; its answer is remembered.
bool backOnAir(ClientProcess &client)
{
    return client.tap(u"btnWebcam"_s) && client.tap(u"connectionTypeMedium"_s) &&
        client.waitForProperty(u"btnStartBroadcasting"_s, u"text"_s, u"I'm ready! Broadcast my webcam!"_s) &&
        client.tap(u"btnStartBroadcasting"_s) && client.waitForVisible(u"webcamTile"_s, kJoinMs);
}

// Uploads the one document of the folder the presenter started in and opens it.
bool showSlides(ClientProcess &client)
{
    return client.waitForProperty(u"subNavigation"_s, u"y"_s, 0) && client.tap(u"btnFlexPaper"_s) &&
        client.waitForVisible(u"documentLoaderModal"_s) && client.tap(u"btnUpload"_s) &&
        client.waitForVisible(u"fileDialogDelegate0"_s) && client.tap(u"fileDialogDelegate0"_s) &&
        client.tapText(u"Open"_s) && client.waitForVisible(u"documentRow0"_s, kJoinMs) &&
        client.waitForProperty(u"documentRow0"_s, u"rowState"_s, 0, 120'000) && client.tap(u"documentRow0"_s) &&
        client.tap(u"btnOpenSelectedFile"_s) && client.waitForVisible(u"slideView"_s, kJoinMs);
}

// Writes a poll of two answers and begins the voting. Says where it stopped, if it did.
bool runPoll(ClientProcess &client)
{
    const std::pair<const char *, std::function<bool()>> steps[] = {
        {"the poll window opens",
         [&] {
             // The share menu slides down from under the bar; its buttons count as shown while tucked away.
             const auto menuOpen = [&] { return client.property(u"subNavigation"_s, u"y"_s).toDouble() == 0; };
             if (!client.waitForVisible(u"btnShare"_s) || (!menuOpen() && !client.tap(u"btnShare"_s)))
                 return false;
             return waitUntil(menuOpen, kShowMs) && client.tap(u"btnPolls"_s) &&
                 client.waitForVisible(u"pollComponent"_s);
         }},
        {"the poll is written",
         [&] {
             return client.tap(u"btnAddPoll"_s) && client.waitForVisible(u"txtNewQuestion"_s) &&
                 client.type(u"txtNewQuestion"_s, u"Still here?"_s) && client.type(u"txtNewAnswer1"_s, u"Yes"_s) &&
                 client.type(u"txtNewAnswer2"_s, u"No"_s) && client.tap(u"btnSaveNewPoll"_s) &&
                 client.waitForVisible(u"listPolls"_s);
         }},
        {"the voting begins",
         [&] {
             return client.tap(u"pollRow0"_s) &&
                 waitUntil([&] { return client.property(u"btnBeginVoting"_s, u"enabled"_s).toBool(); }, kShowMs) &&
                 client.tap(u"btnBeginVoting"_s) && client.waitForVisible(u"votingContainer"_s);
         }},
    };
    for (const auto &[step, run] : steps) {
        if (!run()) {
            QStringList shown;
            for (const QString &name : {u"btnShare"_s,
                                        u"btnPolls"_s,
                                        u"pollComponent"_s,
                                        u"documentLoaderModal"_s,
                                        u"subNavigation"_s,
                                        u"btnFlexPaper"_s})
                shown << name + u"="_s + (client.isVisible(name) ? u"shown"_s : u"hidden"_s);
            client.screenshot(u"reconnect-memory-poll"_s);
            say(u"the poll stopped before "_s + QLatin1String(step) + u": "_s + shown.join(u' '));
            return false;
        }
    }
    return true;
}

// The attendee chooses the first answer of the running poll and sends the vote; Submit then goes.
bool vote(ClientProcess &client)
{
    return client.waitForVisible(u"votingContainer"_s, kJoinMs) && client.waitForVisible(u"btnSubmit"_s) &&
        client.tap(u"Answer1"_s) &&
        waitUntil([&] { return client.property(u"btnSubmit"_s, u"enabled"_s).toBool(); }, kShowMs) &&
        client.tap(u"btnSubmit"_s) && client.waitForVisible(u"btnSubmit"_s, kShowMs, false);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kFirst = 5;
    constexpr int kLast = 50;

    QTemporaryDir documents;
    const QString document = documents.filePath(u"Review.pdf"_s);
    if (!QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review.pdf"), document))
        return 1;
    Meeting meeting(talkMeeting());
    if (!meeting.started()) {
        say(meeting.service().error());
        return 1;
    }
    // The presenter's file picker opens in the folder the client starts in.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(documents.path());
    auto pia = meeting.join(u"talk"_s, u"Pia"_s, {u"--param"_s, u"p=1"_s, u"--camera"_s, u"test-picture"_s});
    QDir::setCurrent(previous);
    auto ana = joinAs(meeting, u"Ana"_s, false);
    const std::pair<const char *, std::function<bool()>> steps[] = {
        {"both join", [&] { return inMeeting(*pia) && inMeeting(*ana); }},
        {"the webcam goes on the air", [&] { return Meeting::goOnAir(*pia).empty(); }},
        {"the slides show", [&] { return showSlides(*pia); }},
        {"the poll runs", [&] { return runPoll(*pia); }},
        {"the chat opens", [&] { return openChat(*pia) && chooseRecipient(*pia, u"Send to Everyone"_s); }},
        {"a line goes through", [&] { return testing_support::say(*pia, u"hello"_s) && waitForChatLines(*ana, 1); }},
        {"the attendee sees it all",
         [&] {
             return ana->waitForVisible(u"webcamTile"_s, kJoinMs) && ana->waitForVisible(u"slideView"_s, kJoinMs) &&
                 ana->waitForVisible(u"votingContainer"_s, kJoinMs);
         }},
    };
    for (const auto &[step, run] : steps) {
        if (!run()) {
            say(u"the meeting did not come together: not so that "_s + QLatin1String(step) + u"\n"_s +
                QString::fromUtf8(pia->log().right(3000)));
            return 1;
        }
    }

    const qint64 pid = ana->process().processId();
    Footprint first, last;
    QStringList firstThreads, lastThreads;
    for (int drop = 1; drop <= kLast; ++drop) {
        if (!meeting.service().control(u"drop"_s) || !waitForRebuiltScreen(*ana, drop + 1) ||
            !waitForRebuiltScreen(*pia, drop + 1)) {
            say(u"drop %1: the client did not come back\n"_s.arg(drop) + QString::fromUtf8(ana->log().right(4000)));
            return 1;
        }
        // A lost connection takes one's own camera off the air; the presenter goes on again.
        if (!backOnAir(*pia) || !ana->waitForVisible(u"webcamTile"_s, kJoinMs)) {
            say(u"drop %1: the webcam did not come back\n"_s.arg(drop) + QString::fromUtf8(pia->log().right(4000)));
            return 1;
        }
        // The chat history came back, and a new line goes through.
        const bool history = waitForChatLines(*ana, drop);
        // The rebuilt screen's left panel, with the chat in it, slides in a moment after the screen.
        const bool said = history && pia->waitForVisible(u"chatScreen"_s, kJoinMs) &&
            testing_support::say(*pia, u"line %1"_s.arg(drop));
        if (!said || !waitForChatLines(*ana, drop + 1)) {
            say(u"drop %1: the chat did not come back (history %2, said %3, lines %4 and %5)\n"_s.arg(drop)
                    .arg(history)
                    .arg(said)
                    .arg(chatLines(*ana))
                    .arg(chatLines(*pia)) +
                QString::fromUtf8(pia->log().right(3000)));
            return 1;
        }
        const Footprint now = footprint(pid);
        say(u"drop %1: %2 KiB resident, %3 threads, %4 files"_s.arg(drop)
                .arg(now.residentKib)
                .arg(now.threads)
                .arg(now.files));
        if (drop == kFirst || drop == kLast) {
            (drop == kFirst ? first : last) = settledFootprint(pid);
            (drop == kFirst ? firstThreads : lastThreads) = threadNames(pid);
        }
    }

    if (last.threads != first.threads) {
        QStringList gained = lastThreads, lost = firstThreads;
        for (const QString &name : firstThreads)
            gained.removeOne(name);
        for (const QString &name : lastThreads)
            lost.removeOne(name);
        say(u"threads gained: "_s + gained.join(u", "_s) + u"; lost: "_s + lost.join(u", "_s));
    }

    // Every feature works after the last drop.
    QStringList broken;
    if (!ana->waitForVisible(u"webcamTile"_s, kJoinMs))
        broken << u"webcams"_s;
    if (!ana->waitForVisible(u"slideView"_s, kJoinMs))
        broken << u"slides"_s;
    if (!vote(*ana))
        broken << u"poll"_s;
    if (!ana->waitForVisible(u"chatScreen"_s, kJoinMs) || !testing_support::say(*ana, u"after"_s) ||
        !waitForChatLines(*pia, kLast + 2))
        broken << u"chat"_s;

    std::printf("%lld %lld %lld %lld %lld %lld %s\n",
                first.residentKib,
                last.residentKib,
                qlonglong(first.threads),
                qlonglong(last.threads),
                qlonglong(first.files),
                qlonglong(last.files),
                broken.isEmpty() ? "all" : qPrintable(broken.join(u',')));
    return 0;
}
