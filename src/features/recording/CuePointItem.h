#pragma once

// One marker above the playback bar: what happened at that moment of the
// recording, as an arrow in its colour with the label as its tooltip. Event
// markers are gray; in editor view the viewer's beginning is green and its
// end red.

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace recording {

class CuePointItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the playback bar")
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    // The label as the tooltip's rich text: names come from other
    // participants, so it is escaped, with a line for each line of the label.
    Q_PROPERTY(QString toolTip READ toolTip NOTIFY labelChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(double x READ x CONSTANT)
    Q_PROPERTY(double y READ y CONSTANT)
public:
    static constexpr int kSize = 16;

    CuePointItem(double x, double y, QObject *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QString toolTip() const;
    QColor color() const { return m_color; }
    // "green", "gray" or "red"; any other name gives gray.
    void setColor(QStringView name);
    // "downArrowUp" (initial), "downArrowOver", "upArrowUp" or "upArrowOver".
    QString state() const { return m_state; }
    void setToUpArrow();
    double x() const { return m_x; }
    double y() const { return m_y; }

    // The pointer (or a finger) rests on the marker, or has left it.
    Q_INVOKABLE void rollOver(bool over);

Q_SIGNALS:
    void labelChanged();
    void colorChanged();
    void stateChanged();

private:
    void setState(const QString &state);

    QString m_label;
    QColor m_color;
    QString m_state = QStringLiteral("downArrowUp");
    double m_x;
    double m_y;
};

} // namespace recording
