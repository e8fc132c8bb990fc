#pragma once

// The device's file picker: asks the person for one file and answers with
// its local path, or not at all when they cancel. QuickFilePicker is the real
// one, shown by the skin of whoever holds it; tests use a fake.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace slides {

class FilePicker
{
public:
    virtual ~FilePicker() = default;
    // `patterns` like "*.pdf"; `chosen` runs at most once, while `context` lives.
    virtual void pick(const QString &filterName, const QStringList &patterns, QObject *context,
                      std::function<void(const QString &path)> chosen) = 0;
};

// A picker that a QML file dialog shows: it asks with opened() and hears
// back through choose() or cancel().
class QuickFilePicker : public QObject, public FilePicker
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(QStringList nameFilters READ nameFilters NOTIFY opened)

public:
    using QObject::QObject;

    void pick(const QString &filterName, const QStringList &patterns, QObject *context,
              std::function<void(const QString &path)> chosen) override;
    QStringList nameFilters() const { return m_nameFilters; }

    Q_INVOKABLE void choose(const QUrl &file);
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void opened();

private:
    QStringList m_nameFilters;
    QPointer<QObject> m_context;
    std::function<void(const QString &)> m_chosen;
};

} // namespace slides
