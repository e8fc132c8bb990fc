/*
 * Keeps each store as a map in memory, backed by one file. open() finds or creates the shared
 * instance for a path, and the constructor loads the file at once. From then on reads and writes
 * touch only m_values, while m_dirty records whether flush() has anything to write. m_values never
 * holds an undefined or null value; load() and setValue() both see to that, and contains() relies
 * on it.
 */
#include "platform/device/LocalStore.h"

#include "platform/amf/Codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcStore, "velmora.device.store")

namespace device {

namespace {

// A file starts with these bytes, then one AMF3 object of the values.
constexpr QByteArrayView kMagic = "VLS\x01";

// Weak pointers, so that the map finds a store that is in use but does not keep it alive.
std::map<QString, std::weak_ptr<LocalStore>> &openStores()
{
    static std::map<QString, std::weak_ptr<LocalStore>> stores;
    return stores;
}

// Makes the rename itself durable, not only the file's bytes.
void syncDirectory(const QString &directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::shared_ptr<LocalStore> LocalStore::open(const QString &name, const QString &directory)
{
    const QString folder =
        directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : directory;
    // The name never reaches the path as it is: no separators, no "..".
    const QString fileName = QString::fromLatin1(QUrl::toPercentEncoding(name, {}, "."_ba)) + u".store"_s;
    // Dots are encoded as well as separators: the name "../x" becomes the file "%2E%2E%2Fx.store"
    // inside the folder.
    const QString path = QDir(folder).absoluteFilePath(fileName);

    auto &stores = openStores();
    // For a new path, [] inserts an empty pointer whose lock() gives null, so a new store is made
    // and takes that place.
    if (auto existing = stores[path].lock())
        return existing;
    std::shared_ptr<LocalStore> store(new LocalStore(name, path));
    stores[path] = store;
    return store;
}

LocalStore::LocalStore(QString name, QString path) : m_name(std::move(name)), m_path(std::move(path)) { load(); }

// Takes the path out of the map, so that the next open() reads the file anew. Nothing is flushed
// here: changes since the last flush() end with the instance.
LocalStore::~LocalStore() { openStores().erase(m_path); }

void LocalStore::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    // Checked before readAll(), so an oversized file is never drawn into memory. A file of exactly
    // 16 MiB is still read.
    if (file.size() > maxFileSize) {
        qCWarning(lcStore) << "store" << m_name << "is too large to be ours; starting empty";
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "cannot read store" << m_name << file.errorString() << "; starting empty";
        return;
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith(kMagic)) {
        qCWarning(lcStore) << "store" << m_name << "is damaged (no header); starting empty";
        return;
    }
    amf::Reader reader(QByteArrayView(bytes).sliced(kMagic.size()));
    const std::optional<amf::Value> root = reader.readAmf3();
    // Bytes left over after the object count as damage too. m_values is filled only after every
    // check, so a file is taken whole or not at all. Refusing it leaves m_dirty false, so the file
    // stays as it is until a change is flushed.
    if (!root || !root->isObject() || !reader.atEnd()) {
        qCWarning(lcStore) << "store" << m_name
                           << "is damaged:" << (reader.failed() ? amf::errorText(reader.error()) : "not one object")
                           << "; starting empty";
        return;
    }
    for (const amf::Member &member : root->members())
        if (!member.value.isMissing())
            m_values[member.key] = member.value;
}

amf::Value LocalStore::value(const QString &key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? amf::Value() : found->second;
}

bool LocalStore::contains(const QString &key) const { return m_values.count(key) != 0; }

void LocalStore::setValue(const QString &key, const amf::Value &value)
{
    if (value.isMissing()) {
        remove(key);
        return;
    }
    // The type is compared as well as the value: replacing the integer 1 with the double 1 is a
    // change, since values keep their type. Storing the same value again leaves the store
    // unchanged and spares a write.
    auto found = m_values.find(key);
    if (found != m_values.end() && found->second.type() == value.type() && found->second == value)
        return;
    m_values[key] = value;
    m_dirty = true;
}

void LocalStore::remove(const QString &key)
{
    // erase() returns how many entries went, so removing an absent key does not mark the store as
    // changed.
    if (m_values.erase(key))
        m_dirty = true;
}

QStringList LocalStore::keys() const
{
    QStringList keys;
    for (const auto &entry : m_values)
        keys.append(entry.first);
    return keys;
}

bool LocalStore::flush()
{
    // What the file holds already needs no second write (nor its wait for the disk).
    if (!m_dirty)
        return true;
    amf::Members members;
    members.reserve(m_values.size());
    for (const auto &[key, value] : m_values)
        members.push_back({key, value});
    amf::Writer writer;
    writer.writeBytes(kMagic);
    writer.writeAmf3(amf::Value::object(std::move(members)));

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcStore) << "cannot make the folder of store" << m_name;
        return false;
    }
    // Written beside the file, synced, then renamed over it.
    QSaveFile file(m_path);
    // The order matters: flush() moves Qt's buffer to the system, and only then can fsync() bring
    // those bytes to the disk. Renaming before that could leave the new name on incomplete
    // contents after a power cut.
    if (!file.open(QIODevice::WriteOnly) || file.write(writer.data()) != writer.data().size() || !file.flush() ||
        ::fsync(file.handle()) != 0) {
        qCWarning(lcStore) << "cannot write store" << m_name << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qCWarning(lcStore) << "cannot replace store" << m_name << file.errorString();
        return false;
    }
    syncDirectory(folder);
    // Cleared only once the new file is in place. Each failure above returns with the flag still
    // set, so the next flush() tries again.
    m_dirty = false;
    return true;
}

} // namespace device
