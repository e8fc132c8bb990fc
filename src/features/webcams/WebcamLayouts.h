#pragma once

// The layout objects of the webcam strip's tile group: one row of 4:3 tiles
// above shared content, or a grid of squares when the stage shows webcams
// alone. The strip makes a fresh one on every change of its size state and
// sets its gaps and alignment; a change that alters a value invalidates the
// group, so its tiles are placed again.

#include "features/webcams/WebcamLayout.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace webcams {

class WebcamLayoutBase : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double horizontalGap READ horizontalGap WRITE setHorizontalGap NOTIFY invalidated)
    Q_PROPERTY(double verticalGap READ verticalGap WRITE setVerticalGap NOTIFY invalidated)
    Q_PROPERTY(QString horizontalAlign READ horizontalAlign WRITE setHorizontalAlign NOTIFY invalidated)
    Q_PROPERTY(QString verticalAlign READ verticalAlign WRITE setVerticalAlign NOTIFY invalidated)

public:
    double horizontalGap() const { return m_settings.horizontalGap; }
    double verticalGap() const { return m_settings.verticalGap; }
    QString horizontalAlign() const { return m_settings.horizontalAlign; }
    QString verticalAlign() const { return m_settings.verticalAlign; }
    void setHorizontalGap(double gap);
    void setVerticalGap(double gap);
    void setHorizontalAlign(const QString &align);
    void setVerticalAlign(const QString &align);

    // The places of `count` tiles, in the group's order, in an area of that size.
    virtual QList<QRectF> updateDisplayList(int count, double width, double height) const = 0;

Q_SIGNALS:
    // A setting changed: the group's tiles are to be placed again.
    void invalidated();

protected:
    using QObject::QObject;
    const WebcamLayoutSettings &settings() const { return m_settings; }

private:
    template <typename T>
    void set(T &field, const T &value);

    WebcamLayoutSettings m_settings;
};

class WebcamLayoutSmall : public WebcamLayoutBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the strip")
public:
    explicit WebcamLayoutSmall(QObject *parent = nullptr) : WebcamLayoutBase(parent) {}
    QList<QRectF> updateDisplayList(int count, double width, double height) const override;
};

class WebcamLayoutiPad : public WebcamLayoutBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the strip")
public:
    explicit WebcamLayoutiPad(QObject *parent = nullptr) : WebcamLayoutBase(parent) {}
    QList<QRectF> updateDisplayList(int count, double width, double height) const override;
};

} // namespace webcams
