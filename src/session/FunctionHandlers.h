#pragma once

// The client object of the media-server connection: the methods the server
// invokes on this client by name. Most become bus events with fixed data;
// the others drive the server-led download test, set the participant's id
// and role, end the participant's meeting or pass recorder notices on. Made
// once with the connection, so it survives model resets; every method
// reaches the model current at the moment it runs.

#include "platform/rtmp/ClientObject.h"

#include <QObject>

#include <memory>

namespace session {

class BandwidthDetect;
class PL_NetConnection;

class FunctionHandlers : public QObject, public rtmp::ClientObject
{
    Q_OBJECT
public:
    static constexpr int maxBandwidthDownloadTests = 3;
    // The message box for the server's report that recording could not start.
    static constexpr QStringView TEXT_RECORDING_ERROR = u"An error has occured with code: 1030";

    explicit FunctionHandlers(PL_NetConnection &connection);
    ~FunctionHandlers() override;

    std::optional<amf::Value> invoke(const QString &method, const std::vector<amf::Value> &arguments) override;

    int numBandwidthDownloadTests() const { return m_downloadTests; }
    BandwidthDetect *uploadTest() const { return m_uploadTest.get(); }

Q_SIGNALS:
    // The server's recording notices, for the recorder instance to hand to its host.
    void recordingStarted(bool flag);
    void recordingStopped();

private:
    using Args = std::vector<amf::Value>;

    amf::Value serverFunctionDispatcher(const Args &args);
    amf::Value onBWCheck(const Args &args);
    amf::Value onBWDone(const Args &args);
    amf::Value ack(const Args &args);
    amf::Value ncChatMessageToFrom(const Args &args);
    amf::Value receiveHistory(const Args &args);
    amf::Value ncAllowSharing(const Args &args);
    amf::Value ncClientUniqueID(const Args &args);
    amf::Value ncMakePresenter(const Args &args);
    amf::Value ncMakeViewer(const Args &args);
    amf::Value ncStopSpeaker(const Args &args);
    amf::Value ncEndPresentation(const Args &args);
    amf::Value ncDisconnectUser(const Args &args);
    amf::Value ncIdleClose(const Args &args);
    amf::Value ncDuplicateClose(const Args &args);
    amf::Value close(const Args &args);
    amf::Value setUserID(const Args &args);
    amf::Value update(const Args &args);
    amf::Value ncShowAFCStartRecordingError(const Args &args);
    amf::Value onRecordingStart(const Args &args);
    amf::Value onRecordingStop(const Args &args);

    using Method = amf::Value (FunctionHandlers::*)(const Args &);
    struct Entry
    {
        QStringView name;
        Method method = nullptr;
    };
    static const Entry s_methods[];

    // Removal, idle and duplicate closes: the notice, then a close that no reconnect undoes.
    void putOut(QStringView notice, bool hideShell);
    // One step of a progress bar that the application object holds under `property`.
    static void stepProgress(const char *property);

    PL_NetConnection &m_connection;
    int m_downloadTests = 1;
    std::unique_ptr<BandwidthDetect> m_uploadTest;
};

} // namespace session
