/*
 * Turns the shared object's content list into a sorted list model and writes the presenter's
 * choice of document back to that object. init() reads the list once and then listens; each later
 * event runs initData(), which builds fresh rows, merges them into the current ones through
 * applyRows() and sets the view state. The presenter's actions leave the rows alone: openRow()
 * writes shared slots and deleteSelected() calls the server, so rows change only when the list is
 * next read. The selection is an index, but it is carried across rereads by document name.
 */
#include "DocumentLoader.h"

#include "FlexPaperManager.h"
#include "Logging.h"
#include "controls/CustomAlert.h"
#include "session/KissMetrics.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/SharedObjectProxy.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace slides {
namespace {

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

amf::Value slot(QStringView name)
{
    // Reading needs a SharedSlots, while writeSlot() needs a SharedObjectProxy. With no object, or
    // one of another type, a read gives a default value and a write is dropped without notice.
    const auto *slots = qobject_cast<session::SharedSlots *>(model().plMainSharedObject());
    return slots ? slots->getProperty(name) : amf::Value();
}

void writeSlot(QStringView name, const amf::Value &value)
{
    if (auto *proxy = qobject_cast<session::SharedObjectProxy *>(model().plMainSharedObject()))
        proxy->setProperty(name.toString(), value);
}

// The order of the grid: by name, ignoring case, then exactly.
bool nameLess(const QString &a, const QString &b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    // The exact comparison breaks ties, so "A.pdf" sorts before "a.pdf" and two different names
    // never count as equal. applyRows() relies on this to tell a changed row from a different one.
    return folded != 0 ? folded < 0 : a < b;
}

// The `Name` of the shared document, when "swfFile" holds a content record.
std::optional<QString> sharedName()
{
    const amf::Value shared = slot(MeetingEvent::FLEX_PAPER_URL);
    if (!shared.isObject())
        return std::nullopt;
    return shared[u"Name"].toString();
}

} // namespace

bool DocumentLoader::hasConversionErrorOccurred(double status)
{
    return status == FILE_STATUS_ORIGINAL_UPLOAD_ERROR || status == FILE_STATUS_DOWNLOAD_ERROR ||
        status == FILE_STATUS_CONVERSION_ERROR || status == FILE_STATUS_CONVERTED_UPLOAD_ERROR ||
        status == FILE_STATUS_ERROR;
}

// Anything neither complete nor failed counts as processing, including codes this class does not
// list and NaN, which is unequal to every number. So 20 is processing, while 26 (an error) and 50
// (complete) are not.
bool DocumentLoader::isConversionCurrentlyProcessing(double status)
{
    return status != FILE_STATUS_COMPLETE && !hasConversionErrorOccurred(status);
}

DocumentLoader::Row DocumentLoader::Row::fromRecord(const amf::Value &record)
{
    Row row;
    row.label = record[u"Name"].toString();
    row.data = record;
    const double status = record[u"Status"].toNumber();
    if (hasConversionErrorOccurred(status)) {
        row.icon = Icon::IconError;
        row.cannotOpen = true;
        row.state = RowState::Error;
    } else if (isConversionCurrentlyProcessing(status)) {
        row.icon = Icon::IconConverting;
        const double percent = record[u"PercentConverted"].toNumber();
        // Converting NaN or infinity to int is undefined, so those become 0 first. The rest is
        // clamped and cut: 42.7 gives 42, 140 gives 100.
        row.percent = std::isfinite(percent) ? int(std::clamp(percent, 0.0, 100.0)) : 0;
        row.cannotOpen = true;
        row.state = RowState::Converting;
    } else {
        // Only the text after the last dot decides, in lower case: "Deck.v2.PPTX" gives "pptx" and
        // the presentation icon. A name without a dot gets the plain document icon.
        const qsizetype dot = row.label.lastIndexOf(u'.');
        const QString extension = dot < 0 ? QString() : row.label.mid(dot + 1).toLower();
        row.icon = extension == u"pdf"                    ? Icon::IconPdf
            : extension == u"ppt" || extension == u"pptx" ? Icon::IconPresentation
                                                          : Icon::IconDocument;
    }
    return row;
}

