#pragma once

// The dialog "What Would You Like To Share?": a monitor, or one window from
// the capture program's list, and a quality. On opening it tells the capture
// program the frame rate and bandwidth to use, from the measured upload
// speed; the choice leaves as "onScreenShareSettings" for the presenter
// display. The capture program's answers may come at any time, or never.

#include "features/screenshare/CaptureMessages.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace screenshare {

class ScreenSharingPreferencesModal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by a presenter display")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool supportsAppSharing READ supportsAppSharing CONSTANT)
    Q_PROPERTY(bool isSlowScreenSharing READ isSlowScreenSharing CONSTANT)
    Q_PROPERTY(int minimumHeight READ minimumHeight CONSTANT)
    Q_PROPERTY(QStringList monitorLabels READ monitorLabels NOTIFY monitorsChanged)
    Q_PROPERTY(QVariantList monitorShown READ monitorShown NOTIFY monitorsChanged)
    Q_PROPERTY(QVariantList windows READ windows NOTIFY windowsChanged)
    Q_PROPERTY(bool loadingWindows READ loadingWindows NOTIFY windowsChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectionChanged)
    Q_PROPERTY(QString shareAppLabel READ shareAppLabel NOTIFY selectionChanged)
    Q_PROPERTY(int quality READ quality WRITE setQuality NOTIFY qualityChanged)

public:
    // The two qualities to choose from.
    enum Quality { LowQuality = 1, HighQuality = 4 };
    Q_ENUM(Quality)

    struct CaptureRate
    {
        int framesPerSecond = 4;
        double kilobytesPerSecond = 0;
        bool slow = false;
    };
    // Half the measured upload (kilobits a second), in kilobytes a second, capped, and its frame rate.
    static CaptureRate captureRate(double uploadKilobits);
    // Whether windows can be shared on the named operating system.
    static bool offersWindowSharing(const QString &osName);

    // Opens a new dialog over the meeting screen; none without a pop-up layer.
    static ScreenSharingPreferencesModal *open();
    static void close(ScreenSharingPreferencesModal *dialog);
    // The operating system's name the dialogs go by (the device's, unless a test says otherwise).
    static void setOsName(const QString &name);

    QString title() const;
    bool supportsAppSharing() const { return m_supportsAppSharing; }
    bool isSlowScreenSharing() const { return m_rate.slow; }
    int minimumHeight() const { return m_rate.slow ? 600 : 0; }
    QStringList monitorLabels() const { return m_monitorLabels; }
    QVariantList monitorShown() const;
    QVariantList windows() const;
    bool loadingWindows() const { return m_loadingWindows; }
    int selectedRow() const { return m_selectedRow; }
    QString shareAppLabel() const { return m_shareAppLabel; }
    int quality() const { return m_quality; }
    void setQuality(int quality);

    void setNumberOfMonitors(int count);
    void populateAppList(const QString &text);
    void VMCDPlugin_populateAppList(const QString &text);

    Q_INVOKABLE void chooseMonitor(int index);
    Q_INVOKABLE void selectRow(int row);
    Q_INVOKABLE void doubleClickRow(int row);
    Q_INVOKABLE void shareApp();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void recommendPresentations();

Q_SIGNALS:
    void monitorsChanged();
    void windowsChanged();
    void selectionChanged();
    void qualityChanged();

private:
    ScreenSharingPreferencesModal();
    void setWindows(std::vector<CaptureWindow> windows);
    void choose(double monitor, const QString &application);
    void closeSelf();

    CaptureRate m_rate;
    bool m_supportsAppSharing = true;
    QStringList m_monitorLabels;
    std::array<bool, 3> m_monitorShown{true, false, false};
    std::vector<CaptureWindow> m_windows;
    bool m_loadingWindows = false;
    int m_selectedRow = -1;
    QString m_shareAppLabel;
    int m_quality = HighQuality;
};

} // namespace screenshare
