/*
 * Measures a session's download rate by calling the client and timing its answers on the
 * scheduler's clock. start() clears the sums, probe() sends one call, and answered() books its
 * time and sends the next, so that only one is in flight, until finish() reports the result.
 * m_probe steers this: 0 is the empty latency probe, 1 to 9 carry payloads, and -1 means that no
 * test runs.
 */
#include "SpeedTest.h"

#include "CallRegistry.h"
#include "ClientSession.h"
#include "ServiceLog.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace service {
namespace {

// Printable and unpredictable, so that nothing on the way can squeeze it.
QString payload()
{
    // The array ends with a zero that must not be drawn, hence the size less one: 62 characters.
    // Each takes one byte in UTF-8, so the text's length is also its size in bytes.
    static constexpr char16_t kAlphabet[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text(SpeedTest::kPayloadBytes, Qt::Uninitialized);
    for (QChar &c : text)
        c = kAlphabet[QRandomGenerator::global()->bounded(int(std::size(kAlphabet) - 1))];
    return text;
}

// Text is measured in UTF-8 bytes, not in QString's units; a value that is neither bytes nor text
// counts as 0.
qsizetype sizeOf(const amf::Value &value)
{
    if (value.isBytes())
        return value.bytesValue().size();
    if (value.isString())
        return value.toString().toUtf8().size();
    return 0;
}

} // namespace

SpeedTest::SpeedTest(ClientSession &session, device::Scheduler &scheduler)
    : QObject(&session), m_session(session), m_scheduler(scheduler)
{}

void SpeedTest::start()
{
    if (isRunning())
        return;
    m_probe = 0;
    m_latencyMs = 0;
    m_payloadMs = 0;
    m_payloadBytes = 0;
    probe();
}

void SpeedTest::probe()
{
    std::vector<amf::Value> arguments;
    if (m_probe > 0)
        arguments.emplace_back(payload());
    // Taken after the payload is built, so that making it is not timed.
    m_sentAt = m_scheduler.now();
    m_session.call(u"onBWCheck"_s, std::move(arguments), this, [this](bool ok, const amf::Value &) { answered(ok); });
}

void SpeedTest::answered(bool ok)
{
    if (!ok) {
        // A client without the method, or one that stopped answering: no result to give.
        qCInfo(lcServiceRtmp) << m_session.peerName() << "left the speed test unanswered";
        m_probe = -1;
        return;
    }
    const qint64 elapsed = m_scheduler.now() - m_sentAt;
    if (m_probe == 0) {
        m_latencyMs = elapsed;
        m_session.noteRoundTrip(double(elapsed));
    } else {
        // With a latency of 40 ms, an answer after 100 ms adds 60. One after 35 ms adds 0, not a
        // negative time.
        m_payloadMs += std::max<qint64>(0, elapsed - m_latencyMs);
        m_payloadBytes += kPayloadBytes;
    }
    if (++m_probe < kProbes)
        probe();
    else
        finish();
}

void SpeedTest::finish()
{
    // Bits per millisecond are kilobits per second. On loopback a burst can pass
    // within the clock's resolution, so a millisecond is the least it took.
    const qint64 ms = std::max<qint64>(1, m_payloadMs);
    // Nine payloads are 73728 bytes or 589824 bits; over 600 ms that gives 983 kbps.
    const double kbps = std::round(double(m_payloadBytes) * 8 / double(ms));
    qCInfo(lcServiceRtmp) << m_session.peerName() << "download" << kbps << "kbps, latency" << m_latencyMs << "ms";
    // Set before the call goes out, since start() does nothing while a probe number is held.
    m_probe = -1;
    m_session.call(u"onBWDone"_s, {kbps, double(m_payloadBytes) / 1024, double(ms), double(m_latencyMs)});
}

void SpeedTest::registerCalls(CallRegistry &calls)
{
    // A session without a speed test of its own still gets its reply.
    calls.add(u"checkBandwidth"_s, [](ClientSession &session, const IncomingCall &call) {
        if (auto *test = session.findChild<SpeedTest *>(QString(), Qt::FindDirectChildrenOnly))
            test->start();
        session.reply(call, amf::Value::null());
    });
    // A block without an argument is acknowledged as 0 bytes.
    calls.add(u"recData"_s, [](ClientSession &session, const IncomingCall &call) {
        const qsizetype bytes = call.command.arguments.empty() ? 0 : sizeOf(call.command.arguments.front());
        session.call(u"ack"_s, {double(bytes)});
        session.reply(call, amf::Value::null());
    });
}

} // namespace service
