/*
 * Keeps the open pop-ups as rows of a flat list model, in stacking order with the last row on top.
 * Opening, closing and raising change the vector between the model's begin and end calls, so
 * attached views stay in step. The layer owns each host until close() hands it to deferred
 * deletion.
 */
#include "controls/PopUpLayer.h"

#include <algorithm>

namespace controls {

namespace {
// Becomes null by itself when the layer is destroyed, so main() never returns a dangling pointer.
QPointer<PopUpLayer> mainLayer;
}

PopUpLayer::PopUpLayer(QObject *parent) : QAbstractListModel(parent) {}

PopUpLayer::~PopUpLayer() = default;

PopUpLayer *PopUpLayer::main() { return mainLayer.data(); }

void PopUpLayer::setMain(PopUpLayer *layer) { mainLayer = layer; }

void PopUpLayer::open(std::unique_ptr<QObject> host, const QUrl &skin, bool modal)
{
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.push_back({std::move(host), skin, modal});
    endInsertRows();
    Q_EMIT countChanged();
}

void PopUpLayer::close(QObject *host)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [host](const Entry &e) { return e.host.get() == host; });
    if (found == m_entries.end())
        return;
    const int row = int(found - m_entries.begin());
    beginRemoveRows({}, row, row);
    // Taken out before the erase, which would otherwise delete the host while closed() still has
    // to pass it on.
    std::unique_ptr<QObject> gone = std::move(found->host);
    m_entries.erase(found);
    endRemoveRows();
    Q_EMIT countChanged();
    // The row has gone by now, so isOpen() is false for this host, and a handler may open or close
    // other pop-ups.
    Q_EMIT closed(gone.get());
    // The skin may still be handling the press that closed it.
    gone.release()->deleteLater();
}

void PopUpLayer::bringToFront(QObject *host)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [host](const Entry &e) { return e.host.get() == host; });
    const int row = int(found - m_entries.begin());
    const int last = int(m_entries.size()) - 1;
    if (found == m_entries.end() || row == last)
        return;
    // The destination is counted before the move, hence last + 1: raising row 0 of three passes 3,
    // and the rotation turns A, B, C into B, C, A.
    beginMoveRows({}, row, row, {}, last + 1);
    std::rotate(found, found + 1, m_entries.end());
    endMoveRows();
}

void PopUpLayer::closeAll()
{
    // Only what is open now: a pop-up that a closing one opens stays.
    std::vector<QObject *> open;
    for (const Entry &e : m_entries)
        open.push_back(e.host.get());
    // If a handler has already closed a later host in this list, close() no longer finds it and
    // does nothing.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        close(*it);
}

bool PopUpLayer::isOpen(const QObject *host) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [host](const Entry &e) { return e.host.get() == host; });
}

void PopUpLayer::setViewSize(const QSizeF &size)
{
    if (size == m_viewSize)
        return;
    m_viewSize = size;
    Q_EMIT viewSizeChanged();
}

bool PopUpLayer::hasModal() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.modal; });
}

int PopUpLayer::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

QVariant PopUpLayer::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &e = m_entries[std::size_t(index.row())];
    switch (role) {
    case HostRole:
        // Hands out a plain pointer; the entry keeps ownership.
        return QVariant::fromValue(e.host.get());
    case SkinRole:
        return e.skin;
    case ModalRole:
        return e.modal;
    default:
        return {};
    }
}

QHash<int, QByteArray> PopUpLayer::roleNames() const
{
    return {{HostRole, "host"}, {SkinRole, "skin"}, {ModalRole, "modal"}};
}

} // namespace controls
