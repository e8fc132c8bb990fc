#pragma once

// The server's half of a client's speed test. Download: the server calls
// onBWCheck on the client, first with nothing (the round trip is the
// latency) and then with payloads, timing each answer, and ends with
// onBWDone(kbps, kilobytes sent, milliseconds, latency). Upload: each block
// the client sends with recData is answered by a call of ack on it.

#include "platform/device/Scheduler.h"

#include <QObject>

namespace service {

class CallRegistry;
class ClientSession;

class SpeedTest : public QObject
{
    Q_OBJECT
public:
    static constexpr int kProbes = 10; // the client's progress bar has ten steps
    static constexpr int kPayloadBytes = 8 * 1024;

    // Lives as long as the session, as its child.
    SpeedTest(ClientSession &session, device::Scheduler &scheduler);

    // Runs one download test, unless one is running.
    void start();
    bool isRunning() const { return m_probe >= 0; }

    // "checkBandwidth" (another download test on the session's own) and "recData" (an upload block).
    static void registerCalls(CallRegistry &calls);

private:
    void probe();
    void answered(bool ok);
    void finish();

    ClientSession &m_session;
    device::Scheduler &m_scheduler;
    int m_probe = -1; // the probe in flight; -1 when no test runs
    qint64 m_sentAt = 0;
    qint64 m_latencyMs = 0;
    qint64 m_payloadMs = 0; // summed round trips of the probes with a payload, less the latency
    qint64 m_payloadBytes = 0;
};

} // namespace service
