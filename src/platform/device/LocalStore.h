#pragma once

// One named key-value store on the device, kept across runs. Values keep
// their type (text, number, Boolean, date, arrays, objects). Writes stay in
// memory until flush(), which replaces the file atomically: a crash or a kill
// leaves either the old file or the new one, never a mixture. A damaged file
// reads as an empty store and is logged.
//
// Everybody who opens the same name in the same folder shares one instance,
// so writes not yet flushed are seen by every owner.

#include "platform/amf/Value.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace device {

class LocalStore
{
public:
    // The store `name` in `directory`; an empty directory is the application's
    // data folder (QStandardPaths::AppDataLocation).
    static std::shared_ptr<LocalStore> open(const QString &name, const QString &directory = {});

    ~LocalStore();
    LocalStore(const LocalStore &) = delete;
    LocalStore &operator=(const LocalStore &) = delete;

    // Undefined when the key holds nothing.
    amf::Value value(const QString &key) const;
    // Whether the key holds a value other than undefined or null.
    bool contains(const QString &key) const;
    // Stores the value; undefined or null removes the key.
    void setValue(const QString &key, const amf::Value &value);
    void remove(const QString &key);
    QStringList keys() const;

    // Writes every value to the device; false (and logged) when that failed,
    // in which case the file holds what the last good flush wrote.
    bool flush();

    QString name() const { return m_name; }
    QString filePath() const { return m_path; }

    // Files larger than this are not read: they cannot be ours.
    static constexpr qint64 maxFileSize = 16 << 20;

private:
    LocalStore(QString name, QString path);
    void load();

    QString m_name;
    QString m_path;
    std::map<QString, amf::Value> m_values;
    bool m_dirty = false; // changed since the file was last read or written
};

} // namespace device
