#pragma once

// A progress bar with a text line whose template shows the value ("%1"), the
// maximum ("%2") and the rounded percentage ("%3%"). Callers set the template
// once with setLabel and then only report progress.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace controls {

class SparkProgressBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(double value READ value NOTIFY progressChanged)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY progressChanged)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY progressChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY progressChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)

public:
    explicit SparkProgressBar(QObject *parent = nullptr);

    void setProgress(double value, double total);
    void setLabel(const QString &labelTemplate);
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    // Follows a source of (loaded, total) progress reports: total 0 or below counts as 1.
    void setProgressFromBytes(qint64 loaded, qint64 total);

    double value() const { return m_value; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    // Value over maximum, between 0 and 1, for drawing.
    double fraction() const;
    QString text() const { return m_text; }
    QString labelTemplate() const { return m_template; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // The template with its tokens filled in, as the label shows it.
    static QString fill(const QString &labelTemplate, double value, double maximum);

Q_SIGNALS:
    void progressChanged();
    void textChanged();
    void visibleChanged();

private:
    void setValue(double value);
    void refreshText();

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 1;
    QString m_template;
    QString m_text;
    bool m_visible = true;
};

} // namespace controls
