#pragma once

// The control bar's two kinds of button: SessionControlButton, a push button,
// and SessionControlToggleButton, which a tap selects. Both show an icon over a
// label that may break into lines ("<br/>"), a badge with a count, an
// attention circle and a glow while the pointer is over them.

#include "controls/ControlButton.h"

#include <QColor>
#include <QStringList>

namespace controls {

class SessionControlButtonBase : public controls::ControlButton
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the control bar's buttons")
    Q_PROPERTY(QString iconImage READ iconImage WRITE setIconImage NOTIFY iconImageChanged)
    Q_PROPERTY(bool labelVisible READ isLabelVisible WRITE setLabelVisible NOTIFY labelVisibleChanged)
    // The label parsed into rich text for the skin: "<br/>" becomes a line
    // break, bold and italic stretches stay, all else is plain text.
    Q_PROPERTY(QString buttonLabelTextFlow READ buttonLabelTextFlow NOTIFY buttonLabelTextFlowChange)
    // A second, separate parse of the same label.
    Q_PROPERTY(QString buttonLabelToolTip READ buttonLabelToolTip NOTIFY buttonLabelTextFlowChange)
    // The label's lines as plain text, and joined by spaces for reading aloud.
    Q_PROPERTY(QStringList buttonLabelLines READ buttonLabelLines NOTIFY buttonLabelTextFlowChange)
    Q_PROPERTY(QString buttonLabelPlainText READ buttonLabelPlainText NOTIFY buttonLabelTextFlowChange)
    Q_PROPERTY(QColor glowFilterColor READ glowFilterColor WRITE setGlowFilterColor NOTIFY glowFilterColorChanged)
    Q_PROPERTY(int notificationCount READ notificationCount WRITE setNotificationCount NOTIFY notificationCountChanged)
    Q_PROPERTY(bool showAttentionCircle READ showAttentionCircle WRITE setShowAttentionCircle NOTIFY
                   showAttentionCircleChanged)

public:
    static constexpr int kMaxNotificationCount = 999;

    QString iconImage() const { return m_iconImage; }
    void setIconImage(const QString &iconImage);
    bool isLabelVisible() const { return m_labelVisible; }
    void setLabelVisible(bool visible);
    QString buttonLabelTextFlow() const { return m_textFlow; }
    QString buttonLabelToolTip() const { return m_toolTipFlow; }
    QStringList buttonLabelLines() const { return m_lines; }
    QString buttonLabelPlainText() const { return m_lines.join(u' '); }
    QColor glowFilterColor() const { return m_glowFilterColor; }
    void setGlowFilterColor(const QColor &color);
    int notificationCount() const { return m_notificationCount; }
    // Kept between 0 and 999.
    void setNotificationCount(int count);
    bool showAttentionCircle() const { return m_showAttentionCircle; }
    void setShowAttentionCircle(bool show);

    struct ParsedLabel
    {
        QString richText;
        QStringList lines;
    };
    // Reads `label` as rich-text markup and writes it out again in the small
    // set of markup the skins draw; text that is not valid markup reads as text.
    static ParsedLabel parseLabel(const QString &label);

Q_SIGNALS:
    void iconImageChanged();
    void labelVisibleChanged();
    void buttonLabelTextFlowChange();
    void glowFilterColorChanged();
    void notificationCountChanged();
    void showAttentionCircleChanged();

protected:
    explicit SessionControlButtonBase(bool toggles, QObject *parent);

private:
    void onLabelChanged();

    QString m_iconImage;
    bool m_labelVisible = true;
    QString m_textFlow;
    QString m_toolTipFlow;
    QStringList m_lines;
    QColor m_glowFilterColor = QColor(0x8F, 0xDA, 0x1B);
    int m_notificationCount = 0;
    bool m_showAttentionCircle = false;
};

class SessionControlButton : public controls::SessionControlButtonBase
{
    Q_OBJECT
    QML_ELEMENT
    // The side of the tooltip's pointer; empty means none given, drawn as "top".
    Q_PROPERTY(QString tooltipDirection READ tooltipDirection WRITE setTooltipDirection NOTIFY tooltipDirectionChanged)

public:
    explicit SessionControlButton(QObject *parent = nullptr);

    QString tooltipDirection() const { return m_tooltipDirection; }
    void setTooltipDirection(const QString &direction);

Q_SIGNALS:
    void tooltipDirectionChanged();

private:
    QString m_tooltipDirection;
};

class SessionControlToggleButton : public controls::SessionControlButtonBase
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SessionControlToggleButton(QObject *parent = nullptr);
};

} // namespace controls
