/*
 * Holds one pending request between pick() and the dialog's answer, through choose() or cancel().
 */
#include "FilePicker.h"

using namespace Qt::StringLiterals;

namespace slides {

void QuickFilePicker::pick(const QString &filterName, const QStringList &patterns, QObject *context,
                           std::function<void(const QString &path)> chosen)
{
    m_nameFilters = {filterName + u" ("_s + patterns.join(u' ') + u')'};
    m_context = context;
    m_chosen = std::move(chosen);
    Q_EMIT opened();
}

void QuickFilePicker::choose(const QUrl &file)
{
    // Emptied before the call, so the callback runs at most once and may itself call pick()
    // without its new request being wiped. A non-local URL also uses up the request.
    auto chosen = std::exchange(m_chosen, {});
    if (chosen && m_context && file.isLocalFile())
        chosen(file.toLocalFile());
}

void QuickFilePicker::cancel() { m_chosen = {}; }

} // namespace slides
