/*
 * Connects the layout settings to the geometry functions: a changed setting signals that places
 * are out of date, and each layout class passes its settings to its own arrangement.
 */
#include "features/webcams/WebcamLayouts.h"

namespace webcams {

template <typename T>
void WebcamLayoutBase::set(T &field, const T &value)
{
    // Setting an equal value again emits nothing, which spares a needless new layout.
    if (field == value)
        return;
    // Stored before the signal, so slots read the new value.
    field = value;
    Q_EMIT invalidated();
}

void WebcamLayoutBase::setHorizontalGap(double gap) { set(m_settings.horizontalGap, gap); }
void WebcamLayoutBase::setVerticalGap(double gap) { set(m_settings.verticalGap, gap); }
void WebcamLayoutBase::setHorizontalAlign(const QString &align) { set(m_settings.horizontalAlign, align); }
void WebcamLayoutBase::setVerticalAlign(const QString &align) { set(m_settings.verticalAlign, align); }

QList<QRectF> WebcamLayoutSmall::updateDisplayList(int count, double width, double height) const
{
    return webcamLayoutSmall(count, width, height, settings());
}

QList<QRectF> WebcamLayoutiPad::updateDisplayList(int count, double width, double height) const
{
    return webcamLayoutGrid(count, width, height, settings());
}

} // namespace webcams
