#include "app/MeetingLoader.h"

#include "session/LogManager.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QThread>

using namespace Qt::StringLiterals;

namespace app {

namespace {

QString besideProgram(const QString &file)
{
    return QCoreApplication::applicationDirPath() + u'/' + QStringLiteral(VELMORA_MODULE_DIR) + u'/' + file;
}

} // namespace

MeetingLoader::MeetingLoader(device::Scheduler &scheduler, QString camera, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_camera(std::move(camera))
{}

MeetingLoader::~MeetingLoader()
{
    if (m_worker) {
        // Only at exit, and only while the dependencies are still being mapped.
        m_worker->wait();
        delete m_worker;
    }
    // The library stays mapped: the engine's type registry still points into it.
    delete m_instance;
}

QString MeetingLoader::libraryPath() { return besideProgram(u"libvelmora-meeting.so"_s); }

QString MeetingLoader::dependenciesPath() { return besideProgram(u"libvelmora-meeting-deps.so"_s); }

void MeetingLoader::load()
{
    if (m_worker || m_done)
        return;
    // Mapping and relocating the media stack is most of the cost; nothing of
    // ours runs in it, so the worker may do it while the join screen is used.
    // A failure here is not one: the library's own load below tells it.
    m_worker = QThread::create([path = dependenciesPath()] {
        QLibrary dependencies(path);
        dependencies.load();
    });
    connect(m_worker, &QThread::finished, this, &MeetingLoader::finishOnInterfaceThread, Qt::QueuedConnection);
    m_worker->start(QThread::LowPriority);
}

void MeetingLoader::finishOnInterfaceThread()
{
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
    m_plugin.setFileName(libraryPath());
    m_instance = m_plugin.instance();
    m_module = qobject_cast<meeting::MeetingModule *>(m_instance);
    if (m_module) {
        m_module->start(m_scheduler, m_camera);
        session::LogManager::infoLog(u"meeting library loaded from "_s + m_plugin.fileName(), u"Velmora"_s);
    } else {
        m_error = m_instance ? u"%1 is not the meeting library"_s.arg(libraryPath()) : m_plugin.errorString();
        delete m_instance;
        m_instance = nullptr;
        qWarning("velmora: the meeting library could not be loaded: %s", qPrintable(m_error));
    }
    m_done = true;
    std::vector<Waiter> waiters = std::move(m_waiters);
    for (Waiter &waiter : waiters) {
        if (!waiter.context)
            continue;
        if (m_module)
            waiter.ready(*m_module);
        else
            waiter.failed(m_error);
    }
}

void MeetingLoader::whenLoaded(QObject *context, std::function<void(meeting::MeetingModule &)> ready,
                               std::function<void(const QString &)> failed)
{
    if (m_done) {
        if (m_module)
            ready(*m_module);
        else
            failed(m_error);
        return;
    }
    m_waiters.push_back({context, std::move(ready), std::move(failed)});
    load();
}

} // namespace app
