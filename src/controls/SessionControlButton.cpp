/*
 * Turns a button's label markup into the forms the skin shows and keeps the plain properties of
 * the control bar's buttons. A labelChanged signal from the base class leads to parseLabel, whose
 * results are cached in members that the getters return. The push and toggle buttons differ in the
 * flag they hand to the shared constructor, and the push button adds a tooltip direction.
 */
#include "controls/SessionControlButton.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace controls {

SessionControlButtonBase::SessionControlButtonBase(bool toggles, QObject *parent) : ControlButton(parent)
{
    setToggles(toggles);
    connect(this, &ControlButton::labelChanged, this, &SessionControlButtonBase::onLabelChanged);
}

// Lets QTextDocument read the markup, then walks its blocks and their runs of equal format,
// building the rich text and the plain lines side by side. "Save<br/><b>all</b>" gives that same
// rich text and the lines "Save" and "all".
SessionControlButtonBase::ParsedLabel SessionControlButtonBase::parseLabel(const QString &label)
{
    QTextDocument document;
    document.setHtml(label);
    ParsedLabel parsed;
    QString line;
    const auto endLine = [&] {
        parsed.lines.append(line);
        line.clear();
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A new paragraph counts as a line break, except before the first.
        if (block != document.begin()) {
            parsed.richText += u"<br/>"_s;
            endLine();
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const bool bold = format.fontWeight() >= QFont::DemiBold;
            const bool italic = format.fontItalic();
            // Pictures and other embedded objects are not part of a label.
            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter);
            // QTextDocument stores a "<br/>" inside a paragraph as a line separator character, so
            // a fragment can span several lines.
            const QStringList pieces = text.split(QChar::LineSeparator);
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (i > 0) {
                    parsed.richText += u"<br/>"_s;
                    endLine();
                }
                if (pieces[i].isEmpty())
                    continue;
                // The fragment's text is already decoded, so "&" must become "&amp;" again for the
                // rich text; the plain line takes it unescaped.
                QString piece = pieces[i].toHtmlEscaped();
                if (italic)
                    piece = u"<i>"_s + piece + u"</i>"_s;
                if (bold)
                    piece = u"<b>"_s + piece + u"</b>"_s;
                parsed.richText += piece;
                line += pieces[i];
            }
        }
    }
    // Lines are closed by the break that follows them, and the last one has none. An empty label
    // would leave a single empty line, which is dropped so that the list is empty.
    endLine();
    if (parsed.lines.size() == 1 && parsed.lines.front().isEmpty())
        parsed.lines.clear();
    return parsed;
}

void SessionControlButtonBase::onLabelChanged()
{
    // Two separate parses, as each display takes its own flow.
    const ParsedLabel flow = parseLabel(label());
    const ParsedLabel tip = parseLabel(label());
    // One signal serves four properties, so the members are set before it is emitted.
    m_textFlow = flow.richText;
    m_lines = flow.lines;
    m_toolTipFlow = tip.richText;
    Q_EMIT buttonLabelTextFlowChange();
}

void SessionControlButtonBase::setIconImage(const QString &iconImage)
{
    if (m_iconImage == iconImage)
        return;
    m_iconImage = iconImage;
    Q_EMIT iconImageChanged();
}

void SessionControlButtonBase::setLabelVisible(bool visible)
{
    if (m_labelVisible == visible)
        return;
    m_labelVisible = visible;
    Q_EMIT labelVisibleChanged();
}

void SessionControlButtonBase::setGlowFilterColor(const QColor &color)
{
    if (m_glowFilterColor == color)
        return;
    m_glowFilterColor = color;
    Q_EMIT glowFilterColorChanged();
}

void SessionControlButtonBase::setNotificationCount(int count)
{
    // Clamped before the comparison: going from 1200 to 1500 stays at 999 and emits nothing.
    count = std::clamp(count, 0, kMaxNotificationCount);
    if (m_notificationCount == count)
        return;
    m_notificationCount = count;
    Q_EMIT notificationCountChanged();
}

void SessionControlButtonBase::setShowAttentionCircle(bool show)
{
    if (m_showAttentionCircle == show)
        return;
    m_showAttentionCircle = show;
    Q_EMIT showAttentionCircleChanged();
}

SessionControlButton::SessionControlButton(QObject *parent) : SessionControlButtonBase(false, parent) {}

void SessionControlButton::setTooltipDirection(const QString &direction)
{
    if (m_tooltipDirection == direction)
        return;
    m_tooltipDirection = direction;
    Q_EMIT tooltipDirectionChanged();
}

SessionControlToggleButton::SessionControlToggleButton(QObject *parent) : SessionControlButtonBase(true, parent) {}

} // namespace controls
