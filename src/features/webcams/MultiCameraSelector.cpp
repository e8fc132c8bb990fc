/*
 * Fills the device dialog from the camera and microphone managers, keeps the chosen rows, and
 * hands the choice back on save. Opening runs refresh() first and then sets the selections, since
 * the setters check a row against the managers' current lists. Saving writes to the managers
 * before it raises the bus events, and then asks to be closed through closeRequested, which the
 * constructor ties to closeDialogBox. The managers and the model may be absent, in which case the
 * lists are empty and events are not raised.
 */
#include "features/webcams/MultiCameraSelector.h"

#include "features/audio/MicManager.h"
#include "features/devices/WebcamManager.h"
#include "platform/device/Scheduler.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace webcams {

namespace {

session::PL_ModelLocator *model() { return session::PL_ModelLocator::getInstance(); }

devices::WebcamManager *cameras() { return devices::WebcamManager::getInstance(); }

void raise(QStringView type, const amf::Value &data = amf::Value::null())
{
    if (auto *m = model())
        m->messageTarget()->dispatchEvent(MeetingEvent(type, false, false, data));
}

// With one device its row; with several the remembered one while it is still there; else none.
int firstSelection(int count, int remembered)
{
    // With three devices a remembered 2 gives row 2, while a remembered 3 is past the end and
    // gives -1.
    return count == 1 ? 0 : (remembered != -1 && remembered < count ? remembered : -1);
}

} // namespace

MultiCameraSelector::MultiCameraSelector(device::Scheduler &scheduler, QObject *parent)
    : PL_ModalDialogPanel(titleOf(ViewState::WebcamOrMicNotFound), parent), m_scheduler(scheduler)
{
    connect(this, &MultiCameraSelector::closeRequested, this, &MultiCameraSelector::closeDialogBox);
}

void MultiCameraSelector::creationCompleteHandler()
{
    PL_ModalDialogPanel::creationCompleteHandler();
    creationComplete();
}

QUrl MultiCameraSelector::skin() const { return QUrl(u"qrc:/Velmora/Webcams/MultiCameraSelectorSkin.qml"_s); }

void MultiCameraSelector::creationComplete()
{
    // The counts and names read below come from this search, so it has to run first.
    refresh();
    if (auto *manager = cameras()) {
        const int camera = firstSelection(manager->numberOfWebcams(), manager->userSelectedWebcamIndex());
        // The remembered number is a camera's index; its row may differ where names are hidden.
        setWebcamIndex(camera < 0 ? -1 : manager->webcamNamesArrayCollection()->rowOfCamera(camera));
    }
    if (auto *mics = audio::MicManager::getInstance())
        setMicrophoneIndex(firstSelection(mics->numberOfMics(), mics->userSelectedMicIndex()));
    const QString type = model() ? model()->CONNECTION_TYPE() : QString();
    const QStringList types = connectionTypes();
    int index = bandwidthSelectionCBSelectedIndexDefault;
    for (int i = 0; i < types.size(); ++i) {
        // Only the list's entry is lowered, so the model's type has to be in lower case to match:
        // "high" gives row 2, and an unknown type keeps the default row 1.
        if (types.at(i).toLower() == type) {
            index = i;
            break;
        }
    }
    setConnectionTypeIndex(index);
}

QString MultiCameraSelector::titleOf(ViewState state)
{
    return state == ViewState::WebcamOrMicFound ? u"Select Your Webcam And Mic"_s : u"Webcam And Mic Not Found"_s;
}

devices::WebcamNames *MultiCameraSelector::webcamList() const
{
    return cameras() ? cameras()->webcamNamesArrayCollection() : nullptr;
}

QStringList MultiCameraSelector::microphoneList() const
{
    auto *mics = audio::MicManager::getInstance();
    return mics ? mics->micNamesArrayCollection() : QStringList();
}

