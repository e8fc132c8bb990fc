/*
 * Measures upload speed by timing blocks from sending to answer. startUploadTest fills the block
 * and resets the sums, then send and ack alternate until ack or the deadline calls finish.
 * m_running guards both ack and finish, so an answer after the end changes nothing.
 */
#include "session/BandwidthDetect.h"

#include "platform/device/Scheduler.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cmath>

using namespace Qt::StringLiterals;

namespace session {

BandwidthDetect::BandwidthDetect(ServerCalls &connection, device::Scheduler &scheduler, QObject *parent, Clock clock)
    : QObject(parent), m_connection(connection), m_scheduler(scheduler), m_clock(std::move(clock))
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->nsecsElapsed(); };
    }
}

void BandwidthDetect::startUploadTest()
{
    m_data.resize(BLOCK_COUNT * BLOCK_SIZE);
    for (char &byte : m_data)
        byte = char(QRandomGenerator::global()->bounded(100));
    m_currentTry = 0;
    m_answered = 0;
    m_totalTestTime = 0;
    m_bwSum = 0;
    m_finished = false;
    m_running = true;
    send();
}

void BandwidthDetect::send()
{
    m_startUploadTime = m_clock();
    // The server answers every block; one it leaves unanswered for the
    // test's whole time is lost, and the test ends with the blocks answered.
    device::cancelTimer(m_scheduler, m_deadline);
    m_deadline = m_scheduler.after(this, MAX_WAIT_SECONDS * 1000, [this] {
        // This timer has fired, so its id is cleared before finish would cancel it.
        m_deadline = 0;
        finish();
    });
    m_connection.call(u"recData"_s, nullptr, {}, {}, {amf::Value::bytes(m_data)});
}

void BandwidthDetect::ack(const amf::Value &)
{
    if (!m_running)
        return;
    // The lower bound keeps the division below away from zero.
    const qint64 elapsedNs = std::max(m_clock() - m_startUploadTime, MIN_ELAPSED_NS);
    const double seconds = double(elapsedNs) / 1e9;
    m_totalTestTime += seconds;
    m_bwSum += double(m_data.size()) / seconds;
    ++m_answered;

    // The count rises before each resend: answers seeing 0 to 9 send another block, and the one
    // seeing 10 ends the test.
    if (m_currentTry < UPLOAD_BANDWIDTH_REPEATS && m_totalTestTime < MAX_WAIT_SECONDS) {
        ++m_currentTry;
        send();
        return;
    }
    finish();
}

void BandwidthDetect::finish()
{
    if (!m_running)
        return;
    m_running = false;
    device::cancelTimer(m_scheduler, m_deadline);
    const double mean = m_answered ? std::floor(m_bwSum / m_answered + 0.5) : 0;
    // Bytes per second become kilobits of 1024 bits: blocks of 16384 bytes answered in 0.125 s
    // give 131072, hence 1024 kbps.
    m_uploadBandwidth = int(std::floor(mean * 8 / 1024));
    m_finished = true;

    PL_ModelLocator *model = PL_ModelLocator::getInstance();
    // The model is set first, so listeners to the signal or the event already find the new speed
    // there.
    model->setUploadBandwidth(m_uploadBandwidth);
    Q_EMIT finished(m_uploadBandwidth);
    model->messageTarget()->dispatchEvent(
        MeetingEvent(MeetingEvent::BANDWIDTH_UPLOAD_TEST_COMPLETE, false, false, amf::Value(model->uploadBandwidth())));
}

} // namespace session
