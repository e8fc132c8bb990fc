#pragma once

// The dialog "What Would You Like To Share?": a monitor, or one window from
// the capture program's list, and a quality. On opening it tells the capture
// program the frame rate and bandwidth to use, from the measured upload
// speed; the choice leaves as "onScreenShareSettings" for the presenter
// display. The capture program's answers may come at any time, or never.

#include "features/screenshare/CaptureMessages.h"
#include "session/PL_ModalDialogPanel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace screenshare {

class ScreenSharingPreferencesModal : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by a presenter display")
    Q_PROPERTY(ViewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool supportsAppSharing READ supportsAppSharing NOTIFY stateChanged)
    Q_PROPERTY(bool isSlowScreenSharing READ isSlowScreenSharing NOTIFY rateChanged)
    Q_PROPERTY(int dialogHeight READ dialogHeight NOTIFY rateChanged)
    Q_PROPERTY(int minimumWidth READ minimumWidth CONSTANT)
    Q_PROPERTY(QStringList monitorLabels READ monitorLabels NOTIFY monitorsChanged)
    Q_PROPERTY(QVariantList monitorShown READ monitorShown NOTIFY monitorsChanged)
    Q_PROPERTY(QVariantList windows READ windows NOTIFY windowsChanged)
    Q_PROPERTY(bool loadingWindows READ loadingWindows NOTIFY windowsChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectionChanged)
    Q_PROPERTY(QString shareAppLabel READ shareAppLabel NOTIFY selectionChanged)
    Q_PROPERTY(int quality READ quality WRITE setQuality NOTIFY qualityChanged)

public:
    static constexpr QStringView TITLE = u"What Would You Like To Share?";
    static constexpr int MINIMUM_WIDTH = 720;
    // The height of the dialog on a slow connection, which has its notice to show.
    static constexpr int SLOW_HEIGHT = 600;

    // "Windows" offers a monitor or one window; "Mac" a monitor only.
    enum class ViewState { Windows, Mac };
    Q_ENUM(ViewState)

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

    explicit ScreenSharingPreferencesModal(QObject *parent = nullptr);
    ~ScreenSharingPreferencesModal() override;

    // Opens a new dialog, modal and centred over the meeting screen; none without a screen to open on.
    static ScreenSharingPreferencesModal *open();
    // Closes `dialog` if it is still open.
    static void close(ScreenSharingPreferencesModal *dialog);
    // The operating system's name the dialogs go by (the device's, unless a test says otherwise).
    static void setOsName(const QString &name);

    QUrl skin() const override;
    ViewState state() const { return m_state; }
    bool supportsAppSharing() const { return m_supportsAppSharing; }
    bool isSlowScreenSharing() const { return m_rate.slow; }
    // Zero leaves the height to the content.
    int dialogHeight() const { return m_rate.slow ? SLOW_HEIGHT : 0; }
    int minimumWidth() const { return MINIMUM_WIDTH; }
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
    void stateChanged();
    void rateChanged();
    void monitorsChanged();
    void windowsChanged();
    void selectionChanged();
    void qualityChanged();

protected:
    // Added to the screen: the answers are heard, the capture program is
    // told its rate, and asked for its monitors and, where offered, windows.
    void creationCompleteHandler() override;

private:
    void setWindows(std::vector<CaptureWindow> windows);
    void choose(double monitor, const QString &application);
    void closeSelf();
    void setBusy(bool busy);

    CaptureRate m_rate;
    ViewState m_state = ViewState::Windows;
    bool m_supportsAppSharing = true;
    QStringList m_monitorLabels;
    std::array<bool, 3> m_monitorShown{true, false, false};
    std::vector<CaptureWindow> m_windows;
    bool m_loadingWindows = false;
    bool m_busy = false; // the busy cursor is ours to take away
    int m_selectedRow = -1;
    QString m_shareAppLabel;
    int m_quality = HighQuality;
};

} // namespace screenshare
