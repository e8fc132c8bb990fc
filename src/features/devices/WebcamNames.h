#pragma once

// The camera names for the device lists. Names holding "Google" are hidden
// from the view, so a row's number need not be its camera's index: each row
// carries the index of the camera it names, and the dialogs open that one.

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

namespace devices {

class WebcamNames : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, CameraIndexRole };
    static constexpr QStringView kNoWebcam = u"No Webcam Found";

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // All the platform's names; the hidden ones are left out of the rows.
    void fill(const QStringList &names);
    // The camera that a row names; -1 for no camera (the "No Webcam Found" row).
    Q_INVOKABLE int cameraIndexAt(int row) const;
    // The row that names a camera, or -1 when it is hidden or absent.
    int rowOfCamera(int cameraIndex) const;
    QStringList visibleNames() const;

    static bool isHidden(const QString &name);

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        QString name;
        int cameraIndex;
        bool operator==(const Row &) const = default;
    };
    std::vector<Row> m_rows;
};

} // namespace devices