// State, icon, percent and cannotOpen are all derived from the record by fromRecord(), so
// comparing label and record covers them too.
bool DocumentLoader::Row::operator==(const Row &other) const { return label == other.label && data == other.data; }

DocumentLoader::DocumentLoader(device::Scheduler &scheduler, const LibrarySettings &settings, QObject *parent)
    : QAbstractListModel(parent), m_upload(scheduler, settings)
{}

DocumentLoader::~DocumentLoader() = default;

void DocumentLoader::init()
{
    // In playback the slot is neither read nor followed, so the list stays empty.
    if (model().rootVariableVO()->isRecordingPlayback()) {
        setState(ViewState::EmptyList);
        return;
    }
    initData();
    model().messageTarget()->listen(
        MeetingEvent::CONTENT_ARRAY, this, [this](const session::BusEvent &) { initData(); });
}

void DocumentLoader::initData()
{
    qCDebug(lcSlides) << "reading the document list";
    const amf::Value list = slot(MeetingEvent::CONTENT_ARRAY);
    std::vector<Row> rows;
    std::unordered_set<QString> names;
    if (list.isArray()) {
        for (const amf::Value &record : list.elements()) {
            if (!record.isObject()) {
                qCWarning(lcSlides) << "a document list entry that is not a record skipped";
                continue;
            }
            Row row = Row::fromRecord(record);
            qCDebug(lcSlides).noquote() << "document" << row.label << record[u"Url"].toString()
                                        << record[u"Status"].toString();
            // Documents are known by name; a second record of a name would be unreachable.
            if (!names.insert(row.label).second) {
                qCWarning(lcSlides) << "a second record of one document name skipped";
                continue;
            }
            rows.push_back(std::move(row));
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return nameLess(a.label, b.label); });
    applyRows(std::move(rows));
    // Set after the rows are merged, so a handler of stateChanged() already sees the new list.
    setState(m_rows.empty() ? ViewState::EmptyList : ViewState::PopulatedList);
}

// Both lists are sorted by name, so one walk finds the rows that went, came or changed.
void DocumentLoader::applyRows(std::vector<Row> rows)
{
    // Copied before the merge, because removals and insertions shift indexes and may take the
    // selected row away.
    const QString selectedName = m_selected >= 0 ? m_rows.at(size_t(m_selected)).label : QString();
    size_t i = 0;
    size_t j = 0;
    // Each pass handles the smaller name of the two heads. With old rows a, c and new rows b, c: a
    // is removed, b is inserted at 0, then c meets c and is only compared. Both lists must be free
    // of duplicate names and sorted by nameLess(), or the walk would remove and insert the wrong
    // rows. Each begin/end pair encloses exactly one change of m_rows, as QAbstractItemModel
    // requires.
    while (i < m_rows.size() || j < rows.size()) {
        if (j == rows.size() || (i < m_rows.size() && nameLess(m_rows[i].label, rows[j].label))) {
            beginRemoveRows({}, int(i), int(i));
            m_rows.erase(m_rows.begin() + qsizetype(i));
            endRemoveRows();
            Q_EMIT countChanged();
        } else if (i == m_rows.size() || nameLess(rows[j].label, m_rows[i].label)) {
            beginInsertRows({}, int(i), int(i));
            m_rows.insert(m_rows.begin() + qsizetype(i), std::move(rows[j]));
            endInsertRows();
            Q_EMIT countChanged();
            ++i;
            ++j;
        } else {
            // An unchanged row emits nothing, so a rewrite of the slot with the same records
            // leaves the views untouched.
            if (!(m_rows[i] == rows[j])) {
                m_rows[i] = std::move(rows[j]);
                Q_EMIT dataChanged(index(int(i)), index(int(i)));
            }
            ++i;
            ++j;
        }
    }
    int selected = -1;
    for (size_t k = 0; k < m_rows.size() && !selectedName.isEmpty(); ++k) {
        if (m_rows[k].label == selectedName)
            selected = int(k);
    }
    // A selected document that moved gets its new index; one that is gone leaves -1, which clears
    // the selection.
    setSelectedIndex(selected);
}

void DocumentLoader::setSelectedIndex(int index)
{
    // An index out of range clears the selection instead of being refused, so m_selected is always
    // -1 or a valid row at this point.
    if (index < -1 || index >= rowCount())
        index = -1;
    if (index != m_selected) {
        m_selected = index;
        Q_EMIT selectedIndexChanged();
    }
}

