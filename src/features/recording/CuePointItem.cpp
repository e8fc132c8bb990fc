/*
 * Keeps a marker's label, colour and arrow state, signalling only when a value really changes. The
 * state name joins a direction and a hover part, and hovering replaces only the latter.
 */
#include "CuePointItem.h"

using namespace Qt::StringLiterals;

namespace recording {

CuePointItem::CuePointItem(double x, double y, QObject *parent) : QObject(parent), m_color(0xC2C2C2), m_x(x), m_y(y) {}

void CuePointItem::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    Q_EMIT labelChanged();
}

// Escaping comes first, or the inserted breaks would be escaped too: "A<B", newline, "C" becomes
// "A&lt;B<br/>C".
QString CuePointItem::toolTip() const { return m_label.toHtmlEscaped().replace(u'\n', u"<br/>"_s); }

void CuePointItem::setColor(QStringView name)
{
    const QColor color(name == u"green" ? 0x7EC018 : name == u"red" ? 0xC20000 : 0xC2C2C2);
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
}

void CuePointItem::setToUpArrow() { setState(u"upArrowUp"_s); }

void CuePointItem::rollOver(bool over)
{
    // The prefix carries the direction, so upArrowOver returns to upArrowUp when the pointer
    // leaves.
    const bool up = m_state.startsWith(u"upArrow"_s);
    setState(up ? (over ? u"upArrowOver"_s : u"upArrowUp"_s) : (over ? u"downArrowOver"_s : u"downArrowUp"_s));
}

void CuePointItem::setState(const QString &state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

} // namespace recording
