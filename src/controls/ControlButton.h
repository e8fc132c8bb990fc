#pragma once

// A control that can be tapped: a push button, or a toggle button or check box
// that a tap selects and deselects. It carries the label, icon and tooltip text
// its skin shows, and picks the skin's state from being enabled, selected,
// pressed and hovered; the skin reports the last two and the taps.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace controls {

class ControlButton : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    // A glyph of the icon font by its ligature name; empty for none.
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QString toolTip READ toolTip WRITE setToolTip NOTIFY toolTipChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    // A tap flips `selected` before the click is reported.
    Q_PROPERTY(bool toggles READ toggles WRITE setToggles NOTIFY togglesChanged)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool hovered READ isHovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool pressed READ isPressed WRITE setPressed NOTIFY pressedChanged)
    Q_PROPERTY(SkinState skinState READ skinState NOTIFY skinStateChanged)
    // The state's name as the skins' `states` use it: "up", "overAndSelected", ...
    Q_PROPERTY(QString skinStateName READ skinStateName NOTIFY skinStateChanged)

public:
    enum SkinState { Up, Over, Down, Disabled, UpAndSelected, OverAndSelected, DownAndSelected, DisabledAndSelected };
    Q_ENUM(SkinState)

    explicit ControlButton(QObject *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool toggles() const { return m_toggles; }
    void setToggles(bool toggles);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool isPressed() const { return m_pressed; }
    void setPressed(bool pressed);

    SkinState skinState() const;
    QString skinStateName() const { return stateName(skinState()); }

    // Disabled goes before pressed, pressed before hovered; a selected control
    // takes the "...AndSelected" twin of the state.
    static SkinState chooseSkinState(bool enabled, bool selected, bool pressed, bool hovered);
    static QString stateName(SkinState state);

    // A tap, or a press on a full-form tip; ignored while disabled.
    Q_INVOKABLE void click();

Q_SIGNALS:
    void labelChanged();
    void iconChanged();
    void toolTipChanged();
    void enabledChanged();
    void togglesChanged();
    void selectedChanged();
    void hoveredChanged();
    void pressedChanged();
    void skinStateChanged();
    void clicked();

private:
    void refreshState();

    QString m_label;
    QString m_icon;
    QString m_toolTip;
    bool m_enabled = true;
    bool m_toggles = false;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pressed = false;
    SkinState m_state = Up;
};

} // namespace controls
