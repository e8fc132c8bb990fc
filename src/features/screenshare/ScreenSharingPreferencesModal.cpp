/*
 * Lets the presenter pick a monitor or a window and sends that choice out as one settings event.
 * Once on screen, the dialog registers for the capture program's answers, sends it a frame rate
 * and bandwidth, and then asks for monitors and windows. Answers fill the lists through
 * setNumberOfMonitors() and setWindows(); clicks end in choose() or cancel(), which dispatch first
 * and close afterwards. Listeners may destroy the dialog during that dispatch, so both check that
 * it still exists. The busy cursor belongs to the whole application and is tracked by m_busy.
 */
#include "ScreenSharingPreferencesModal.h"

#include "PresenterStates.h"
#include "WebcamScreenSharingControls.h"
#include "controls/PopUpLayer.h"
#include "platform/device/HostBridge.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSysInfo>

#include <memory>

using namespace Qt::StringLiterals;

namespace screenshare {

namespace {

using session::MeetingEvent;

QString &osNameOverride()
{
    static QString name;
    return name;
}

// An empty override means the device's own name, so setOsName() with an empty string undoes an
// earlier one.
QString osName() { return osNameOverride().isEmpty() ? QSysInfo::prettyProductName() : osNameOverride(); }

void dispatch(QStringView type, bool bubbles, amf::Value data = amf::Value::null())
{
    session::PL_ModelLocator::getInstance()->messageTarget()->dispatchEvent(
        MeetingEvent(type, bubbles, false, std::move(data)));
}

} // namespace

ScreenSharingPreferencesModal::CaptureRate ScreenSharingPreferencesModal::captureRate(double uploadKilobits)
{
    CaptureRate rate;
    // Eight bits make a byte, and half the upload is left free: 600 kilobits give 37.5 kilobytes
    // and 2 frames a second, 400 give 25, which is slow with 1 frame, and 5000 give 312.5, cut to
    // 256 with the default 4 frames.
    rate.kilobytesPerSecond = uploadKilobits / 8 / 2;
    // Written as a negation so that NaN is caught along with negative numbers; both become 0 and
    // so count as slow.
    if (!(rate.kilobytesPerSecond >= 0))
        rate.kilobytesPerSecond = 0;
    if (rate.kilobytesPerSecond > 256)
        rate.kilobytesPerSecond = 256;
    else if (rate.kilobytesPerSecond < 32) {
        rate.framesPerSecond = 1;
        rate.slow = true;
    } else if (rate.kilobytesPerSecond < 48)
        rate.framesPerSecond = 2;
    else if (rate.kilobytesPerSecond < 64)
        rate.framesPerSecond = 3;
    return rate;
}

bool ScreenSharingPreferencesModal::offersWindowSharing(const QString &name)
{
    if (name.startsWith(u"Win"))
        return true;
    if (!name.startsWith(u"Mac"))
        return false;
    // Skips the seven characters of "Mac OS ". "Mac OS 10.5" gives 10 and 5 and is turned down,
    // "Mac OS 10.6.8" is accepted. A part that is absent or no number counts as 0.
    const QStringList parts = name.mid(7).split(u'.');
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return !(major < 10 || (major == 10 && minor < 6));
}

void ScreenSharingPreferencesModal::setOsName(const QString &name) { osNameOverride() = name; }

ScreenSharingPreferencesModal::ScreenSharingPreferencesModal(QObject *parent)
    : PL_ModalDialogPanel(TITLE.toString(), parent)
{
    setObjectName(u"screenSharingPreferencesModal"_s);
    m_monitorLabels = {u"Share Full Screen"_s, u"Share Monitor 2"_s, u"Share Monitor 3"_s};
    // A choice made after the demotion would start a share for an attendee.
    closeOnDemotion();
}

// A busy cursor left behind would stay over the whole client: a dialog that goes takes its own away.
ScreenSharingPreferencesModal::~ScreenSharingPreferencesModal() { setBusy(false); }

void ScreenSharingPreferencesModal::creationCompleteHandler()
{
    PL_ModalDialogPanel::creationCompleteHandler();
    auto *model = session::PL_ModelLocator::getInstance();
    // The callbacks are in place before any request goes out, so even an immediate answer finds
    // its listener.
    device::HostBridge &page = model->hostBridge();
    // The dialog opened last hears the answers.
    page.addCallback(u"Plugin_setNumberOfMonitors"_s, this, [this](const amf::Value &count) {
        setNumberOfMonitors(int(count.toNumber()));
    });
    page.addCallback(
        u"Plugin_populateAppList"_s, this, [this](const amf::Value &text) { populateAppList(text.toString()); });
    page.addCallback(u"VMCDPlugin_populateAppList"_s, this, [this](const amf::Value &text) {
        VMCDPlugin_populateAppList(text.toString());
    });
    page.addCallback(u"VMCDPlugin_setNumberOfMonitors"_s, this, [this](const amf::Value &text) {
        if (const std::optional<int> count = driverMonitorCount(text.toString()))
            setNumberOfMonitors(*count);
    });
    m_rate = captureRate(model->uploadBandwidth());
    model->hostCommand(u"setScreenSharingFPSandMaxBandwidth"_s, {m_rate.framesPerSecond, m_rate.kilobytesPerSecond});
    Q_EMIT rateChanged();

    m_supportsAppSharing = offersWindowSharing(osName());
    m_state = m_supportsAppSharing ? ViewState::Windows : ViewState::Mac;
    Q_EMIT stateChanged();
    if (m_supportsAppSharing) {
        // The waiting state is set before the request, because the answer clears it in
        // setWindows(). If no answer comes, cancel() or the destructor still takes the cursor
        // away.
        m_loadingWindows = true;
        Q_EMIT windowsChanged();
        setBusy(true);
        model->hostCommand(u"getAvailableWindows"_s);
    }
    model->hostCommand(u"getNumMonitors"_s);
}

ScreenSharingPreferencesModal *ScreenSharingPreferencesModal::open()
{
    controls::PopUpLayer *layer = shellLayer();
    if (!layer)
        return nullptr;
    // The dialog's ownership moves into the panel's open(); the caller gets a plain pointer and
    // must not delete it.
    return PL_ModalDialogPanel::open(*layer, std::make_unique<ScreenSharingPreferencesModal>());
}

void ScreenSharingPreferencesModal::close(ScreenSharingPreferencesModal *dialog)
{
    if (dialog)
        dialog->closeDialogBox();
}

QUrl ScreenSharingPreferencesModal::skin() const
{
    return QUrl(u"qrc:/Velmora/ScreenShare/ScreenSharingPreferencesModalSkin.qml"_s);
}

void ScreenSharingPreferencesModal::setBusy(bool busy)
{
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. Without
    // this check a second setBusy(false) would remove a cursor that someone else had set.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

QVariantList ScreenSharingPreferencesModal::monitorShown() const
{
    return {m_monitorShown[0], m_monitorShown[1], m_monitorShown[2]};
}

QVariantList ScreenSharingPreferencesModal::windows() const
{
    QVariantList rows;
    for (const CaptureWindow &window : m_windows)
        rows.append(QVariantMap{{u"label"_s, window.label}, {u"value"_s, window.value}});
    return rows;
}

void ScreenSharingPreferencesModal::setQuality(int quality)
{
    if (quality == m_quality)
        return;
    m_quality = quality;
    Q_EMIT qualityChanged();
}

void ScreenSharingPreferencesModal::setNumberOfMonitors(int count)
{
    switch (count) {
    case 1:
        m_monitorLabels[0] = u"Share Full Screen"_s;
        m_monitorShown[0] = true;
        break;
    case 2:
        // The first entry is shown from the start, so only its label changes here: "Share Full
        // Screen" would be unclear beside a second monitor.
        m_monitorLabels[0] = u"Share Monitor 1"_s;
        m_monitorLabels[1] = u"Share Monitor 2"_s;
        m_monitorShown[1] = true;
        break;
    case 3:
        m_monitorLabels = {u"Share Monitor 1"_s, u"Share Monitor 2"_s, u"Share Monitor 3"_s};
        m_monitorShown[1] = true;
        m_monitorShown[2] = true;
        break;
    default:
        // Any other count, such as 0 or 4, leaves the entries as they were and signals nothing.
        return;
    }
    Q_EMIT monitorsChanged();
}

void ScreenSharingPreferencesModal::populateAppList(const QString &text) { setWindows(appletWindowList(text)); }

void ScreenSharingPreferencesModal::VMCDPlugin_populateAppList(const QString &text)
{
    setWindows(driverWindowList(text));
}

void ScreenSharingPreferencesModal::setWindows(std::vector<CaptureWindow> windows)
{
    m_windows = std::move(windows);
    m_loadingWindows = false;
    setBusy(false);
    // A row number means nothing in a new list, so the selection and its button label go with the
    // old one.
    m_selectedRow = -1;
    m_shareAppLabel.clear();
    Q_EMIT windowsChanged();
    Q_EMIT selectionChanged();
}

void ScreenSharingPreferencesModal::selectRow(int row)
{
    if (row < 0 || row >= int(m_windows.size()))
        return;
    m_selectedRow = row;
    m_shareAppLabel = u"Share '"_s + m_windows[size_t(row)].label + u"'"_s;
    Q_EMIT selectionChanged();
}

void ScreenSharingPreferencesModal::doubleClickRow(int row)
{
    selectRow(row);
    // selectRow() ignores a row outside the list, and then the earlier selection must not be
    // shared in its place. For -1 with nothing selected the two are equal, but shareApp() stops on
    // a negative row.
    if (m_selectedRow == row)
        shareApp();
}

void ScreenSharingPreferencesModal::chooseMonitor(int index)
{
    if (index < 0 || index > 2)
        return;
    // The native driver is told directly and before the settings event, so its choice is already
    // made when listeners act on the event.
    if (session::PL_ModelLocator::getInstance()->hasNativeScreenSharingPlugin())
        WebcamScreenSharingControls::getInstance().setMonitor(index);
    choose(index, {});
}

void ScreenSharingPreferencesModal::shareApp()
{
    if (m_selectedRow < 0)
        return;
    const QString value = m_windows[size_t(m_selectedRow)].value;
    if (session::PL_ModelLocator::getInstance()->hasNativeScreenSharingPlugin())
        WebcamScreenSharingControls::getInstance().setApplication(value);
    // With an application name the monitor is just a filler 0; chooseMonitor() does the reverse
    // and leaves the name empty.
    choose(0, value);
}

void ScreenSharingPreferencesModal::choose(double monitor, const QString &application)
{
    // Frame rate and byte limit keep the defaults of the settings type. The measured rate is not
    // repeated here, as creationCompleteHandler() has already sent it.
    const ScreenSharingCaptureSettingsVO settings{monitor, application, double(m_quality)};
    const amf::Value record = amf::Value::object({{u"monitor"_s, settings.monitor},
                                                  {u"applicationName"_s, settings.applicationName},
                                                  {u"quality"_s, settings.quality},
                                                  {u"fps"_s, settings.fps},
                                                  {u"maxBytesPerSecond"_s, settings.maxBytesPerSecond}});
    QPointer<ScreenSharingPreferencesModal> self(this);
    dispatch(MeetingEvent::ON_SCREEN_SHARE_SETTINGS, true, record);
    if (self)
        closeSelf();
}

void ScreenSharingPreferencesModal::cancel()
{
    QPointer<ScreenSharingPreferencesModal> self(this);
    dispatch(MeetingEvent::ON_SCREEN_SHARE_CANCEL, true);
    // A dialog destroyed by a listener has given up its cursor in the destructor, so there is
    // nothing left to do.
    if (!self)
        return;
    setBusy(false);
    closeSelf();
}

void ScreenSharingPreferencesModal::recommendPresentations()
{
    cancel();
    // The dialog may be gone after cancel(). This call is still possible because dispatch() is a
    // free function and uses no member; keep it so.
    dispatch(MeetingEvent::FLEX_PAPER_BUTTON_CLICK, false);
}

void ScreenSharingPreferencesModal::closeSelf() { closeDialogBox(); }

} // namespace screenshare
