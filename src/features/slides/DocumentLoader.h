#pragma once

// The document library: the meeting account's uploaded documents from the
// main shared object's "content_array", with their conversion state, and
// what a presenter does with them: open one for everybody, delete one, ask
// for a fresh list, upload a new one. Rows are kept sorted by name and
// follow each rewrite of the slot row by row.

#include "FileUploadComponent.h"

#include "platform/amf/Value.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace slides {

class DocumentLoader : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the document library dialog")
    Q_PROPERTY(ViewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(int numberOfDocuments READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(slides::FileUploadComponent *uploadComponent READ uploadComponent CONSTANT)

public:
    enum class ViewState { PopulatedList, EmptyList };
    Q_ENUM(ViewState)
    enum class RowState { Succeeded, Converting, Error };
    Q_ENUM(RowState)
    enum class Icon { IconError, IconConverting, IconPdf, IconPresentation, IconDocument };
    Q_ENUM(Icon)
    enum Role { LabelRole = Qt::UserRole + 1, RowStateRole, IconRole, PercentRole, CannotOpenRole };

    static constexpr int FILE_STATUS_UNKNOWN = 0;
    static constexpr int FILE_STATUS_ARCHIVING = 1;
    static constexpr int FILE_STATUS_ORIGINAL_UPLOAD_ERROR = 6;
    static constexpr int FILE_STATUS_ORIGINAL_UPLOAD_COMPLETE = 7;
    static constexpr int FILE_STATUS_PENDING = 10;
    static constexpr int FILE_STATUS_DOWNLOAD_STARTED = 11;
    static constexpr int FILE_STATUS_DOWNLOAD_ERROR = 16;
    static constexpr int FILE_STATUS_DOWNLOAD_COMPLETE = 17;
    static constexpr int FILE_STATUS_IN_PROGRESS = 20;
    static constexpr int FILE_STATUS_CONVERSION_ERROR = 26;
    static constexpr int FILE_STATUS_CONVERSION_COMPLETE = 27;
    static constexpr int FILE_STATUS_PUBLISHING = 30;
    static constexpr int FILE_STATUS_CONVERTED_UPLOAD_ERROR = 36;
    static constexpr int FILE_STATUS_CONVERTED_UPLOAD_COMPLETE = 37;
    static constexpr int FILE_STATUS_COMPLETE = 50;
    static constexpr int FILE_STATUS_ERROR = 66;

    static bool hasConversionErrorOccurred(double status);
    static bool isConversionCurrentlyProcessing(double status);

    // One row as its renderer draws it, from its content record.
    struct Row
    {
        QString label;
        amf::Value data;
        RowState state = RowState::Succeeded;
        Icon icon = Icon::IconDocument;
        int percent = 0;
        bool cannotOpen = false;
        static Row fromRecord(const amf::Value &record);
        bool operator==(const Row &other) const;
    };

    DocumentLoader(device::Scheduler &scheduler, const LibrarySettings &settings, QObject *parent = nullptr);
    ~DocumentLoader() override;

    // Reads the list now and follows every write of "content_array"; outside playback only.
    void init();
    void initData();

    ViewState state() const { return m_state; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    FileUploadComponent *uploadComponent() { return &m_upload; }
    const Row &row(int index) const { return m_rows.at(size_t(index)); }

    Q_INVOKABLE void open();
    Q_INVOKABLE void openRow(int index);
    Q_INVOKABLE void deleteSelected();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void moreInfo(int index);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void stateChanged();
    void countChanged();
    void selectedIndexChanged();

private:
    void setState(ViewState state);
    void applyRows(std::vector<Row> rows);

    std::vector<Row> m_rows;
    ViewState m_state = ViewState::PopulatedList;
    int m_selected = -1;
    FileUploadComponent m_upload;
};

} // namespace slides
