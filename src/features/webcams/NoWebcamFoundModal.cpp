/*
 * Keeps at most one no-webcam notice open through a single shared pointer, which showModal sets
 * and hideModal clears. Pressing the button starts the flight into the control bar and closes the
 * notice shortly after, or closes it at once when the flight cannot be made.
 */
#include "features/webcams/NoWebcamFoundModal.h"

#include "controls/PopUpLayer.h"
#include "features/webcams/Logging.h"
#include "platform/device/Scheduler.h"
#include "session/PL_ModelLocator.h"

#include <QQuickItem>

#include <memory>

using namespace Qt::StringLiterals;

namespace webcams {

namespace {
// A guarded pointer: it turns null by itself when the notice is destroyed some other way, and
// showModal can then open another.
QPointer<NoWebcamFoundModal> s_open;
}

NoWebcamFoundModal::NoWebcamFoundModal() : PL_ModalDialogPanel(kTitle.toString()) {}

NoWebcamFoundModal *NoWebcamFoundModal::theModal() { return s_open; }

QString NoWebcamFoundModal::message() const
{
    return u"We could not find a webcam on this device. Connect one, or allow the app to use the camera, "
           u"and try again."_s;
}

QUrl NoWebcamFoundModal::skin() const { return QUrl(u"qrc:/Velmora/Webcams/NoWebcamFoundModalSkin.qml"_s); }

void NoWebcamFoundModal::showModal(bool broadcasting)
{
    if (s_open || broadcasting)
        return;
    auto *layer = shellLayer();
    if (!layer) {
        qCWarning(lcWebcams) << "no main view for the no-webcam notice";
        return;
    }
    s_open = PL_ModalDialogPanel::open(*layer, std::unique_ptr<NoWebcamFoundModal>(new NoWebcamFoundModal));
}

void NoWebcamFoundModal::hideModal()
{
    if (!s_open)
        return;
    NoWebcamFoundModal *open = s_open;
    // Cleared before closing, so that a call to hideModal made while the dialog closes finds
    // nothing left to close.
    s_open = nullptr;
    open->closeDialogBox();
}

void NoWebcamFoundModal::pressOk(QQuickItem *snapshot)
{
    // Also in the first seconds after the meeting screen loaded: the flight is forced.
    QObject *bar = session::PL_ModelLocator::getInstance()->sessionMainControls();
    QObject *button = bar ? bar->property("btnWebcam").value<QObject *>() : nullptr;
    // A second press during the 120 ms wait must not start another flight.
    if (m_leaving)
        return;
    // Without a picture to fly, a button to fly to, or the standing of the open notice, the flight
    // is skipped.
    if (!snapshot || !button || this != s_open) {
        hideModal();
        return;
    }
    QMetaObject::invokeMethod(
        bar, "moveToDock", Q_ARG(QQuickItem *, snapshot), Q_ARG(QObject *, button), Q_ARG(bool, true));
    // The flight takes its snapshot when the screen is next drawn: the notice goes just after.
    m_leaving = true;
    session::PL_ModelLocator::getInstance()->scheduler().after(this, kSnapshotMs, [] { hideModal(); });
}

} // namespace webcams