void DocumentLoader::open()
{
    if (m_selected < 0)
        return;
    session::KissMetrics::recordEvent(session::KissMetricsEvents::SLIDES_OPEN_REQUESTED);
    openRow(m_selected);
}

void DocumentLoader::openRow(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    const Row &row = m_rows.at(size_t(index));
    if (row.data[u"Status"].toNumber() != FILE_STATUS_COMPLETE) {
        controls::CustomAlert::show(u"Please wait for that file to finish processing."_s, u"File is processing..."_s);
        return;
    }
    // Copied: the writes below may rebuild the rows.
    const amf::Value record = row.data;
    const QString name = row.label;
    // Sharing is switched on and the "YouTubeSharingOn" slot off before the document is written.
    // Any value other than a true boolean, a missing one included, counts as off.
    if (slot(MeetingEvent::FLEX_PAPER_SHARING_ON) != amf::Value(true)) {
        writeSlot(MeetingEvent::FLEX_PAPER_SHARING_ON, true);
        writeSlot(u"YouTubeSharingOn", false);
    }
    const std::optional<QString> shared = sharedName();
    const amf::Value current = slot(MeetingEvent::FLEX_PAPER_URL);
    const bool empty = current.isMissing() || (current.isString() && current.stringValue().isEmpty());
    // With nothing shared, the document is written. With "a.pdf" shared, opening "b.pdf" replaces
    // it and starts at page 1, while opening "a.pdf" again only shows the alert and keeps the
    // current page.
    if (empty || (shared && *shared != name)) {
        writeSlot(MeetingEvent::FLEX_PAPER_URL, record);
        writeSlot(MeetingEvent::FLEX_PAPER_PAGE, 1);
    } else {
        controls::CustomAlert::show(u"This file is already being shown. Please select a different file."_s,
                                    u"Same file..."_s);
    }
}

void DocumentLoader::deleteSelected()
{
    if (m_selected < 0)
        return;
    const QString name = m_rows.at(size_t(m_selected)).label;
    // An empty optional equals no name, so with no content record in the slot the deletion goes
    // ahead.
    if (sharedName() == name) {
        controls::CustomAlert::show(
            u"Sorry, but you cannot delete the file that is currently being displayed in your meeting."_s,
            u"Cannot delete"_s);
        return;
    }
    // The server is told the name alone, and no reply handler is given. The row stays until the
    // content list is read again.
    if (session::ServerCalls *calls = model().serverCalls())
        calls->call(u"deleteUserMeetingContentFile"_s, nullptr, {}, {}, {name});
}

void DocumentLoader::refresh() { FlexPaperManager::refreshServerContentList(); }

void DocumentLoader::moreInfo(int index)
{
    // Only failed rows have something to explain; for others the call does nothing.
    if (index < 0 || index >= rowCount() || m_rows.at(size_t(index)).state != RowState::Error)
        return;
    controls::CustomAlert::show(u"Error converting your file: \n"_s +
                                    m_rows.at(size_t(index)).data[u"Message"].toString() +
                                    u"\n\nYou can delete this file and try re-uploading."_s,
                                u"File error"_s);
}

void DocumentLoader::setState(ViewState state)
{
    if (state != m_state) {
        m_state = state;
        Q_EMIT stateChanged();
    }
}

// The list is flat: rows have no children, so a valid parent has a count of 0.
int DocumentLoader::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant DocumentLoader::data(const QModelIndex &index, int role) const
{
    // Turns away invalid, foreign and out-of-range indexes before m_rows.at() is reached, which
    // would throw on a bad row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(size_t(index.row()));
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case RowStateRole:
        return QVariant::fromValue(row.state);
    case IconRole:
        return QVariant::fromValue(row.icon);
    case PercentRole:
        return row.percent;
    case CannotOpenRole:
        return row.cannotOpen;
    default:
        return {};
    }
}

QHash<int, QByteArray> DocumentLoader::roleNames() const
{
    return {{LabelRole, "label"},
            {RowStateRole, "rowState"},
            {IconRole, "icon"},
            {PercentRole, "percent"},
            {CannotOpenRole, "cannotOpen"}};
}

} // namespace slides
