#pragma once

// The upload half of the speed test: a fixed 16 KiB block sent with
// "recData" again and again, one at a time; the server answers each through
// the client object's ack. The test ends at the eleventh answer, or at the
// first answer that brings the summed block times to ten seconds. A block
// left unanswered for ten seconds ends the test with the blocks answered
// before it (none answered: 0 kbps).

#include "platform/amf/Value.h"

#include <QByteArray>
#include <QObject>

#include <functional>

namespace device {
class Scheduler;
}

namespace session {

class ServerCalls;

class BandwidthDetect : public QObject
{
    Q_OBJECT
public:
    // Nanoseconds on a monotonic clock: blocks are timed finer than a millisecond.
    using Clock = std::function<qint64()>;

    static constexpr int UPLOAD_BANDWIDTH_REPEATS = 10;
    static constexpr int MAX_WAIT_SECONDS = 10;
    static constexpr int BLOCK_COUNT = 16;
    static constexpr int BLOCK_SIZE = 1024;
    // A block answered on the very tick it was sent counts as taking this long.
    static constexpr qint64 MIN_ELAPSED_NS = 1000;

    // `connection` outlives the test; without a clock, a steady clock of the system.
    BandwidthDetect(ServerCalls &connection, device::Scheduler &scheduler, QObject *parent = nullptr, Clock clock = {});

    void startUploadTest();
    // One answer of the server; its value is not used.
    void ack(const amf::Value &value);

    const QByteArray &data() const { return m_data; }
    int current_try() const { return m_currentTry; }
    double totalTestTime() const { return m_totalTestTime; }
    double bw_sum() const { return m_bwSum; }
    int uploadBandwidth() const { return m_uploadBandwidth; }
    bool uploadTestFinished() const { return m_finished; }

Q_SIGNALS:
    void finished(int kbps);

private:
    void send();
    void finish();

    ServerCalls &m_connection;
    device::Scheduler &m_scheduler;
    Clock m_clock;
    QByteArray m_data;
    int m_currentTry = 0;
    int m_answered = 0;
    bool m_running = false;
    qint64 m_startUploadTime = 0; // ns
    double m_totalTestTime = 0;   // seconds
    double m_bwSum = 0;           // bytes per second
    int m_uploadBandwidth = 0;    // kbps
    bool m_finished = false;
    quint64 m_deadline = 0;
};

} // namespace session
