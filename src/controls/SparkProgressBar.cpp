/*
 * Keeps a value within a range and fills a label template from it. Changes of range or value go
 * through setValue, which clamps, and then emit progressChanged; setProgress and setLabel also
 * refill the text, with textChanged emitted only if it differs.
 */
#include "controls/SparkProgressBar.h"

#include "platform/amf/Value.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace controls {

SparkProgressBar::SparkProgressBar(QObject *parent) : QObject(parent) {}

QString SparkProgressBar::fill(const QString &labelTemplate, double value, double maximum)
{
    // Halves round up: 1 of 8 is 12.5 and shows as 13%. A maximum of 0 or below gives 0%.
    const double percent = maximum > 0 ? std::floor(value / maximum * 100 + 0.5) : 0;
    QString out = labelTemplate;
    out.replace(u"%1"_s, amf::numberToString(value));
    out.replace(u"%2"_s, amf::numberToString(maximum));
    out.replace(u"%3%"_s, amf::numberToString(percent) + u'%');
    return out;
}

// The upper bound is never below the minimum, as std::clamp requires ordered bounds.
void SparkProgressBar::setValue(double value)
{
    // The value stays within the range, as the range's own rule says.
    m_value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
}

void SparkProgressBar::setProgress(double value, double total)
{
    // The maximum is set first because setValue clamps against it.
    m_maximum = total > 0 ? total : 1;
    setValue(value);
    Q_EMIT progressChanged();
    refreshText();
}

void SparkProgressBar::setProgressFromBytes(qint64 loaded, qint64 total)
{
    m_maximum = total > 0 ? double(total) : 1;
    setValue(double(loaded));
    Q_EMIT progressChanged();
}

void SparkProgressBar::setLabel(const QString &labelTemplate)
{
    m_template = labelTemplate;
    refreshText();
}

void SparkProgressBar::setMinimum(double minimum)
{
    m_minimum = minimum;
    setValue(m_value);
    Q_EMIT progressChanged();
}

void SparkProgressBar::setMaximum(double maximum)
{
    m_maximum = maximum;
    setValue(m_value);
    Q_EMIT progressChanged();
}

double SparkProgressBar::fraction() const
{
    // Avoids dividing by zero; 5 of 20 gives 0.25.
    const double divisor = m_maximum > 0 ? m_maximum : 1;
    return std::clamp(m_value / divisor, 0.0, 1.0);
}

void SparkProgressBar::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged();
}

void SparkProgressBar::refreshText()
{
    const QString text = fill(m_template, m_value, m_maximum);
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

} // namespace controls
