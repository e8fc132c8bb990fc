/*
 * Turns the platform's camera names into a list model without the hidden ones, keeping each
 * camera's platform index beside its name because row and index can then differ.
 */
#include "features/devices/WebcamNames.h"

using namespace Qt::StringLiterals;

namespace devices {

int WebcamNames::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant WebcamNames::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case CameraIndexRole:
        return row.cameraIndex;
    default:
        return {};
    }
}

QHash<int, QByteArray> WebcamNames::roleNames() const { return {{NameRole, "name"}, {CameraIndexRole, "cameraIndex"}}; }

bool WebcamNames::isHidden(const QString &name) { return name.contains(u"Google"_s); }

void WebcamNames::fill(const QStringList &names)
{
    std::vector<Row> rows;
    for (int i = 0; i < names.size(); ++i) {
        // The names "A", "Google B" and "C" give rows 0 and 1 with camera indices 0 and 2.
        if (!isHidden(names.at(i)))
            rows.push_back({names.at(i), i});
    }
    // The placeholder row stands only for a device list with no cameras at all; if every camera is
    // hidden, the model is empty.
    if (names.isEmpty())
        rows.push_back({kNoWebcam.toString(), -1});
    if (rows == m_rows)
        return;
    // A new device list replaces the whole list at once.
    beginResetModel();
    // The sizes must be compared before the move replaces m_rows.
    const bool countChanges = rows.size() != m_rows.size();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int WebcamNames::cameraIndexAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].cameraIndex : -1;
}

int WebcamNames::rowOfCamera(int cameraIndex) const
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        // The placeholder's index is -1, so without the first check a search for camera -1 would
        // find its row.
        if (cameraIndex >= 0 && m_rows[row].cameraIndex == cameraIndex)
            return int(row);
    }
    return -1;
}

QStringList WebcamNames::visibleNames() const
{
    QStringList names;
    for (const Row &row : m_rows)
        names.append(row.name);
    return names;
}

} // namespace devices
