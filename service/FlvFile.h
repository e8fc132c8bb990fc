#pragma once

// Recorded streams on disk, as FLV files: a writer that starts a file or
// appends to one, and an index of a file's tags for serving it from any
// time. The index reads every tag header and checks each length against
// what is left; a file cut off inside a tag is served up to its last whole tag.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

namespace service {

class FlvWriter
{
public:
    // Starts a new file, or appends to an existing one that begins as an FLV file.
    bool open(const QString &path, bool append);
    bool isOpen() const { return m_file.isOpen(); }
    // An audio (8), video (9) or data (18) tag.
    void write(quint8 type, quint32 timestamp, const QByteArray &payload);
    void close();
    QString path() const { return m_file.fileName(); }

private:
    QFile m_file;
};

struct FlvTagEntry
{
    quint8 type = 0;
    quint32 timestamp = 0;
    qint64 offset = 0; // of the tag's data
    quint32 size = 0;
    bool keyFrame = false;
    bool config = false; // a codec configuration (AAC or AVC sequence header)
};

class FlvIndex
{
public:
    static constexpr qint64 kMaxTags = 20'000'000;

    // Nothing (and `error` says why) for a file that cannot be read or is no FLV file.
    static std::unique_ptr<FlvIndex> open(const QString &path, QString *error = nullptr);

    const std::vector<FlvTagEntry> &tags() const { return m_tags; }
    quint32 duration() const { return m_duration; }
    // The index of the tag from which play at `ms` starts: the last video key
    // frame at or before it, else the first tag at or after it for a stream without pictures.
    size_t startFor(quint32 ms) const;
    // The codec configurations in force at tag `at`, earliest first.
    std::vector<size_t> configsBefore(size_t at) const;
    QByteArray payload(const FlvTagEntry &tag);
    bool hasVideo() const { return m_hasVideo; }
    bool hasAudio() const { return m_hasAudio; }

private:
    QFile m_file;
    std::vector<FlvTagEntry> m_tags;
    quint32 m_duration = 0;
    bool m_hasVideo = false;
    bool m_hasAudio = false;
};

} // namespace service