void MultiCameraSelector::setWebcamIndex(int row)
{
    const devices::WebcamNames *names = webcamList();
    // A row that names no camera is stored as -1, so pressSave never passes on a negative camera
    // index from a row that was valid when set.
    if (!names || names->cameraIndexAt(row) < 0)
        row = -1;
    if (row == m_webcamRow)
        return;
    m_webcamRow = row;
    Q_EMIT webcamIndexChanged();
}

void MultiCameraSelector::setMicrophoneIndex(int row)
{
    auto *mics = audio::MicManager::getInstance();
    // Unlike the camera list, a microphone row is itself the device index, so the count is the
    // only limit.
    if (!mics || row < 0 || row >= mics->numberOfMics())
        row = -1;
    if (row == m_micRow)
        return;
    m_micRow = row;
    Q_EMIT microphoneIndexChanged();
}

QStringList MultiCameraSelector::connectionTypes() const { return {u"Low"_s, u"Medium"_s, u"High"_s}; }

void MultiCameraSelector::setConnectionTypeIndex(int index)
{
    // An index out of range is ignored rather than cleared: there is no "none" here, and pressSave
    // reads the list at this index without a check.
    if (index < 0 || index >= connectionTypes().size() || index == m_connectionType)
        return;
    m_connectionType = index;
    Q_EMIT connectionTypeIndexChanged();
}

void MultiCameraSelector::refresh()
{
    if (auto *manager = cameras())
        manager->getCameraNames();
    auto *mics = audio::MicManager::getInstance();
    if (mics)
        mics->getMicNames();
    Q_EMIT microphoneListChanged();
    // One kind of device is enough; a microphone without a camera still opens the selection.
    const bool found = (cameras() && cameras()->numberOfWebcams() > 0) || (mics && mics->numberOfMics() > 0);
    // Once found the devices stay found: nothing moves the dialog back.
    if (found && m_state != ViewState::WebcamOrMicFound) {
        m_state = ViewState::WebcamOrMicFound;
        setTitle(titleOf(m_state));
        Q_EMIT viewStateChanged();
    }
}

void MultiCameraSelector::setSearching(bool searching)
{
    if (m_searching == searching)
        return;
    m_searching = searching;
    Q_EMIT searchingChanged();
}

void MultiCameraSelector::pressRefresh()
{
    // A press during the pause is dropped, so a second timer cannot end the searching state early.
    if (m_searching)
        return;
    setSearching(true);
    refresh();
    // The search call has already returned here; the flag stays up for another 1000 ms so that the
    // state can be seen.
    m_scheduler.after(this, kRefreshPauseMs, [this] { setSearching(false); });
}

void MultiCameraSelector::pressSave()
{
    if (m_state != ViewState::WebcamOrMicFound)
        return;
    const devices::WebcamNames *names = webcamList();
    // The list row is turned back into the camera's own index, which the manager takes as text.
    // With no row chosen the manager keeps its earlier camera.
    if (m_webcamRow >= 0 && names && cameras())
        cameras()->setWebcamIndex(QString::number(names->cameraIndexAt(m_webcamRow)));
    if (m_micRow >= 0)
        if (auto *mics = audio::MicManager::getInstance())
            mics->setMicIndex(m_micRow);
    // The managers already hold the new devices at this point, so a listener that asks them gets
    // the new choice.
    raise(MeetingEvent::ON_USER_SELECTED_CAMERA);
    raise(MeetingEvent::ON_USER_SELECTED_MIC);
    raise(MeetingEvent::BANDWITH_SETTING, amf::Value(connectionTypes().at(m_connectionType)));
    Q_EMIT onMultiCameraSelectorSave();
    Q_EMIT closeRequested();
}

void MultiCameraSelector::pressCancel()
{
    // The close signal is sent only from the selection state; the not-found notice just goes away.
    if (m_state == ViewState::WebcamOrMicFound)
        Q_EMIT onMultiCameraSelectorClose();
    Q_EMIT closeRequested();
}

} // namespace webcams
