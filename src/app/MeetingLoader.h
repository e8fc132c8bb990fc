#pragma once

// Loads the meeting library (the shell, the features and the media stack
// under them) once the join screen is on view, so that the client's start
// carries none of it. The heavy libraries under it are mapped on a worker
// thread; the library itself then loads on the interface thread, where its
// types register. Whoever needs it before then waits for it without blocking.

#include "meeting/MeetingModule.h"

#include <QObject>
#include <QPluginLoader>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace app {

class MeetingLoader : public QObject
{
    Q_OBJECT
public:
    // `camera` is the --camera option, handed to the library.
    MeetingLoader(device::Scheduler &scheduler, QString camera, QObject *parent = nullptr);
    ~MeetingLoader() override;

    // Begins loading in the background; later calls do nothing.
    void load();
    // Runs `ready` with the module once it has loaded (at once if it has), or
    // `failed` with the reason it could not; loads it now if nobody asked yet.
    // Neither runs once `context` has gone.
    void whenLoaded(QObject *context, std::function<void(meeting::MeetingModule &)> ready,
                    std::function<void(const QString &)> failed);

    meeting::MeetingModule *module() const { return m_module; }
    QString errorString() const { return m_error; }

    // Where the meeting library and the bundle of its heavy dependencies are, beside the program.
    static QString libraryPath();
    static QString dependenciesPath();

private:
    struct Waiter
    {
        QPointer<QObject> context;
        std::function<void(meeting::MeetingModule &)> ready;
        std::function<void(const QString &)> failed;
    };
    void finishOnInterfaceThread();

    device::Scheduler &m_scheduler;
    QString m_camera;
    QThread *m_worker = nullptr;
    QPluginLoader m_plugin;
    QObject *m_instance = nullptr;
    meeting::MeetingModule *m_module = nullptr;
    bool m_done = false;
    QString m_error;
    std::vector<Waiter> m_waiters;
};

} // namespace app
